// Turns the segment list into the phoneme list: names, durations in tenths of
// a millisecond and pitch targets from a small set of intonation patterns,
// between a fixed sentence start and end.
#pragma once

#include "phonetizer/buffers.h"

namespace tarvox {

void build_pitch_targets(const Spl* spl, SpnList* spn);
// Appends one target (position in percent of the phoneme, value in Hz).
void add_target(int32_t phone, int32_t position, int32_t value, SpnList* spn);

}  // namespace tarvox
