// Syllable marks and lexical stress for pronunciations: lines of phoneme tokens
// separated by single spaces.
#pragma once

#include <cstdint>

#include "config.h"

struct BroadCat {
  const char* name;
  int32_t category;
};
extern const BroadCat broad_cats[];

enum BroadCategory : int32_t {
  BC_VOWEL = 1,
  BC_CONSONANT = 2,
  BC_BOUNDARY = 3,
  BC_STRESS = 4,
  BC_UNKNOWN = -10,
};

// Both take over the text they are given and return a new one the caller owns.
// syllabify puts " ." after every token that ends a syllable; assign_stress puts
// "* " in front of the stressed vowel of each word part and a space after every
// token.
char* syllabify(char* pronunciation, const Config* config);
char* assign_stress(char* syllabified);

// BC_UNKNOWN, with a message, for a token missing from broad_cats.
int32_t broad_category(const char* token, const Config* config);
// True when the two tokens may stand together at the start of one syllable.
bool legal_onset_pair(const char* first, const char* second);
// True when a word part ending in this token is stressed on its last vowel.
bool is_heavy_final(const char* token);
