#include "player/volume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sayrel::player {

void apply_volume(std::vector<int16_t>& samples, float ratio) {
  if (ratio == 1) return;
  constexpr float kLowest = std::numeric_limits<int16_t>::min();
  constexpr float kHighest = std::numeric_limits<int16_t>::max();
  for (int16_t& sample : samples) {
    // Held to the range before the cast, because converting a float outside it is undefined: 20000
    // at ratio 2 becomes 32767.
    sample = static_cast<int16_t>(std::clamp(std::round(sample * ratio), kLowest, kHighest));
  }
}

}  // namespace sayrel::player
