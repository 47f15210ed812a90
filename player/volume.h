// The volume ratio, applied to samples as they leave the synthesis.
#ifndef SAYREL_PLAYER_VOLUME_H
#define SAYREL_PLAYER_VOLUME_H

#include <cstdint>
#include <vector>

namespace sayrel::player {

// Multiplies every sample by ratio, holding at the edges of the 16-bit range what would pass
// them; a ratio of 1 leaves the samples as they are.
void apply_volume(std::vector<int16_t>& samples, float ratio);

}  // namespace sayrel::player

#endif
