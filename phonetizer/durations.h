// Gives every phoneme segment its intrinsic duration and lengthens the last
// stretch before each pause. Pause segments keep their pause length.
#pragma once

#include <cstdint>

#include "phonetizer/config.h"

namespace tarvox {

struct PhonemeDuration {
  const char* name;
  int32_t duration;  // milliseconds
};
// Sorted by name in byte order, ended by an entry with an empty name.
extern const PhonemeDuration phoneme_durations[];

void assign_durations(const Config* config, Spl* spl);

}  // namespace tarvox
