// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "low_level.h"

bool diphone_db_load(Config*) { return true; }
void diphone_db_free(Config*) {}
void read_spn(Config*, SpnList* spn) { spn->n_phones = spn->n_targets = 0; }
void sequence_diphones(SpnList*, FrameList*) {}
void compute_periods(Config*, SpnList*, FrameList*) {}
void compute_pitch_marks(Config*, SpnList*, FrameList*) {}
void write_waveform(Config*, FrameList*) {}
