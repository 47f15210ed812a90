// Entry points of spoken_result.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <string>

#include "phonetizer/spoken_result.h"

namespace tarvox {

// Appends the translation of `symbols` to `out`.
void to_internal_phonemes(const char* symbols, std::string* out);

}  // namespace tarvox
