// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "syllables.h"

const BroadCat broad_cats[] = {{"", 0}};

char* syllabify(char* pronunciation, const Config*) { return pronunciation; }
char* assign_stress(char* syllabified) { return syllabified; }
