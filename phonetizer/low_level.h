// Low-level diphone synthesis: ".spn" input, the diphone database, frames,
// periods and pitch marks.
#pragma once

#include "config.h"

// Loads the database named by `diphone_db` unless it is "-"; false on failure.
bool diphone_db_load(Config* config);
// Releases the loaded sample store, once.
void diphone_db_free(Config* config);
void read_spn(Config* config, SpnList* spn);
void sequence_diphones(SpnList* spn, FrameList* frames);
void compute_periods(Config* config, SpnList* spn, FrameList* frames);
void compute_pitch_marks(Config* config, SpnList* spn, FrameList* frames);
void write_waveform(Config* config, FrameList* frames);
