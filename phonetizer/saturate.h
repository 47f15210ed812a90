// Conversions into the engine's fixed-width fields. Values out of range stick
// at the nearest limit and a NaN becomes 0, so malformed input can never make a
// conversion undefined; in range, the value is truncated toward zero.
#pragma once

#include <limits>

namespace tarvox {

template <class Int>
Int saturate(double value) {
  constexpr double kLowest = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHighest = static_cast<double>(std::numeric_limits<Int>::max());
  if (value != value) return 0;
  if (value <= kLowest) return std::numeric_limits<Int>::min();
  if (value >= kHighest) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace tarvox
