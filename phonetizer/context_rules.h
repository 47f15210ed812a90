// Rewrites the sentence's phoneme string into allophones with a fixed, ordered
// table of rewrite rules: a rule replaces its target where the input consumed
// so far matches its left pattern and the text after the target its right one.
// The table's patterns are compiled once and shared by every live engine.
#pragma once

#include <cstdint>
#include <string>

#include "phonetizer/buffers.h"

namespace tarvox {

struct Regex;

struct ContextRule {
  const char* left_pattern;
  Regex* left_program;  // owned; null when absent, and then the rule never fits
  const char* target;   // never empty
  const char* right_pattern;
  Regex* right_program;  // owned; null when absent
  const char* replacement;
};

// In priority order.
extern ContextRule context_rules[];
extern const int32_t n_context_rules;

// Compiles the table for one more user (the first user compiles it);
// free_context_rules releases it with the last user. Safe from any thread.
void compile_context_rules();
void free_context_rules();

// Rewrites the text of the PhoneString, growing it to hold the result; its
// boundary entries are left as they are.
void apply_context_rules(PhoneString* phones);

}  // namespace tarvox
