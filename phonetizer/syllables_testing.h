// Entry points of syllables.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>

#include "phonetizer/syllables.h"

namespace tarvox {

// BC_UNKNOWN, with a message, for a token missing from broad_cats.
int32_t broad_category(const char* token, const Config* config);
// True when the two tokens may stand together at the start of one syllable.
bool legal_onset_pair(const char* first, const char* second);
// True when a word part ending in this token is stressed on its last vowel.
bool is_heavy_final(const char* token);

}  // namespace tarvox
