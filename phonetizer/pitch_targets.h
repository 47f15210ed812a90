// Turns the segment list into phonemes with durations and pitch targets.
#pragma once

#include "buffers.h"

void build_pitch_targets(const Spl* spl, SpnList* spn);
void add_target(int32_t phone, int32_t position, int32_t value, SpnList* spn);
