#include "player/flite_voice.h"
#include "player/flite_voice_testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "player/database_registry.h"
#include "player/phone_map.h"

namespace sayrel::player {

namespace {

using ::testing::HasSubstr;

constexpr int32_t kRate = 16000;

// "ah" between pauses, 0.3 s, its pitch at hz throughout.
SentencePlan vowel_at(double hz) {
  SentencePlan plan;
  plan.segments = {{"pau", 0.1, {{0, hz}}}, {"ah", 0.1, {}}, {"pau", 0.1, {{0.1, hz}}}};
  plan.seconds = 0.3;
  return plan;
}

int peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

class FliteVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(voice_.select(*database_at(default_database_index()), error)) << error;
  }
  FliteVoice voice_;
  WarningList warnings_;
  std::vector<int16_t> samples_;
};

// A pitch of 0 Hz makes Flite give up with a fatal error, which would end the process; the
// sentence is silence instead, and the voice goes on speaking.
TEST_F(FliteVoiceTest, AFatalErrorSilencesOnlyItsSentence) {
  voice_.render(vowel_at(0), kRate, samples_, warnings_);
  EXPECT_EQ(samples_.size(), 4800u);
  EXPECT_EQ(peak(samples_), 0);
  EXPECT_THAT(warnings_.text(), HasSubstr("the diphone synthesis failed on a sentence"));

  WarningList later;
  voice_.render(vowel_at(110), kRate, samples_, later);
  EXPECT_EQ(samples_.size(), 4800u);
  EXPECT_GT(peak(samples_), 5000);
  EXPECT_TRUE(later.empty()) << later.text();
}

// "the clean": how often the sound crosses zero in the 30 ms before the l, where the k's
// release breathes into it, with and without the k and the l marked as a cluster.
int release_crossings(FliteVoice& voice, bool cluster) {
  SentencePlan plan;
  plan.segments = {{"pau", 0.05, {{0, 110}}}, {"dh", 0.03, {}}, {"ax", 0.05, {}},
                   {"k", 0.09, {}},            {"l", 0.05, {}},  {"iy", 0.1, {}},
                   {"n", 0.06, {}},            {"pau", 0.1, {{0.1, 100}}}};
  plan.segments[3].opens_cluster_with_next = cluster;
  plan.seconds = 0.53;
  std::vector<int16_t> samples;
  WarningList warnings;
  voice.render(plan, kRate, samples, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.text();
  int crossings = 0;
  for (size_t i = 0.19 * kRate; i < 0.22 * kRate && i + 1 < samples.size(); ++i) {
    crossings += (samples[i] > 0) != (samples[i + 1] > 0);
  }
  return crossings;
}

// Flite has its own units for onset clusters, with the burst and breath of the release; the
// plain k-l unit, cut across a word boundary, releases the k weakly.
TEST_F(FliteVoiceTest, AnOnsetClusterIsReleasedWithItsOwnUnit) {
  int plain = release_crossings(voice_, false);
  EXPECT_GT(release_crossings(voice_, true), 2 * plain);
}

TEST(FliteVoiceSelect, AnUnknownVoiceIsRefused) {
  VoiceDatabase missing{"xx", "xx", "male", "", VoiceKind::diphone, "", "no_such_voice", 16000, {}};
  FliteVoice voice;
  std::string error;
  EXPECT_FALSE(voice.select(missing, error));
  EXPECT_EQ(error, "the voice of database xx could not be loaded");
}

// A long sentence asks the stop check while it is made, and gives up soon once it holds.
TEST(FliteVoiceStop, ALongSentenceIsAbandonedOnceTheStopCheckHolds) {
  FliteVoice voice;
  std::string error;
  ASSERT_TRUE(voice.select(*database_at(default_database_index()), error)) << error;
  SentencePlan plan;
  plan.segments.push_back({"pau", 0.1, {{0, 110}}});
  for (int i = 0; i < 40; ++i) {
    plan.segments.push_back({"aa", 0.1, {}});
    plan.segments.push_back({"m", 0.1, {}});
  }
  plan.segments.push_back({"pau", 0.1, {{0.1, 100}}});
  plan.seconds = 8.2;
  std::vector<int16_t> samples;
  WarningList warnings;
  int asked = 0;
  voice.render(plan, kRate, samples, warnings, [&] { return ++asked > 1000000; });
  int asked_in_all = asked;
  EXPECT_GT(asked_in_all, 10) << "the synthesis does not ask while it works";
  asked = 0;
  voice.render(plan, kRate, samples, warnings, [&] { return ++asked >= 3; });
  EXPECT_LE(asked, 4) << "it went on after the stop";
}

// Words with a pause of 0.2 s after every fourth, which a long plan is cut at, except in
// the middle, where pauses of 0.05 s leave a stretch long enough to be cut at phones.
SentencePlan plan_with_pauses() {
  SentencePlan plan;
  plan.segments.push_back({kPausePhone, 0.05, {{0, 110}}});
  for (int word = 0; word < 200; ++word) {
    plan.segments.push_back({"ae", 0.08, {{0.04, 100.0 + word % 30}}});
    plan.segments.push_back({"t", 0.05, {}});
    if (word % 4 == 3) plan.segments.push_back({kPausePhone, word > 60 && word < 140 ? 0.05 : 0.2, {}});
  }
  plan.segments.push_back({kPausePhone, 0.2, {{0.2, 90}}});
  for (const VoiceSegment& segment : plan.segments) plan.seconds += segment.seconds;
  return plan;
}

PiecewiseSound render_plan(FliteVoice& voice, const SentencePlan& plan, PhoneCuts cuts) {
  WarningList warnings;
  PiecewiseSound sound = render_in_pieces(voice, plan, kRate, cuts, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.text();
  return sound;
}

// The voice starts afresh at every pause a long plan is cut at, so a piece that meets its
// neighbours there is the very samples of the stretch rendered uncut; only a stretch cut at
// phones differs. Both are exactly as long as the plan.
TEST_F(FliteVoiceTest, PiecesMeetingAtAPauseAreTheSamplesOfTheUncutStretch) {
  SentencePlan plan = plan_with_pauses();
  ASSERT_GT(plan.segments.size(), kWholePlanPhones);
  PiecewiseSound whole = render_plan(voice_, plan, PhoneCuts::none);
  PiecewiseSound cut = render_plan(voice_, plan, PhoneCuts::made);
  ASSERT_EQ(whole.samples.size(), static_cast<size_t>(std::llround(plan.seconds * kRate)));
  ASSERT_EQ(cut.samples.size(), whole.samples.size());
  auto at = [](double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); };
  size_t same = 0;
  for (const auto& [start, end] : cut.kept) {
    if (std::find(whole.kept.begin(), whole.kept.end(), std::pair{start, end}) == whole.kept.end())
      continue;
    ++same;
    EXPECT_TRUE(std::equal(cut.samples.begin() + at(start), cut.samples.begin() + at(end),
                           whole.samples.begin() + at(start)))
        << "the piece from " << start << " s";
  }
  EXPECT_GE(same, 5u);
  EXPECT_GT(cut.kept.size(), whole.kept.size()) << "no stretch was cut at phones";
  EXPECT_GT(peak(cut.samples), 5000);
}

}  // namespace

}  // namespace sayrel::player
