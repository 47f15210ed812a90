// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "writers.h"

const PhoName pho_names[] = {{"", ""}};

void write_pho(Config*, SpnList*) {}
void write_plain(Config*, SpnList*) {}
