// Entry points of low_level.cc that only its tests call; the engine itself does not need them.
#pragma once

#include <cstdint>

#include "phonetizer/low_level.h"

namespace tarvox {

// The value at x of the line through (a, b) and (c, d), truncated toward zero.
int64_t interpolate(int64_t a, int64_t b, int64_t c, int64_t d, int64_t x);
// The pitch in Hz at sample time t: 125 without targets, -1 when the target
// times are out of order.
int32_t pitch_at(const SpnList* spn, int64_t t);

}  // namespace tarvox
