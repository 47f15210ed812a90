// Entry points of pronounce.cc that only its tests call; the engine itself does not need them.
#pragma once

#include "phonetizer/pronounce.h"

namespace tarvox {

// A view into the dictionary, or null; null without a dictionary.
const char* dictionary_pronunciation(const char* word, const Config* config);
// The normaliser's phoneme string without its last two characters (the closing
// word-part mark and its blank), kept in the Config until the next call.
const char* rules_pronunciation(const char* word, Config* config);

}  // namespace tarvox
