// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "pitch_targets.h"

void build_pitch_targets(const Spl*, SpnList* spn) { spn->n_phones = spn->n_targets = 0; }
void add_target(int32_t, int32_t, int32_t, SpnList*) {}
