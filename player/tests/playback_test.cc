/*
 * Plays short phoneme texts through the MBR_ calls and compares the logged notices, in order, with
 * those the play should send. A play must have ended before its codes are compared, so tests
 * either pass MBR_FLAG_WAIT or call MBR_WaitForEnd first. Several tests hang an action on the log
 * to call the player from inside a notification, which fixes the moment without sleeping. Refused
 * plays are judged by the -1 result and the text of the last error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>

#include "player/tests/play_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr uint32_t kPlay = kEveryNotice;
constexpr uint32_t kPlayAndWait = kEveryNotice | MBR_FLAG_WAIT;
// One sentence of 20 + 60 + 20 = 100 ms, short enough to play several times in a row.
const char* const kShort = "_ 20 0 110\ne 60\n_ 20 100 90\n#\n";

using Playback = PlayerTest;

TEST_F(Playback, SentencePlaysToTheEnd) {
  ASSERT_EQ(MBR_Play(kHelloPho, kPlayAndWait, nullptr, record_notice), 0) << player_error();
  EXPECT_EQ(MBR_IsPlaying(), 0);
  EXPECT_THAT(NoticeLog::instance().codes(), ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_END));
}

TEST_F(Playback, EachSentenceIsAnnounced) {
  // Each copy ends with its own "#" line, so one play holds three sentences but still sends a
  // single start and a single end.
  std::string text = std::string(kShort) + kShort + kShort;
  ASSERT_EQ(MBR_Play(text.c_str(), kPlayAndWait, nullptr, record_notice), 0);
  EXPECT_THAT(NoticeLog::instance().codes(),
              ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE, MBR_MSG_SENTENCE,
                          MBR_MSG_END));
}

TEST_F(Playback, OnlyTheNoticesAskedForAreSent) {
  ASSERT_EQ(MBR_Play(kShort, MBR_FLAG_NOTIFY_END | MBR_FLAG_WAIT, nullptr, record_notice), 0);
  EXPECT_THAT(NoticeLog::instance().codes(), ElementsAre(MBR_MSG_END));
}

// The first notification holds the player until the test lets it go, so the play is
// certainly under way when MBR_Play has returned.
TEST_F(Playback, PlayWithoutWaitingReturnsWhileItPlays) {
  std::mutex guard;
  std::condition_variable changed;
  bool released = false;
  NoticeLog::instance().reset([&](uint32_t code) {
    // Just the start notice is held back; the later ones must pass freely or the play could not
    // finish.
    if (code != MBR_MSG_START) return;
    std::unique_lock<std::mutex> lock(guard);
    // The predicate also covers a release that comes before the wait begins. The 30 seconds keep a
    // failed test from hanging forever.
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
  });
  ASSERT_EQ(MBR_Play(kHelloPho, kPlay, nullptr, record_notice), 0);
  EXPECT_EQ(MBR_IsPlaying(), 1);
  {
    std::lock_guard<std::mutex> lock(guard);
    released = true;
  }
  changed.notify_all();
  // Must come before the test returns, as the action still refers to the mutex, the condition and
  // the flag on this stack.
  EXPECT_EQ(MBR_WaitForEnd(), 0);
  EXPECT_EQ(MBR_IsPlaying(), 0);
  EXPECT_THAT(NoticeLog::instance().codes(), ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_END));
}

// Each case starts a second play from the first one's start notification.
struct Follower {
  // The name becomes part of the test's name; codes lists what both plays send together, in order.
  const char* name;
  uint32_t second_flags;
  std::vector<uint32_t> codes;
};

// Makes GoogleTest print the case by name instead of dumping its bytes.
void PrintTo(const Follower& follower, std::ostream* out) { *out << follower.name; }

class SecondPlay : public PlayerTest, public ::testing::WithParamInterface<Follower> {};

TEST_P(SecondPlay, StopsOrFollowsTheFirst) {
  bool started = false;
  NoticeLog::instance().reset([&](uint32_t code) {
    // The second play reports to the same log, so its own start notice comes back here. Without
    // the flag each start would launch another play.
    if (code != MBR_MSG_START || started) return;
    started = true;
    MBR_Play(kShort, GetParam().second_flags, nullptr, record_notice);
  });
  ASSERT_EQ(MBR_Play(kHelloPho, kPlay, nullptr, record_notice), 0);
  // This one wait has to cover both plays, since the codes of the second are compared right after
  // it.
  EXPECT_EQ(MBR_WaitForEnd(), 0);
  EXPECT_EQ(NoticeLog::instance().codes(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SecondPlay,
    ::testing::Values(Follower{"Replaces", kPlay,
                               {MBR_MSG_START, MBR_MSG_STOPPED, MBR_MSG_START, MBR_MSG_SENTENCE,
                                MBR_MSG_END}},
                      Follower{"Queues", kPlay | MBR_FLAG_QUEUE,
                               {MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_END, MBR_MSG_START,
                                MBR_MSG_SENTENCE, MBR_MSG_END}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Playback, StopCutsThePlayShort) {
  NoticeLog::instance().reset([](uint32_t code) {
    // Stopping at the start notice comes before any sentence is announced, so the expected codes
    // are start and stopped, with neither sentence nor end. The waiting MBR_Play then reports -1,
    // although the text itself was fine.
    if (code == MBR_MSG_START) MBR_Stop();
  });
  EXPECT_EQ(MBR_Play(kHelloPho, kPlayAndWait, nullptr, record_notice), -1);
  EXPECT_THAT(player_error(), HasSubstr("stopped before its end"));
  EXPECT_THAT(NoticeLog::instance().codes(), ElementsAre(MBR_MSG_START, MBR_MSG_STOPPED));
  EXPECT_EQ(MBR_IsPlaying(), 0);
}

TEST_F(Playback, NotificationCannotWaitForItself) {
  // Both start at 0, so finding -1 later proves that the action ran and that both calls were
  // refused.
  int waited_play = 0;
  int waited_end = 0;
  NoticeLog::instance().reset([&](uint32_t code) {
    if (code != MBR_MSG_START) return;
    // Waiting here would be a deadlock: the play cannot go on until this notification returns. The
    // refusal leaves the outer play unharmed, which still returns 0.
    waited_play = MBR_Play(kShort, kPlayAndWait | MBR_FLAG_QUEUE, nullptr, nullptr);
    waited_end = MBR_WaitForEnd();
  });
  ASSERT_EQ(MBR_Play(kShort, kPlayAndWait, nullptr, record_notice), 0);
  EXPECT_EQ(waited_play, -1);
  EXPECT_EQ(waited_end, -1);
}

// A faulty text and a fragment that the error message must contain.
struct Refusal {
  const char* name;
  std::string text;
  const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

class PlayRefusal : public PlayerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PlayRefusal, SaysWhyAndPlaysNothing) {
  // Clears the lenient flag that kEveryNotice brings along, so a faulty line refuses the whole
  // play. Not even a start notice may be sent.
  EXPECT_EQ(MBR_Play(GetParam().text.c_str(), kPlayAndWait & ~MBR_FLAG_LENIENT, nullptr,
                     record_notice),
            -1);
  EXPECT_THAT(player_error(), HasSubstr(GetParam().message));
  EXPECT_TRUE(NoticeLog::instance().codes().empty());
}

// The faults are of different kinds: lines that cannot be read, a name without a mapping, a
// duration far above the 60000 ms limit, and a pitch of -3 at 50 percent of a phoneme.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlayRefusal,
    ::testing::Values(Refusal{"Garbage", "\x7f\x01 ;;; !!\n", "line 1"},
                      Refusal{"UnknownName", "_ 50\nqq 20\n", "unknown phoneme \"qq\""},
                      Refusal{"HugeDuration", "_ 99999999999\n", "outside 0 to 60000"},
                      Refusal{"NegativePitch", "e 50 50 -3\n", "not a positive number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The voice has no diphone from "h" into silence; Flite's remark about it is a warning.
TEST_F(Playback, EngineRemarksBecomeWarningsNotNoise) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // The play succeeds with 0 and still leaves text in the last error, so that text alone does not
  // mean failure.
  ASSERT_EQ(MBR_Play("_ 50 0 100\nh 60\n_ 50 99 90\n#\n", kPlayAndWait, nullptr, nullptr), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_THAT(player_error(), HasSubstr("Flite: udb failed to find entry for: hh-pau"));
}

// About 38 hours: more than the 4 GiB a WAV file can count at 16000 Hz.
TEST_F(Playback, FileOutputRefusesWhatAWavFileCannotHold) {
  // 2300 pauses of 60000 ms, the longest allowed, make 138000 s. At 16000 samples of 2 bytes a
  // second that is 4416000000 bytes, above the 4294967296 that 32 bits can count.
  std::string text = repeated("_ 60000\n", 2300);
  EXPECT_EQ(MBR_Play(text.c_str(), kPlayAndWait | MBR_FLAG_TO_FILE, "never.wav", nullptr), -1);
  EXPECT_THAT(player_error(), HasSubstr("longer than a WAV file can hold"));
  // The refusal has to come before the file is created, so no stub may be left behind.
  EXPECT_NE(access("never.wav", F_OK), 0);
}

TEST_F(Playback, FileOutputNeedsAName) {
  EXPECT_EQ(MBR_Play(kShort, kPlayAndWait | MBR_FLAG_TO_FILE, "", nullptr), -1);
  EXPECT_EQ(player_error(), "no name for the WAV file");
}

// Run in a fresh process whose ALSA configuration points at a card that does not exist.
TEST(PlaybackWithoutSoundCard, FailsClearlyAndQuietly) {
  // The threadsafe style starts the test program anew for the child, so no threads or sound
  // settings carry over from earlier plays.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 3 if the play failed with the expected opening words and with 4
  // otherwise. The pattern "^$" also demands that it wrote nothing to stderr.
  EXPECT_EXIT(
      {
        std::string config = ::testing::TempDir() + "sayrel-no-card.conf";
        std::ofstream(config) << "pcm.!default { type hw card 7 }\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        int result = MBR_Play(kShort, kPlayAndWait, nullptr, record_notice);
        bool clear = player_error().rfind("sound output: cannot open", 0) == 0;
        std::remove(config.c_str());
        // Leaves at once, before sanitizer builds report at exit.
        std::_Exit(result == -1 && clear ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "^$");
}

}  // namespace
