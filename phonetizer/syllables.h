// Syllable marks and lexical stress for pronunciations.
#pragma once

#include <cstdint>

#include "config.h"

struct BroadCat {
  const char* name;
  int32_t category;
};
extern const BroadCat broad_cats[];

// Both take over the text they are given and return a new one the caller owns.
char* syllabify(char* pronunciation, const Config* config);
char* assign_stress(char* syllabified);
