#include "player/statistical_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "player/database_registry.h"
#include "player/flite_voice.h"

namespace sayrel::player {

namespace {

constexpr int32_t kRate = 16000;

TEST(PitchOfFrames, FollowsTheTargetsInStraightLinesAndHoldsAtTheEnds) {
  SentencePlan plan;
  plan.segments = {{"pau", 0.01, {{0.005, 100}}}, {"aa", 0.02, {{0.015, 200}}}};
  plan.seconds = 0.03;
  std::vector<double> pitch = pitch_of_frames(plan, 0.005);
  std::vector<double> expected = {100, 100, 125, 150, 175, 200};
  ASSERT_EQ(pitch.size(), expected.size());
  for (size_t i = 0; i < pitch.size(); ++i) EXPECT_NEAR(pitch[i], expected[i], 1e-9) << i;
  plan.segments = {{"pau", 0.01, {}}};
  EXPECT_EQ(pitch_of_frames(plan, 0.005), std::vector<double>(6, kDefaultPitchHz));
}

TEST(WarpFrames, SpreadsEachSegmentsFramesOverItsNewLength) {
  struct Case {
    std::vector<int> source;
    std::vector<int> target;
    std::vector<int> frames;
  } cases[] = {
      {{0, 2, 4}, {0, 2, 4}, {0, 1, 2, 3}},           // as predicted
      {{0, 2, 3}, {0, 4, 5}, {0, 0, 1, 1, 2}},        // stretched
      {{0, 4, 5}, {0, 2, 3}, {1, 3, 4}},              // shrunk
      {{0, 0, 2}, {0, 2, 3}, {0, 0, 1}},              // no frame predicted: the next one's
      {{0, 2, 2}, {0, 1, 3}, {1, 1, 1}},              // at the end, the last one
      {{0, 3}, {0, 0}, {}},                           // planned for no time
  };
  for (const Case& c : cases) EXPECT_EQ(warp_frames(c.source, c.target), c.frames);
}

// The pitch and periodicity of a stretch of sound: the shortest lag in the range of speech
// whose autocorrelation comes near the best (a multiple of the period matches as well).
struct Periodicity {
  double hz;
  double strength;  // 1 for a perfectly periodic sound
};

Periodicity periodicity(const std::vector<int16_t>& samples, double from, double to) {
  size_t start = static_cast<size_t>(from * kRate), end = static_cast<size_t>(to * kRate);
  std::vector<Periodicity> lags;
  double best = 0;
  for (size_t lag = kRate / 400; lag <= kRate / 60; ++lag) {
    double product = 0, first = 0, second = 0;
    for (size_t i = start; i + lag < end; ++i) {
      product += double(samples[i]) * samples[i + lag];
      first += double(samples[i]) * samples[i];
      second += double(samples[i + lag]) * samples[i + lag];
    }
    lags.push_back({double(kRate) / lag, product / std::sqrt(first * second + 1)});
    best = std::max(best, lags.back().strength);
  }
  for (const Periodicity& lag : lags) {
    if (lag.strength >= 0.9 * best) return lag;
  }
  return {0, 0};
}

class StatisticalVoiceTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const VoiceDatabase* database = database_at(database_index(GetParam()));
    ASSERT_NE(database, nullptr);
    std::string error;
    ASSERT_TRUE(voice_.select(*database, error)) << error;
  }
  std::vector<int16_t> render(const SentencePlan& plan) {
    std::vector<int16_t> samples;
    WarningList warnings;
    voice_.render(plan, kRate, samples, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.text();
    return samples;
  }
  FliteVoice voice_;
};

// "father" held long at one pitch, then "sss": each as long as planned, the vowel at the
// plan's pitch moved into the voice's range, the s without a pitch, then silence.
SentencePlan vowel_then_hiss(double hz) {
  SentencePlan plan;
  plan.segments = {{"pau", 0.1, {{0, hz}}}, {"f", 0.08, {}},  {"aa", 0.4, {}},
                   {"s", 0.3, {}},          {"pau", 0.1, {{0.1, hz}}}};
  plan.segments[1].opens_accent = true;
  plan.segments[3].ends_word = true;
  plan.seconds = 0.98;
  return plan;
}

TEST_P(StatisticalVoiceTest, ImposesThePlansLengthAndPitchAndKeepsTheHissUnvoiced) {
  std::vector<int16_t> samples = render(vowel_then_hiss(kDiphoneMeanPitchHz));
  ASSERT_EQ(samples.size(), static_cast<size_t>(0.98 * kRate));
  Periodicity vowel = periodicity(samples, 0.25, 0.5);
  EXPECT_GT(vowel.strength, 0.8);
  std::vector<int16_t> higher = render(vowel_then_hiss(kDiphoneMeanPitchHz * 1.25));
  EXPECT_NEAR(periodicity(higher, 0.25, 0.5).hz / vowel.hz, 1.25, 0.06);
  EXPECT_LT(periodicity(samples, 0.62, 0.82).strength, 0.5);
  // The last pause is silence after its first 50 ms.
  EXPECT_TRUE(std::all_of(samples.begin() + static_cast<long>(0.93 * kRate), samples.end(),
                          [](int16_t sample) { return sample == 0; }));
}

TEST_P(StatisticalVoiceTest, TheSameSentenceAlwaysSoundsTheSame) {
  std::vector<int16_t> first = render(vowel_then_hiss(120));
  render(vowel_then_hiss(90));
  EXPECT_EQ(render(vowel_then_hiss(120)), first);
}

// Flite's smoothing breaks on a track of a frame or two; such a sentence still has its length.
TEST_P(StatisticalVoiceTest, AVeryShortSentenceHasItsLength) {
  for (double seconds : {0.0015, 0.0035, 0.012}) {
    SentencePlan plan;
    plan.segments = {{"pau", 0, {{0, 100}}}, {"ah", seconds, {}}, {"pau", 0, {{0, 100}}}};
    plan.seconds = seconds;
    EXPECT_EQ(render(plan).size(), static_cast<size_t>(std::llround(seconds * kRate))) << seconds;
  }
}

// A sentence with long phrases between its pauses is made in pieces divided in the pauses;
// it keeps its length, and each phrase its sound.
TEST_P(StatisticalVoiceTest, ALongSentenceMadeInPiecesKeepsItsLengthAndItsPhrases) {
  SentencePlan plan;
  plan.segments.push_back({"pau", 0.1, {{0, 100}}});
  for (int phrase = 0; phrase < 3; ++phrase) {
    for (int i = 0; i < 6; ++i) {
      plan.segments.push_back({"m", 0.1, {}});
      plan.segments.push_back({"aa", 0.15, {}});
    }
    plan.segments.push_back({"pau", 0.3, {}});
  }
  plan.segments.back().targets.push_back({0.3, 100});
  plan.seconds = 0.1 + 3 * (6 * 0.25 + 0.3);
  std::vector<int16_t> samples = render(plan);
  ASSERT_EQ(samples.size(), static_cast<size_t>(std::llround(plan.seconds * kRate)));
  for (int phrase = 0; phrase < 3; ++phrase) {
    double start = 0.1 + phrase * 1.8;
    EXPECT_GT(periodicity(samples, start + 0.6, start + 0.9).strength, 0.8) << phrase;
  }
}

INSTANTIATE_TEST_SUITE_P(EachVoice, StatisticalVoiceTest, ::testing::Values("slt", "rms", "awb"),
                         [](const auto& info) { return std::string(info.param); });

// The voice's pitch of a plan at kal16's mean is near the voice's own mean.
TEST(StatisticalVoicePitch, TheDiphoneMeanBecomesTheVoicesMean) {
  struct Case {
    const char* voice;
    double low_hz, high_hz;
  } cases[] = {{"slt", 150, 195}, {"rms", 85, 120}, {"awb", 110, 150}};
  for (const Case& c : cases) {
    FliteVoice voice;
    std::string error;
    ASSERT_TRUE(voice.select(*database_at(database_index(c.voice)), error)) << error;
    std::vector<int16_t> samples;
    WarningList warnings;
    voice.render(vowel_then_hiss(kDiphoneMeanPitchHz), kRate, samples, warnings);
    double hz = periodicity(samples, 0.25, 0.5).hz;
    EXPECT_GT(hz, c.low_hz) << c.voice;
    EXPECT_LT(hz, c.high_hz) << c.voice;
  }
}

}  // namespace

}  // namespace sayrel::player
