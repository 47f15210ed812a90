// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "pronounce.h"

void pronounce_words(Config*, WordList*) {}
const char* dictionary_pronunciation(const char*, const Config*) { return nullptr; }
const char* rules_pronunciation(const char*) { return ""; }
