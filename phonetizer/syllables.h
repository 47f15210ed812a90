// Syllable marks and lexical stress for pronunciations: lines of phoneme tokens
// separated by single spaces.
#pragma once

#include <cstdint>

#include "phonetizer/config.h"

namespace tarvox {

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

}  // namespace tarvox
