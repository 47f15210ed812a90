// Gives every phoneme segment its duration.
#pragma once

#include <cstdint>

#include "config.h"

struct PhonemeDuration {
  const char* name;
  int32_t duration;  // milliseconds
};
extern const PhonemeDuration phoneme_durations[];

void assign_durations(const Config* config, Spl* spl);
