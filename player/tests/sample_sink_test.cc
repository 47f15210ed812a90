#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "player/tests/play_support.h"

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kToSink = kEveryNotice | MBR_FLAG_WAIT;

// What a sink received: the samples, the rate, the number of calls and the samples of each;
// refuses after `calls_allowed` calls.
struct Received {
  std::vector<int16_t> samples;
  int32_t rate = 0;
  int calls = 0;
  int calls_allowed = std::numeric_limits<int>::max();
  std::vector<size_t> counts;
};

int receive(void* context, const int16_t* samples, int32_t count, int32_t rate) {
  auto& received = *static_cast<Received*>(context);
  if (received.calls >= received.calls_allowed) return 1;
  ++received.calls;
  received.rate = rate;
  received.samples.insert(received.samples.end(), samples, samples + count);
  received.counts.push_back(static_cast<size_t>(count));
  return 0;
}

Received play_to_sink(const std::string& pho) {
  Received received;
  EXPECT_EQ(MBR_PlayToSink(pho.c_str(), kToSink, receive, &received, record_notice), 0)
      << player_error();
  return received;
}

using SampleSink = WavFileTest;

// Every voice hands its sound over as it makes it, about 50 ms at a time (the first long
// before the sentence is made whole), and the parts are the file's samples.
TEST_F(SampleSink, EveryVoiceHandsItsSoundOverInPartsTheSameAsTheFile) {
  std::string twice = std::string(kHelloPho) + kHelloPho;
  for (const char* voice : {"kal16", "slt"}) {
    SCOPED_TRACE(voice);
    NoticeLog::instance().reset();
    ASSERT_EQ(MBR_SetDatabase(voice), 0);
    Received received = play_to_sink(twice);
    EXPECT_THAT(NoticeLog::instance().codes(),
                ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE, MBR_MSG_END));
    EXPECT_GT(received.calls, 2 * 4) << "several parts a sentence";
    EXPECT_LT(received.counts.front(), static_cast<size_t>(0.1 * received.rate));
    EXPECT_EQ(received.rate, MBR_GetDefaultFreq());
    ASSERT_EQ(MBR_Play(twice.c_str(), MBR_FLAG_WAIT | MBR_FLAG_TO_FILE, target_.c_str(), nullptr),
              0);
    EXPECT_EQ(received.samples, read_wav(target_).samples);
  }
}

// At an output rate other than the voice's the sound is resampled, and still the file's.
TEST_F(SampleSink, AtAnotherRateTheSoundIsStillTheFiles) {
  std::string twice = std::string(kHelloPho) + kHelloPho;
  ASSERT_EQ(MBR_SetVoiceFreq(22050), 0);
  Received received = play_to_sink(twice);
  EXPECT_EQ(received.rate, 22050);
  ASSERT_EQ(MBR_Play(twice.c_str(), MBR_FLAG_WAIT | MBR_FLAG_TO_FILE, target_.c_str(), nullptr), 0);
  EXPECT_EQ(received.samples, read_wav(target_).samples);
}

// Each sentence sounds exactly as long as its ".pho" durations say, with every voice, so the
// engine's timing holds whichever voice speaks. The plan adds a quarter to the first sound
// (h of 56 ms, D of 25 ms).
TEST_F(SampleSink, EachSentenceLastsItsDurationsWithEveryVoice) {
  const std::string pho = std::string(kHelloPho) +
                          "_\t50\t0 125\nD\t25\n@\t45\nb\t73\t0 100\t30 130\n3:\t154\n"
                          "tS\t123\nk\t88\n@\t45\nn\t53\t0 100\t30 130\nu:\t93\t90 100\n"
                          "_\t333\t99 70\n#\n";
  const double sentence_seconds[] = {kHelloSeconds + 0.014, 1.082 + 0.00625};
  for (const char* voice : {"kal16", "slt", "rms", "awb"}) {
    SCOPED_TRACE(voice);
    ASSERT_EQ(MBR_SetDatabase(voice), 0);
    for (float ratio : {1.0f, 1.5f}) {
      ASSERT_EQ(MBR_SetDurationRatio(ratio), 0);
      // A voice may hand a sentence over in several calls: each sentence's notice opens
      // its count.
      std::vector<int32_t> lengths;
      NoticeLog::instance().reset([&lengths](uint32_t code) {
        if (code == MBR_MSG_SENTENCE) lengths.push_back(0);
      });
      auto count = [](void* context, const int16_t*, int32_t samples, int32_t) {
        auto& counted = *static_cast<std::vector<int32_t>*>(context);
        if (counted.empty()) return 1;
        counted.back() += samples;
        return 0;
      };
      ASSERT_EQ(MBR_PlayToSink(pho.c_str(), kToSink, count, &lengths, record_notice), 0)
          << player_error();
      ASSERT_EQ(lengths.size(), 2u);
      for (size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(lengths[i], std::lround(sentence_seconds[i] * ratio * MBR_GetDefaultFreq()))
            << "sentence " << i << " at " << ratio;
      }
      NoticeLog::instance().reset();
    }
  }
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
      // Worked out in double and held at the 16-bit edges: at ratio 8 a sample of 5000 gives 40000
      // and is expected as 32767.
      double expected = std::clamp(std::round(double(plain[i]) * ratio), -32768.0, 32767.0);
      ASSERT_EQ(scaled[i], expected) << "sample " << i;
    }
  }
  ASSERT_EQ(MBR_SetVolumeRatio(1), 0);
}

TEST_F(SampleSink, VolumeOutsideItsRangeIsRefused) {
  // NaN has a case of its own because it compares false with both limits, so a test for "below or
  // above" alone would let it in.
  for (float ratio : {-0.5f, 8.5f, NAN}) {
    EXPECT_EQ(MBR_SetVolumeRatio(ratio), -1) << ratio;
    EXPECT_THAT(player_error(), ::testing::HasSubstr("volume ratio"));
  }
  EXPECT_EQ(MBR_GetVolumeRatio(), 1);
}

// A refusal stops the play there, within the sentence being made, with every voice.
TEST_F(SampleSink, ARefusalStopsThePlayThere) {
  std::string three = std::string(kHelloPho) + kHelloPho + kHelloPho;
  for (const char* voice : {"kal16", "slt"}) {
    SCOPED_TRACE(voice);
    NoticeLog::instance().reset();
    ASSERT_EQ(MBR_SetDatabase(voice), 0);
    Received received;
    received.calls_allowed = 1;
    EXPECT_EQ(MBR_PlayToSink(three.c_str(), kToSink, receive, &received, record_notice), -1);
    EXPECT_EQ(received.calls, 1);
    EXPECT_LT(received.samples.size(), static_cast<size_t>(kHelloSeconds * received.rate) / 2);
    EXPECT_THAT(NoticeLog::instance().codes(),
                ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_STOPPED));
    EXPECT_EQ(MBR_IsPlaying(), 0);
  }
}

// What a caller taking the sound hears of each phoneme line, and when.
struct Caller {
  Received received;
  std::vector<int32_t> lines;
  std::vector<int64_t> starts;
  bool before_its_samples = true;
  int stop_after_calls = -1;  // < 0: never
};

Caller play_to_caller(const std::string& pho, Caller caller = {}) {
  MBR_CallerSink sink{
      [](void* context, const int16_t* samples, int32_t count, int32_t rate) {
        return receive(&static_cast<Caller*>(context)->received, samples, count, rate);
      },
      [](void* context, int32_t line, int64_t sample) {
        auto& caller = *static_cast<Caller*>(context);
        caller.lines.push_back(line);
        caller.starts.push_back(sample);
        if (static_cast<int64_t>(caller.received.samples.size()) > sample)
          caller.before_its_samples = false;
      },
      [](void* context) {
        auto& caller = *static_cast<Caller*>(context);
        return caller.stop_after_calls >= 0 && caller.received.calls >= caller.stop_after_calls ? 1 : 0;
      },
      &caller};
  MBR_PlayToCaller(pho.c_str(), kToSink, &sink, record_notice);
  return caller;
}

// Also with a voice that hands its sound over as it makes it.
TEST_F(SampleSink, ACallerLearnsWhereEachPhonemeLineBeginsBeforeItsSamples) {
  std::string twice = std::string(kHelloPho) + kHelloPho;
  for (const char* voice : {"kal16", "slt"}) {
    SCOPED_TRACE(voice);
    ASSERT_EQ(MBR_SetDatabase(voice), 0);
    Caller caller = play_to_caller(twice);
    EXPECT_THAT(caller.lines, ElementsAre(1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13));
    ASSERT_EQ(caller.starts.size(), 12u);
    EXPECT_EQ(caller.starts[0], 0);
    EXPECT_EQ(caller.starts[1], 800) << "h begins after the pause of 50 ms";
    EXPECT_EQ(caller.starts[6], static_cast<int64_t>(caller.received.samples.size() / 2));
    EXPECT_TRUE(std::is_sorted(caller.starts.begin(), caller.starts.end()));
    EXPECT_TRUE(caller.before_its_samples);
    EXPECT_EQ(caller.received.samples, play_to_sink(twice).samples);
  }
}

TEST_F(SampleSink, APlayToAFileReportsItsLinesAsACallerHearsThem) {
  std::string twice = std::string(kHelloPho) + kHelloPho;
  Caller heard = play_to_caller(twice);
  Caller reported;
  ASSERT_EQ(MBR_PlayReporting(
                twice.c_str(), kToSink | MBR_FLAG_TO_FILE, target_.c_str(), record_notice,
                [](void* context, int32_t line, int64_t sample) {
                  auto& caller = *static_cast<Caller*>(context);
                  caller.lines.push_back(line);
                  caller.starts.push_back(sample);
                },
                &reported),
            0)
      << player_error();
  EXPECT_EQ(reported.lines, heard.lines);
  EXPECT_EQ(reported.starts, heard.starts);
  EXPECT_EQ(read_wav(target_).samples, heard.received.samples);
}

TEST_F(SampleSink, ACallerThatGivesUpStopsThePlayBeforeMoreIsMade) {
  std::string three = std::string(kHelloPho) + kHelloPho + kHelloPho;
  Caller given_up;
  given_up.stop_after_calls = 0;
  given_up = play_to_caller(three, given_up);
  EXPECT_EQ(given_up.received.calls, 0);
  EXPECT_TRUE(given_up.lines.empty());
  EXPECT_THAT(NoticeLog::instance().codes(),
              ElementsAre(MBR_MSG_START, MBR_MSG_STOPPED));
  NoticeLog::instance().reset();
  Caller after_one;
  after_one.stop_after_calls = 1;
  after_one = play_to_caller(three, after_one);
  EXPECT_EQ(after_one.received.calls, 1);
  EXPECT_EQ(after_one.lines.size(), 6u);
  EXPECT_EQ(NoticeLog::instance().codes().back(), MBR_MSG_STOPPED);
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
  // The duration "x" cannot be read, so the play fails before its start notice and the sink is not
  // called.
  EXPECT_EQ(MBR_PlayToSink("h x\n#\n", kToSink, receive, &received, record_notice), -1);
  EXPECT_EQ(received.calls, 0);
  EXPECT_TRUE(NoticeLog::instance().codes().empty());
}

// One sentence of `words` words without a pause between them, or with a pause of 200 ms
// after every fourth word.
std::string long_sentence_pho(int words, bool pauses) {
  std::string pho = "_\t50\t0 125\n";
  for (int i = 0; i < words; ++i) {
    pho += "h\t56\ne\t89\t50 110\nl\t65\n";
    if (pauses && i % 4 == 3) pho += "_\t200\n";
  }
  return pho + "_\t1200\t99 70\n#\n";
}

// A long sentence reaches the sink in pieces, the first long before the sentence's end, and
// all of them as long as the sentence; a stop in the first piece ends the play there.
TEST_F(SampleSink, GetsALongSentenceInPiecesAsLongAsTheSentence) {
  for (bool pauses : {true, false}) {
    SCOPED_TRACE(pauses);
    std::string pho = long_sentence_pho(300, pauses);
    Received received = play_to_sink(pho);
    EXPECT_GT(received.calls, 3);
    ASSERT_EQ(MBR_Play(pho.c_str(), MBR_FLAG_WAIT | MBR_FLAG_TO_FILE, target_.c_str(), nullptr), 0);
    EXPECT_EQ(received.samples.size(), read_wav(target_).samples.size());
    Received stopped;
    stopped.calls_allowed = 1;
    EXPECT_NE(MBR_PlayToSink(pho.c_str(), kToSink, receive, &stopped, record_notice), 0);
    EXPECT_EQ(stopped.calls, 1);
    EXPECT_LT(stopped.samples.size() * 3, received.samples.size());
  }
}

}  // namespace
