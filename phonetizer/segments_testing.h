// Entry points of segments.cc that only its tests call; the engine itself does not need them.
#pragma once

#include "phonetizer/segments.h"

namespace tarvox {

// Attaches a boundary tone to segment index; a negative index (no vowel yet)
// attaches nothing.
void spl_cat(int32_t index, const char* tone, float strength, Spl* spl);

}  // namespace tarvox
