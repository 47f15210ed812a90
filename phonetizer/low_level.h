// Low-level diphone synthesis: ".spn" input, the diphone database, frames,
// periods and pitch marks. The last step, waveform output, writes nothing.
#pragma once

#include <cstdint>

#include "phonetizer/config.h"

namespace tarvox {

// Loads the database named by `diphone_db` unless it is "-"; false, with the
// message written, when its files cannot be opened or the sample file's
// header is bad. A failed load leaves no database loaded.
bool diphone_db_load(Config* config);
// Releases the loaded sample store, once.
void diphone_db_free(Config* config);

// Reads ".spn" lines from `input` up to the first empty line or the end.
void read_spn(Config* config, SpnList* spn);
// The diphone names and the frame sequence of the phonemes.
void sequence_diphones(const Config* config, SpnList* spn, FrameList* frames);
// Stretch ratios, frame periods, realised durations and start times.
void compute_periods(Config* config, SpnList* spn, FrameList* frames);
// Target times and pitch marks.
void compute_pitch_marks(Config* config, SpnList* spn, FrameList* frames);
void write_waveform(Config* config, FrameList* frames);

}  // namespace tarvox
