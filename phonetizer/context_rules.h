// Rewrites the phoneme string into allophones with the context rules.
#pragma once

#include "buffers.h"

void compile_context_rules();
void free_context_rules();
void apply_context_rules(PhoneString* phones);
