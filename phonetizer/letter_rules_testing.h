// Entry points of letter_rules.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <string>

#include "phonetizer/letter_rules.h"

namespace tarvox {

// Speaks the first rule of `list` that fits at `position` and returns the
// position behind its match. With none, reports the character on standard
// error and skips it; at the chunk's end nothing is translated.
int find_letter_rule(const char* chunk, int position, const LetterRule* list,
                     std::string* spoken);

// `i` is the index just in front of the match, `j` the one just behind it.
// Neither scan leaves the chunk: its start and its terminator fit no element.
bool left_context_matches(const char* pattern, const char* chunk, int i);
bool right_context_matches(const char* pattern, const char* chunk, int j);

bool is_vowel_letter(char c);
// An upper-case letter that is not a vowel letter; Y is one.
bool is_consonant_letter(char c);

}  // namespace tarvox
