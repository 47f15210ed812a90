// Entry points of dictionary.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>

#include "phonetizer/dictionary.h"

namespace tarvox {

// The first headword that begins with the word, ASCII case ignored; only the
// bucket of the word's upper-cased first byte is searched.
const char* dict_lookup_prefix(const Dictionary* dictionary, const char* word);

}  // namespace tarvox
