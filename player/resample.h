// Changes the sample rate of a sentence's sound, for output rates other than the voice's own.
#ifndef SAYREL_PLAYER_RESAMPLE_H
#define SAYREL_PLAYER_RESAMPLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sayrel::player {

// The samples at rate to, band-limited below the lower rate's half: as many as the same
// duration holds at that rate, rounded to the nearest.
std::vector<int16_t> resample(const int16_t* samples, size_t count, int32_t from, int32_t to);

}  // namespace sayrel::player

#endif
