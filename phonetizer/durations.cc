// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "durations.h"

const PhonemeDuration phoneme_durations[] = {{"", 0}};

void assign_durations(const Config*, Spl*) {}
