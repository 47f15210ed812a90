// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "context_rules.h"

void compile_context_rules() {}
void free_context_rules() {}
void apply_context_rules(PhoneString*) {}
