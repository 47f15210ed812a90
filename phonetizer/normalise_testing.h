// Entry points of normalise.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>

#include "phonetizer/normalise.h"

namespace tarvox {

void say_cardinal(std::int32_t n);
void say_ordinal(std::int32_t n);

}  // namespace tarvox
