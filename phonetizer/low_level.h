// Low-level diphone synthesis: ".spn" input, the diphone database, frames,
// periods and pitch marks. The last step, waveform output, writes nothing.
#pragma once

#include <cstdint>

#include "config.h"

// Loads the database named by `diphone_db` unless it is "-"; false, with the
// message written, when its files cannot be opened or the sample file's
// header is bad. A failed load leaves no database loaded.
bool diphone_db_load(Config* config);
// Releases the loaded sample store, once.
void diphone_db_free(Config* config);

// Reads ".spn" lines from `input` up to the first empty line or the end.
void read_spn(Config* config, SpnList* spn);
// The diphone names and the frame sequence of the phonemes.
void sequence_diphones(SpnList* spn, FrameList* frames);
// Stretch ratios, frame periods, realised durations and start times.
void compute_periods(Config* config, SpnList* spn, FrameList* frames);
// Target times and pitch marks.
void compute_pitch_marks(Config* config, SpnList* spn, FrameList* frames);
void write_waveform(Config* config, FrameList* frames);

// The value at x of the line through (a, b) and (c, d), truncated toward zero.
int64_t interpolate(int64_t a, int64_t b, int64_t c, int64_t d, int64_t x);
// The pitch in Hz at sample time t: 125 without targets, -1 when the target
// times are out of order.
int32_t pitch_at(const SpnList* spn, int64_t t);
