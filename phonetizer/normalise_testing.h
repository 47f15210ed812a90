// Entry points of normalise.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>
#include <string>

#include "phonetizer/normalise.h"

namespace tarvox {

void say_cardinal(std::int32_t n, std::string* spoken);
void say_ordinal(std::int32_t n, std::string* spoken);

}  // namespace tarvox
