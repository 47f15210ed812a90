// Entry points of context_rules.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>
#include <string>

#include "phonetizer/context_rules.h"

namespace tarvox {

// Rewrites the text with the rules; the result may be longer than the input.
void rewrite_with_rules(const ContextRule* rules, int32_t count, std::string* text);
// The same, each rule tried on its own at each position rather than all at once.
void rewrite_rule_by_rule(const ContextRule* rules, int32_t count, std::string* text);

}  // namespace tarvox
