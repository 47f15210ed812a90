/*
 * Gathers the pitch targets of all segments into one run, then smooths them in place.
 */
#include "player/pitch_smoothing.h"

#include <vector>

void smooth_pitch(SentencePlan& plan) {
  std::vector<VoiceTarget*> targets;
  for (VoiceSegment& segment : plan.segments) {
    for (VoiceTarget& target : segment.targets) targets.push_back(&target);
  }
  std::vector<double> written;
  for (const VoiceTarget* target : targets) written.push_back(target->hz);
  // Neighbours come from the unsmoothed copy: 100, 140, 100 makes the middle 140 / 2 + 200 / 4 =
  // 120. Fewer than three targets stay as they are.
  for (size_t i = 1; i + 1 < targets.size(); ++i) {
    targets[i]->hz = written[i] / 2 + (written[i - 1] + written[i + 1]) / 4;
  }
}
