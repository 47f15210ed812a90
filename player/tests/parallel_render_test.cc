/*
 * Plays the same thirty sentences to a WAV file with various numbers of workers and compares file,
 * last error and notices with those of an in-process play. The test seam sets the number of
 * workers and which of them breaks off. Further tests stop a play at its first sentence and check
 * the bounds on the number of workers.
 */
#include "player/parallel_render.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "player/tests/play_support.h"

namespace {

using ::testing::HasSubstr;

constexpr uint32_t kToFile = kEveryNotice | MBR_FLAG_WAIT | MBR_FLAG_TO_FILE;
constexpr int kSentences = 30;

// Sentences of different lengths and tunes, one all pause, and one the voice warns about.
std::string thirty_sentences() {
  std::string text;
  for (int i = 0; i < kSentences; ++i) {
    if (i == 7) {
      text += "_ 300\n#\n";
    } else if (i == 12) {
      text += "_ 50 0 100\nh 60\n_ 50 99 90\n#\n";
    } else {
      // Pitch and lengths depend on i, so sentences put together in the wrong order change the
      // file. Sentence 3 starts at 99 Hz, its e lasts 87 ms and its last pause 120 ms; every fifth
      // sentence ends in a pause of 0 ms.
      text += "_\t50\t0 " + std::to_string(90 + 3 * i) + "\nh\t56\ne\t" + std::to_string(60 + 9 * i) +
              "\nl\t65\t0 100\t30 130\n@U\t174\t99 80\n_\t" + std::to_string(40 * (i % 5)) +
              "\t99 70\n#\n";
    }
  }
  return text;
}

// A file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// True when the process has no child at all, not even one that waits to be reaped.
bool no_child_left() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

class ParallelFile : public WavFileTest {
 protected:
  // The seam's setting outlasts a play, so it is put back here before the next test.
  void TearDown() override {
    set_parallel_test_seam(-1, -1);
    WavFileTest::TearDown();
  }
  // The play's file and last error with the given workers.
  void play(int workers, int failing_worker, std::string& bytes, std::string& error) {
    set_parallel_test_seam(workers, failing_worker);
    std::string text = thirty_sentences();
    ASSERT_EQ(MBR_Play(text.c_str(), kToFile, target_.c_str(), record_notice), 0)
        << player_error();
    bytes = file_bytes(target_);
    error = player_error();
  }
};

// failing_worker counts from 0, and -1 lets all of them finish.
struct Workers {
  const char* name;
  int count;
  int failing_worker;
};

void PrintTo(const Workers& workers, std::ostream* out) { *out << workers.name; }

class ParallelSound : public ParallelFile, public ::testing::WithParamInterface<Workers> {};

// The file, the warnings and the notices are those of rendering in-process, whatever the
// workers do.
TEST_P(ParallelSound, IsWhatRenderingInProcessGives) {
  std::string in_process, in_process_error;
  play(0, -1, in_process, in_process_error);
  // A WAV header alone takes 44 bytes, so this asks for sound as well. It also ends the test when
  // the play failed, since an ASSERT inside play() returns only from play().
  ASSERT_GT(in_process.size(), 44u);
  // Shows that there is a warning to lose; otherwise the later comparison of errors could match on
  // two empty texts.
  EXPECT_THAT(in_process_error, HasSubstr("Festival: UniSyn: using default diphone"));
  NoticeLog::instance().reset();

  std::string parallel, parallel_error;
  play(GetParam().count, GetParam().failing_worker, parallel, parallel_error);
  // EXPECT_EQ would print both binary files on a mismatch.
  EXPECT_TRUE(parallel == in_process) << "the files differ";
  EXPECT_EQ(parallel_error, in_process_error);
  // 32 codes: the start, one for each of the 30 sentences, the all-pause one included, and the
  // end.
  std::vector<uint32_t> codes(kSentences + 2, MBR_MSG_SENTENCE);
  codes.front() = MBR_MSG_START;
  codes.back() = MBR_MSG_END;
  EXPECT_EQ(NoticeLog::instance().codes(), codes);
  EXPECT_THAT(files(), ::testing::ElementsAre("test.wav"));
  EXPECT_TRUE(no_child_left());
}

INSTANTIATE_TEST_SUITE_P(
    Shares, ParallelSound,
    ::testing::Values(Workers{"TwoWorkers", 2, -1}, Workers{"SevenWorkers", 7, -1},
                      Workers{"AWorkerBreaksOff", 4, 2}, Workers{"TheOnlyWorkerBreaksOff", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParallelFile, StopEndsTheWorkersAndLeavesNoFile) {
  set_parallel_test_seam(4, -1);
  // At the first sentence the workers have only just started.
  NoticeLog::instance().reset([](uint32_t code) {
    if (code == MBR_MSG_SENTENCE) MBR_Stop();
  });
  std::string text = thirty_sentences();
  EXPECT_EQ(MBR_Play(text.c_str(), kToFile, target_.c_str(), record_notice), -1);
  EXPECT_THAT(player_error(), HasSubstr("stopped before its end"));
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(no_child_left());
  EXPECT_THAT(NoticeLog::instance().codes(),
              ::testing::ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_STOPPED));
}

TEST(ParallelWorkers, ShortTextsStayInProcessAndLongOnesAreSharedWithinBounds) {
  EXPECT_EQ(parallel_workers(1), 0u);
  EXPECT_EQ(parallel_workers(7), 0u);
  // The exact number is left open: 0 passes, but a single worker would share nothing.
  size_t many = parallel_workers(10000);
  EXPECT_LE(many, 8u);
  EXPECT_NE(many, 1u);
}

}  // namespace
