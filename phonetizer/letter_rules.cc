// Not built yet: declared with its interface so that the normaliser links; a
// chunk says nothing until the letter rules land.
#include "letter_rules.h"

void apply_letter_rules(const char*) {}
