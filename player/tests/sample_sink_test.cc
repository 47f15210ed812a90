#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "player/tests/play_support.h"

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kToSink = kEveryNotice | MBR_FLAG_WAIT;

// What a sink received: the samples, the rate and the number of calls; refuses after
// `calls_allowed` calls.
struct Received {
  std::vector<int16_t> samples;
  int32_t rate = 0;
  int calls = 0;
  int calls_allowed = 1000;
};

int receive(void* context, const int16_t* samples, int32_t count, int32_t rate) {
  auto& received = *static_cast<Received*>(context);
  if (received.calls >= received.calls_allowed) return 1;
  ++received.calls;
  received.rate = rate;
  received.samples.insert(received.samples.end(), samples, samples + count);
  return 0;
}

Received play_to_sink(const std::string& pho) {
  Received received;
  EXPECT_EQ(MBR_PlayToSink(pho.c_str(), kToSink, receive, &received, record_notice), 0)
      << player_error();
  return received;
}

using SampleSink = WavFileTest;

TEST_F(SampleSink, GetsTheSoundOfTheWavFileOneCallASentence) {
  std::string twice = std::string(kHelloPho) + kHelloPho;
  Received received = play_to_sink(twice);
  EXPECT_THAT(NoticeLog::instance().codes(),
              ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE, MBR_MSG_END));
  EXPECT_EQ(received.calls, 2);
  EXPECT_EQ(received.rate, MBR_GetDefaultFreq());
  ASSERT_EQ(MBR_Play(twice.c_str(), MBR_FLAG_WAIT | MBR_FLAG_TO_FILE, target_.c_str(), nullptr),
            0);
  EXPECT_EQ(received.samples, read_wav(target_).samples);
}

TEST_F(SampleSink, VolumeScalesEverySampleAndHoldsAtTheEdges) {
  std::vector<int16_t> plain = play_to_sink(kHelloPho).samples;
  ASSERT_FALSE(plain.empty());
  for (float ratio : {0.0f, 0.5f, 3.0f, 8.0f}) {
    SCOPED_TRACE(ratio);
    ASSERT_EQ(MBR_SetVolumeRatio(ratio), 0);
    EXPECT_EQ(MBR_GetVolumeRatio(), ratio);
    std::vector<int16_t> scaled = play_to_sink(kHelloPho).samples;
    ASSERT_EQ(scaled.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      double expected = std::clamp(std::round(double(plain[i]) * ratio), -32768.0, 32767.0);
      ASSERT_EQ(scaled[i], expected) << "sample " << i;
    }
  }
  ASSERT_EQ(MBR_SetVolumeRatio(1), 0);
}

TEST_F(SampleSink, VolumeOutsideItsRangeIsRefused) {
  for (float ratio : {-0.5f, 8.5f, NAN}) {
    EXPECT_EQ(MBR_SetVolumeRatio(ratio), -1) << ratio;
    EXPECT_THAT(player_error(), ::testing::HasSubstr("volume ratio"));
  }
  EXPECT_EQ(MBR_GetVolumeRatio(), 1);
}

TEST_F(SampleSink, ARefusalStopsThePlay) {
  Received received;
  received.calls_allowed = 1;
  std::string three = std::string(kHelloPho) + kHelloPho + kHelloPho;
  EXPECT_EQ(MBR_PlayToSink(three.c_str(), kToSink, receive, &received, record_notice), -1);
  EXPECT_EQ(received.calls, 1);
  EXPECT_THAT(NoticeLog::instance().codes(),
              ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE, MBR_MSG_STOPPED));
  EXPECT_EQ(MBR_IsPlaying(), 0);
}

// No length of text is refused: 62 minutes of pauses start playing like any text (the
// sink stops them after the first minute, so that the test stays short).
TEST_F(SampleSink, ATextLongerThanAnHourIsPlayed) {
  std::string minutes;
  for (int minute = 0; minute < 62; ++minute) minutes += "_ 60000\n#\n";
  Received received;
  received.calls_allowed = 1;
  MBR_PlayToSink(minutes.c_str(), kToSink, receive, &received, record_notice);
  EXPECT_EQ(received.calls, 1) << player_error();
  EXPECT_EQ(received.samples.size(), static_cast<size_t>(60 * received.rate));
  EXPECT_THAT(NoticeLog::instance().codes(),
              ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE, MBR_MSG_STOPPED));
}

TEST_F(SampleSink, NoSinkOrBadTextIsRefused) {
  EXPECT_EQ(MBR_PlayToSink(kHelloPho, kToSink, nullptr, nullptr, record_notice), -1);
  EXPECT_THAT(player_error(), ::testing::HasSubstr("sink"));
  Received received;
  EXPECT_EQ(MBR_PlayToSink("h x\n#\n", kToSink, receive, &received, record_notice), -1);
  EXPECT_EQ(received.calls, 0);
  EXPECT_TRUE(NoticeLog::instance().codes().empty());
}

}  // namespace
