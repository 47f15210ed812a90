// Not built yet: declared with its interface so that the context rules link;
// it matches nothing until the engine lands.
#include "regex/regex.h"

Regex* regex_compile(const char*) { return nullptr; }
int regex_match(Regex*, const char*) { return 0; }
void regex_free(Regex*) {}
