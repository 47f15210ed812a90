/*
 * Checks the steps that turn a phoneme list into pitch marks: sequencing diphone frames,
 * stretching their periods, and placing marks by the pitch targets. A typical fixture test fills
 * spn_ with phonemes, durations and targets, then runs the steps in that order, because the later
 * ones build on what the earlier ones left in spn_ and frames_. With 10000 Hz and a period of 100
 * samples the expected values can be worked out by hand.
 */
#include "phonetizer/low_level_testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "phonetizer/diphone_db.h"
#include "phonetizer/tests/diphone_fixture.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

struct Line {
  int64_t a, b, c, d, x, value;
};

TEST(Interpolate, GivesTheValueOnTheLineTruncatedTowardZero) {
  const Line lines[] = {
      {0, 100, 1000, 200, 500, 150},
      {0, 0, 3, 2, 2, 1},
      {0, 0, 3, -2, 2, -1},  // -4/3 toward zero, not -2
      {100, 50, 200, 50, 170, 50},
      {0, 2000000000, 2000000000, 2000000000, 1000000000, 2000000000},  // no overflow
  };
  for (const Line& l : lines)
    EXPECT_EQ(interpolate(l.a, l.b, l.c, l.d, l.x), l.value) << l.x;
}

// The database of the fixture: a-b is frames 1-3 with b from frame 2, b-c is
// frames 4-6 with c from frame 5; 10000 Hz, period P = 100.
class LowLevelTest : public ::testing::Test {
 protected:
  LowLevelTest() {
    config_.diphone_db = db_.base();
    EXPECT_TRUE(diphone_db_load(&config_));
    spn_init(100, 100, &spn_);
    frames_init(100, 100, &frames_);
  }
  ~LowLevelTest() override {
    spn_free(&spn_);
    frames_free(&frames_);
    diphone_db_free(&config_);
  }

  // Writes straight into the arrays made by spn_init, so the list must fit the 100 entries asked
  // for there; the longest one used has 60. A name keeps at most three characters, since its 4
  // bytes include the NUL.
  void set_phonemes(const std::vector<const char*>& names) {
    spn_.n_phones = static_cast<int32_t>(names.size());
    for (size_t i = 0; i < names.size(); ++i) std::snprintf(spn_.names[i], 4, "%s", names[i]);
  }

  // The position is a percentage of the phoneme's length, the value a pitch in Hz. target_time is
  // left alone here: compute_pitch_marks fills it, or a test that calls pitch_at directly sets it
  // by hand.
  void add_target(int32_t phone, int32_t position, int32_t value) {
    int32_t t = spn_.n_targets++;
    spn_.target_phone[t] = phone;
    spn_.target_pos[t] = position;
    spn_.target_value[t] = value;
  }

  std::vector<const int16_t*> frame_list() const {
    return {frames_.frames, frames_.frames + frames_.n_frames};
  }

  std::vector<const int16_t*> frames_numbered(std::vector<int32_t> numbers) const {
    std::vector<const int16_t*> frames;
    for (int32_t number : numbers) frames.push_back(diphone_frame(&config_.diphones, number));
    return frames;
  }

  void synthesize() {
    sequence_diphones(&config_, &spn_, &frames_);
    compute_periods(&config_, &spn_, &frames_);
    compute_pitch_marks(&config_, &spn_, &frames_);
    write_waveform(&config_, &frames_);
  }

  TempDiphoneDb db_;
  Config config_{};
  SpnList spn_{};
  FrameList frames_{};
};

TEST_F(LowLevelTest, SequencesTheDiphonesOfThreePhonemes) {
  set_phonemes({"a", "b", "c"});
  sequence_diphones(&config_, &spn_, &frames_);
  EXPECT_STREQ(spn_.diphones[0], "a-b");
  EXPECT_STREQ(spn_.diphones[1], "b-c");
  EXPECT_EQ(frame_list(), frames_numbered({0, 1, 2, 3, 4, 5, 6, 0, 0, 0}));
  // These are positions in the frame list, not frame numbers: a owns positions 0 and 1, b 2 to 4
  // and c 5 to 8, which gives the 2, 3 and 4 owned frames used in later tests. The fourth entry
  // marks where c ends.
  const int32_t first_frames[] = {0, 2, 5, 9};  // b from frame 2, c from frame 5, last silence
  for (int i = 0; i < 4; ++i) EXPECT_EQ(spn_.frame_index[i], first_frames[i]) << i;
}

TEST_F(LowLevelTest, AMissingDiphoneIsReportedAndIndexEntryZeroUsed) {
  set_phonemes({"a", "x"});
  CaptureStderr();
  sequence_diphones(&config_, &spn_, &frames_);
  EXPECT_EQ(GetCapturedStderr(), "Diphone not found -  a-x\n");
  // Index entry zero is a-b, so the unknown pair still brings frames 1 to 3 between the usual
  // silences.
  EXPECT_EQ(frame_list(), frames_numbered({0, 1, 2, 3, 0, 0, 0}));
}

TEST_F(LowLevelTest, TheFrameListGrowsForLongSentences) {
  std::vector<const char*> names;
  for (int i = 0; i < 60; ++i) names.push_back(i % 2 ? "b" : "a");
  set_phonemes(names);
  CaptureStderr();  // b-a is not in the database
  sequence_diphones(&config_, &spn_, &frames_);
  GetCapturedStderr();
  EXPECT_EQ(frames_.n_frames, 1 + 59 * 3 + 3);
  EXPECT_GE(frames_.frame_capacity, frames_.n_frames);
}

TEST_F(LowLevelTest, AStretchOfOneKeepsThePeriodOnEveryFrame) {
  set_phonemes({"a", "b", "c"});
  sequence_diphones(&config_, &spn_, &frames_);
  // Asking for the natural length, owned frames times 100 samples, makes each stretch 1. The
  // starts are then running sums, 200 + 300 + 400 = 900 being the end of the sentence.
  const int32_t owned[] = {2, 3, 4};
  for (int i = 0; i < 3; ++i) spn_.durations[i] = owned[i] * 100;
  compute_periods(&config_, &spn_, &frames_);
  for (int f = 0; f < frames_.n_frames; ++f) EXPECT_EQ(frames_.periods[f], 100) << f;
  const int32_t starts[] = {0, 200, 500, 900};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(spn_.stretch[i], 1.0f);
    EXPECT_EQ(spn_.durations[i], owned[i] * 100);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(spn_.starts[i], starts[i]) << i;
}

TEST_F(LowLevelTest, AShortPhonemesMiddlePeriodStopsAtTheFloor) {
  set_phonemes({"a", "b", "c"});
  sequence_diphones(&config_, &spn_, &frames_);
  spn_.durations[0] = 200;
  spn_.durations[1] = 300;
  spn_.durations[2] = 120;  // c owns frames 5 to 8: stretch 120 / 400 = 0.3
  compute_periods(&config_, &spn_, &frames_);
  EXPECT_FLOAT_EQ(spn_.stretch[2], 0.3f);
  EXPECT_EQ(frames_.periods[5], 100);  // the phoneme's first frame
  EXPECT_EQ(frames_.periods[6], 30);   // x = 0.25: 1 + 4 · 0.25 · (0.3 − 1)
  EXPECT_EQ(frames_.periods[7], 1);    // x = 0.5: −0.4, raised to 0.01
  // The realised length, 161, replaces the 120 asked for: x = 0.75 mirrors 0.25, and the floor
  // lifted the middle period.
  EXPECT_EQ(spn_.durations[2], 100 + 30 + 1 + 30);
}

TEST_F(LowLevelTest, At10000HzA100HzPitchPutsAMarkEvery100Samples) {
  set_phonemes({"a", "b", "c"});
  add_target(0, 0, 100);
  sequence_diphones(&config_, &spn_, &frames_);
  const int32_t owned[] = {2, 3, 4};
  for (int i = 0; i < 3; ++i) spn_.durations[i] = owned[i] * 100;
  compute_periods(&config_, &spn_, &frames_);
  compute_pitch_marks(&config_, &spn_, &frames_);
  ASSERT_EQ(frames_.n_marks, 8);  // at 100, 200, ... 800 of the 900 samples
  // A mark is stored as the distance from the one before it, so equal pitch gives equal entries.
  EXPECT_EQ(frames_.marks[0], 100 + 50);  // half a period added to the first
  for (int k = 1; k < 8; ++k) EXPECT_EQ(frames_.marks[k], 100) << k;
}

TEST_F(LowLevelTest, PitchFollowsTheTargets) {
  EXPECT_EQ(pitch_at(&spn_, 0), 125);
  EXPECT_EQ(pitch_at(&spn_, 123456), 125);
  add_target(0, 0, 100);
  add_target(0, 0, 200);
  spn_.target_time[0] = 100;
  spn_.target_time[1] = 300;
  // Outside the two targets the nearer one holds. Between them the pitch is interpolated: 299
  // gives 100 + 100 · 199 / 200 = 199.5, cut to 199.
  const int64_t times[] = {0, 100, 200, 299, 300, 5000};
  const int32_t pitches[] = {100, 100, 150, 199, 200, 200};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pitch_at(&spn_, times[i]), pitches[i]) << times[i];
}

TEST_F(LowLevelTest, TargetTimesFollowTheRealisedDurations) {
  set_phonemes({"a", "b", "c"});
  add_target(1, 50, 100);
  add_target(2, 100, 100);
  sequence_diphones(&config_, &spn_, &frames_);
  for (int i = 0; i < 3; ++i) spn_.durations[i] = 300;
  compute_periods(&config_, &spn_, &frames_);
  compute_pitch_marks(&config_, &spn_, &frames_);
  // The times rest on the starts and durations that compute_periods wrote back, not on the 300
  // asked for. Position 100 of c is the end of the sentence.
  EXPECT_EQ(spn_.target_time[0], spn_.starts[1] + spn_.durations[1] / 2);
  EXPECT_EQ(spn_.target_time[1], spn_.starts[3]);
}

TEST_F(LowLevelTest, APitchAboveTheSampleRateGivesAtMostAMarkASample) {
  set_phonemes({"a", "b", "c"});
  add_target(0, 0, 2000000000);
  synthesize();
  EXPECT_LE(frames_.n_marks, spn_.starts[3] + 100);  // the last step may reach past the end
  EXPECT_GT(frames_.n_marks, 100);  // the mark list grew
}

TEST_F(LowLevelTest, NoPhonemesGiveSilenceAndNoMarks) {
  synthesize();
  EXPECT_EQ(frame_list(), frames_numbered({0, 0, 0, 0}));
  for (int f = 0; f < 4; ++f) EXPECT_EQ(frames_.periods[f], 100);
  EXPECT_EQ(frames_.n_marks, 0);
}

TEST_F(LowLevelTest, HugeStretchesSaturateThePeriods) {
  set_phonemes({"a", "b"});
  spn_.durations[0] = 2000000000;
  spn_.durations[1] = 100;
  synthesize();
  // a owns two frames, so its stretch is 2000000000 / 200 = 10^7. Its second frame lies at x =
  // 0.5, where the factor is about 2 · 10^7, far beyond what 16 bits hold once multiplied by 100.
  EXPECT_EQ(frames_.periods[1], INT16_MAX);
}

}  // namespace

}  // namespace tarvox
