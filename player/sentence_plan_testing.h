// For the checks that hold pieces planned in different ways side by side.
#ifndef SAYREL_PLAYER_SENTENCE_PLAN_TESTING_H
#define SAYREL_PLAYER_SENTENCE_PLAN_TESTING_H

#include <algorithm>
#include <cstring>

#include "player/sentence_plan.h"

namespace sayrel::player {

// The same piece to the last bit: its times and every segment's phone, length and targets.
inline bool same_piece(const PlanPiece& a, const PlanPiece& b) {
  auto same_target = [](const VoiceTarget& x, const VoiceTarget& y) {
    return x.seconds == y.seconds && x.hz == y.hz;
  };
  auto same_segment = [&](const VoiceSegment& x, const VoiceSegment& y) {
    return std::strcmp(x.phone, y.phone) == 0 && x.seconds == y.seconds &&
           x.opens_cluster_with_next == y.opens_cluster_with_next &&
           std::equal(x.targets.begin(), x.targets.end(), y.targets.begin(), y.targets.end(), same_target);
  };
  return a.start == b.start && a.end == b.end && a.keep_start == b.keep_start &&
         a.keep_end == b.keep_end && a.plan.seconds == b.plan.seconds &&
         std::equal(a.plan.segments.begin(), a.plan.segments.end(), b.plan.segments.begin(),
                    b.plan.segments.end(), same_segment);
}

}  // namespace sayrel::player

#endif
