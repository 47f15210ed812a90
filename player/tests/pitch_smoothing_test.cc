/*
 * Runs smooth_pitch over small hand-made plans and compares the pitch targets afterwards. Each
 * case goes through plan_with, is smoothed in place and is then flattened into one list, because
 * smoothing looks across segment borders.
 */
#include "player/pitch_smoothing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Smoothing {
  const char* what;
  std::vector<std::vector<double>> written;  // each segment's targets, in hz
  std::vector<double> smoothed;              // all targets in order
};

SentencePlan plan_with(const std::vector<std::vector<double>>& segments) {
  SentencePlan plan;
  for (const std::vector<double>& pitches : segments) {
    VoiceSegment segment{"ax", 0.1, {}};
    double at = 0;
    // Times rise by 0.01 within a segment, starting at 0.01, so targets are in order and distinct.
    for (double hz : pitches) segment.targets.push_back({at += 0.01, hz});
    plan.segments.push_back(segment);
  }
  return plan;
}

TEST(PitchSmoothing, InnerTargetsMeetTheirNeighboursHalfway) {
  // The first case by numbers: 140 has neighbours 100 and 100, mean 100, and moves halfway to 120.
  // The next 100 has neighbours 140 and 120, mean 130, and becomes 115. It uses the written 140,
  // not the smoothed 120, which would give 110.
  const Smoothing cases[] = {
      {"a jump across a join", {{100, 140}, {100, 120}}, {100, 120, 115, 120}},
      {"a level contour", {{110}, {110}, {110}}, {110, 110, 110}},
      {"segments without targets between", {{100}, {}, {140}, {}, {100}}, {100, 120, 100}},
      {"two targets stay", {{100}, {150}}, {100, 150}},
      {"one target stays", {{130}}, {130}},
      {"none", {{}, {}}, {}},
  };
  for (const Smoothing& example : cases) {
    SentencePlan plan = plan_with(example.written);
    smooth_pitch(plan);
    std::vector<double> smoothed;
    for (const VoiceSegment& segment : plan.segments) {
      for (const VoiceTarget& target : segment.targets) smoothed.push_back(target.hz);
    }
    EXPECT_EQ(smoothed, example.smoothed) << example.what;
  }
}

}  // namespace
