/*
 * Checks how segments with accents and boundary tones become a phoneme list with pitch targets. A
 * test loads rows with set_segments, calls build_pitch_targets and reads config.spn back. A target
 * is a phoneme index, a percentage into that phoneme and a pitch. The list opens with 125 at the
 * very start and closes with 70 at 99 percent of the last phoneme, with the targets of the tone
 * patterns in between.
 */
#include "phonetizer/pitch_targets.h"

#include <string>
#include <vector>

#include "phonetizer/tests/sentence_fixtures.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

struct PitchCase {
  const char* label;
  std::vector<SegmentRow> segments;
  std::vector<TargetRow> targets;
  const char* message;
};

class PitchTargetTest : public EngineTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTargetTest, AddsTheTargetsOfThePatterns) {
  set_segments(GetParam().segments);
  CaptureStderr();
  // Runs while stderr is captured, so an empty message in a case also proves that nothing was
  // reported.
  build_pitch_targets(&config.spl, &config.spn);
  EXPECT_EQ(GetCapturedStderr(), GetParam().message);
  EXPECT_EQ(config.spn.n_phones, static_cast<int32_t>(GetParam().segments.size()));
  EXPECT_EQ(targets(), GetParam().targets);
}

// Neighbouring segments with the same number form a stretch. An H* puts 100 at the start of its
// stretch and 130 at 30 percent of its own segment: with k and a both in stretch 2 and the accent
// on a, that is {1, 0, 100} and {2, 30, 130}. Targets are listed segment by segment, so a second
// accent in one stretch goes back to its start and the list is not ordered by time. H[ alone adds
// nothing and is not reported. An unknown pair adds no target but is reported, with accent and
// boundary separated by a blank.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PitchTargetTest,
    ::testing::Values(
        PitchCase{"Hello",
                  {{"#", 1, 50, "", ""},
                   {"h", 3, 56, "", ""},
                   {"e", 3, 89, "", ""},
                   {"l", 4, 65, "H*", ""},
                   {"oa", 4, 174, "", "L-L]"},
                   {"#", 5, 1200, "", ""}},
                  {{0, 0, 125}, {3, 0, 100}, {3, 30, 130}, {4, 99, 80}, {5, 99, 70}},
                  ""},
        PitchCase{"OneSegment", {{"#", 1, 50, "", ""}}, {{0, 0, 125}, {0, 99, 70}}, ""},
        PitchCase{"AccentRisesFromStretchStart",
                  {{"#", 1, 50, "", ""}, {"k", 2, 88, "", ""}, {"a", 2, 45, "H*", ""}},
                  {{0, 0, 125}, {1, 0, 100}, {2, 30, 130}, {2, 99, 70}},
                  ""},
        PitchCase{"AccentAndRiseOnOneVowel",
                  {{"#", 1, 50, "", ""},
                   {"k", 2, 88, "", ""},
                   {"a", 2, 45, "H*", "L-H]"},
                   {"t", 2, 64, "", ""},
                   {"#", 3, 200, "", ""}},
                  {{0, 0, 125}, {1, 0, 100}, {2, 30, 130}, {2, 80, 100}, {3, 99, 120}, {4, 99, 70}},
                  ""},
        PitchCase{"AccentAndFallOnOneVowel",
                  {{"#", 1, 50, "", ""}, {"a", 2, 45, "H*", "L-L]"}, {"#", 3, 1200, "", ""}},
                  {{0, 0, 125}, {1, 0, 100}, {1, 30, 130}, {1, 80, 90}, {1, 99, 80}, {2, 99, 70}},
                  ""},
        PitchCase{"LevelBoundaryOnStretchEnd",
                  {{"#", 1, 50, "", ""}, {"a", 2, 45, "", "L-H]"}, {"n", 2, 53, "", ""},
                   {"t", 3, 64, "", ""}},
                  {{0, 0, 125}, {2, 90, 100}, {3, 99, 70}},
                  ""},
        PitchCase{"SecondAccentReachesBack",
                  {{"#", 1, 50, "", ""},
                   {"k", 2, 88, "", ""},
                   {"a", 2, 45, "H*", ""},
                   {"t", 2, 64, "H*", ""}},
                  {{0, 0, 125}, {1, 0, 100}, {2, 30, 130}, {1, 0, 100}, {3, 30, 130}, {3, 99, 70}},
                  ""},
        PitchCase{"OpeningToneAlone", {{"a", 1, 45, "H[", ""}}, {{0, 0, 125}, {0, 99, 70}}, ""},
        PitchCase{"UnknownPairs",
                  {{"a", 1, 45, "", "H["}, {"e", 2, 89, "H*", "H["}, {"i", 3, 58, "H[", "L-L]"}},
                  {{0, 0, 125}, {2, 99, 70}},
                  "f0 pattern not recognized:  H[\n"
                  "f0 pattern not recognized: H* H[\n"
                  "f0 pattern not recognized: H[ L-L]\n"}),
    [](const ::testing::TestParamInfo<PitchCase>& info) { return info.param.label; });

using PhonemeListTest = EngineTest;

TEST_F(PhonemeListTest, StoresNamesAndTenthsOfMilliseconds) {
  set_segments({{"#", 1, 50, "", ""}, {"oor", 2, 144, "", ""}, {"abcdefg", 2, 1749, "", ""}});
  build_pitch_targets(&config.spl, &config.spn);
  ASSERT_EQ(config.spn.n_phones, 3);
  EXPECT_STREQ(config.spn.names[1], "oor");
  // Names are cut to three characters. Durations come in milliseconds and are stored times ten, so
  // 50 becomes 500.
  EXPECT_STREQ(config.spn.names[2], "abc");
  EXPECT_EQ(config.spn.durations[0], 500);
  EXPECT_EQ(config.spn.durations[2], 17490);
}

TEST_F(PhonemeListTest, GrowsBothListsForALongSentence) {
  std::vector<SegmentRow> segments;
  for (int i = 0; i < 150; ++i) segments.push_back({"a", i, 45, "H*", ""});
  set_segments(segments);
  build_pitch_targets(&config.spl, &config.spn);
  EXPECT_EQ(config.spn.n_phones, 150);
  // The capacities are checked exactly, so a change to the starting size or the growth step must
  // be carried over here.
  EXPECT_EQ(config.spn.phone_capacity, 200);
  // Each segment is a stretch of its own and gives two targets: 2 · 150, plus the opening and
  // closing ones. The accent of segment 149 thus fills entries 299 and 300.
  ASSERT_EQ(config.spn.n_targets, 302);
  EXPECT_EQ(config.spn.target_capacity, 400);
  EXPECT_EQ(targets().back(), (TargetRow{149, 99, 70}));
  EXPECT_EQ(targets()[300], (TargetRow{149, 30, 130}));
}

TEST_F(PhonemeListTest, NextSentenceReplacesTheTargets) {
  set_segments({{"#", 1, 50, "", ""}, {"a", 2, 45, "H*", "L-L]"}, {"#", 3, 1200, "", ""}});
  build_pitch_targets(&config.spl, &config.spn);
  set_segments({{"#", 1, 50, "", ""}});
  build_pitch_targets(&config.spl, &config.spn);
  EXPECT_EQ(config.spn.n_phones, 1);
  // The first sentence left six targets; exactly two now show that the count starts again with
  // each call.
  EXPECT_EQ(targets(), (std::vector<TargetRow>{{0, 0, 125}, {0, 99, 70}}));
}

}  // namespace

}  // namespace tarvox
