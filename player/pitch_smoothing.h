// Pitch smoothed across segment joins. The engine gives each phoneme its own targets, and a
// jump between neighbouring ones makes the diphones' joins heard as a break.
#ifndef SAYREL_PLAYER_PITCH_SMOOTHING_H
#define SAYREL_PLAYER_PITCH_SMOOTHING_H

#include "player/sentence_plan.h"

// Pulls every pitch target but the first and the last halfway toward the mean of the targets
// before and after it, in the order the sentence reaches them.
void smooth_pitch(SentencePlan& plan);

#endif
