// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "dictionary.h"

Dictionary* dict_open(const char*, const char*, const char*) { return nullptr; }
void dict_close(Dictionary*) {}
const char* dict_lookup(const Dictionary*, const char*) { return nullptr; }
const char* dict_lookup_prefix(const Dictionary*, const char*) { return nullptr; }
