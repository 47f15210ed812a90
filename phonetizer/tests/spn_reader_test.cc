/*
 * Feeds phoneme-list text to read_spn and checks the names, durations, targets and stderr messages
 * that come out. The fixture's read() puts the text in a temporary file, runs the reader on it
 * with stderr captured, and leaves the results in spn_ and messages_ for the test body. A test may
 * call read() several times on the same list, since the counts start afresh with each run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "phonetizer/low_level.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class SpnReaderTest : public ::testing::Test {
 protected:
  // Starts with room for 100 phonemes and 100 targets, which the growth test at the end exceeds.
  SpnReaderTest() { spn_init(100, 100, &spn_); }
  ~SpnReaderTest() override { spn_free(&spn_); }

  void read(const std::string& text, int32_t sample_rate = 16000) {
    Config config{};
    config.sample_rate = sample_rate;
    config.input = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), config.input);
    // Without the rewind, read_spn would start at the end of the text just written and find no
    // lines.
    std::rewind(config.input);
    CaptureStderr();
    read_spn(&config, &spn_);
    messages_ = GetCapturedStderr();
    std::fclose(config.input);
  }

  SpnList spn_{};
  std::string messages_;
};

struct SpnLine {
  const char* text;
  int32_t sample_rate;
  int32_t samples;
  const char* messages;
};

void PrintTo(const SpnLine& line, std::ostream* out) {
  // GoogleTest finds this function by argument-dependent lookup. Cutting at the first newline
  // keeps the case on one line of its report.
  std::string text = line.text;
  *out << text.substr(0, text.find('\n')) << " at " << line.sample_rate << " Hz";
}

class SpnLineTest : public SpnReaderTest, public ::testing::WithParamInterface<SpnLine> {};

TEST_P(SpnLineTest, ReadsDurationInSamplesAndWarns) {
  read(GetParam().text, GetParam().sample_rate);
  ASSERT_EQ(spn_.n_phones, 1);
  EXPECT_EQ(spn_.durations[0], GetParam().samples);
  EXPECT_EQ(messages_, GetParam().messages);
}

// Whole samples per millisecond are multiplied by the duration and the fraction is dropped: at
// 16000 Hz, 16 * 50.9 = 814.4 gives 814. A NaN duration becomes 0, and one too large for int32_t
// becomes its maximum. The "#" row draws no warning at 1000 ms, while "a" draws one at 400.5 ms.
INSTANTIATE_TEST_SUITE_P(
    Lines, SpnLineTest,
    ::testing::Values(
        SpnLine{"a 50.9 (0,100)\n", 16000, 814, ""},
        SpnLine{"a 50.9 (0,100)\n", 22050, 1119, ""},  // 22 samples a millisecond
        SpnLine{"# 1000 (0,100)\n", 10000, 10000, ""},
        SpnLine{"a 15 (0,100)\n", 10000, 150, "Unusual duration 15mS for phoneme a\n"},
        SpnLine{"a 400.5 (0,100)\n", 10000, 4005, "Unusual duration 400mS for phoneme a\n"},
        SpnLine{"a 100\n", 10000, 1000, "No frequency specified, using default\n"},
        SpnLine{"abcd 100 (0,100)\n", 10000, 1000,
                "Phoneme name abcd longer than 3 characters on .spn line 1\n"},
        SpnLine{"a 100 (x,100)\n", 10000, 1000,
                "Malformed pitch target (x,100) on .spn line 1\n"
                "No frequency specified, using default\n"},
        SpnLine{"a nan (0,100)\n", 10000, 0, "Unusual duration 0mS for phoneme a\n"},
        SpnLine{"a 1e30 (0,100)\n", 10000, 2147483647,
                "Unusual duration 2147483647mS for phoneme a\n"}));

TEST_F(SpnReaderTest, ReadsNamesAndTargets) {
  // The h line has no target, yet no default-frequency message is expected, because other lines
  // supply targets. The last line's targets stay in input order, 90 before 50, and need no blank
  // between them.
  read("_ 100 (0,90)\nh 60\naa 120 (10,110)(90,130) (50,120)\n");
  ASSERT_EQ(spn_.n_phones, 3);
  EXPECT_STREQ(spn_.names[0], "_");
  EXPECT_STREQ(spn_.names[2], "aa");
  ASSERT_EQ(spn_.n_targets, 4);
  const int32_t phone[] = {0, 2, 2, 2}, pos[] = {0, 10, 90, 50}, value[] = {90, 110, 130, 120};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(spn_.target_phone[t], phone[t]) << t;
    EXPECT_EQ(spn_.target_pos[t], pos[t]) << t;
    EXPECT_EQ(spn_.target_value[t], value[t]) << t;
  }
  EXPECT_EQ(messages_, "");
}

TEST_F(SpnReaderTest, ALongNameIsCutToThreeCharacters) {
  read("abcdefgh 100 (0,100)\n");
  EXPECT_STREQ(spn_.names[0], "abc");
}

TEST_F(SpnReaderTest, StopsAtTheFirstEmptyLine) {
  read("a 100 (0,100)\n\nb 100 (0,100)\n");
  EXPECT_EQ(spn_.n_phones, 1);
}

// Only "\n" ends the list: a line of other blanks is a phoneme without a name
// or duration, and the lines after it are read on.
TEST_F(SpnReaderTest, ALineOfOtherBlanksIsAPhonemeLine) {
  for (const char* blanks : {"\r\n", "  \t\n", " \n"}) {
    read(std::string("a 100 (0,100)\n") + blanks + "b 100 (0,100)\n");
    ASSERT_EQ(spn_.n_phones, 3) << blanks;
    EXPECT_STREQ(spn_.names[1], "") << blanks;
    EXPECT_EQ(spn_.durations[1], 0) << blanks;
    EXPECT_STREQ(spn_.names[2], "b") << blanks;
    EXPECT_EQ(messages_, "Unusual duration 0mS for phoneme \n") << blanks;
  }
}

TEST_F(SpnReaderTest, ALongLineIsWarnedAboutAndReadWhole) {
  // The line comes to 265 characters before its newline: 5, then ten targets of 8 and twenty of 9.
  std::string line = "a 100";
  for (int t = 0; t < 30; ++t) line += " (" + std::to_string(t) + ",100)";
  read(line + "\nb 100\n");
  EXPECT_EQ(messages_, "Possibly malformed .spn input file, line 1\n");
  EXPECT_EQ(spn_.n_phones, 2);
  EXPECT_EQ(spn_.n_targets, 30);
  EXPECT_EQ(spn_.target_pos[29], 29);
}

TEST_F(SpnReaderTest, ALineOf99CharactersIsWarnedAbout) {
  for (size_t length : {98u, 99u}) {
    std::string line = "a 100 (0,100)";
    // The length counts the newline, hence the - 1: 98 in total stays quiet and 99 warns.
    line.resize(length - 1, ' ');
    read(line + "\n");
    EXPECT_EQ(messages_.empty(), length < 99) << length;
  }
}

TEST_F(SpnReaderTest, GrowsForManyPhonemesAndTargets) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += "a 100 (0," + std::to_string(i) + ") (100,1)\n";
  read(text);
  ASSERT_EQ(spn_.n_phones, 250);
  ASSERT_EQ(spn_.n_targets, 500);
  EXPECT_GT(spn_.phone_capacity, 250);
  EXPECT_GT(spn_.target_capacity, 500);
  // Phoneme i owns targets 2 * i and 2 * i + 1, so index 498 holds the value 249 written for the
  // last phoneme.
  EXPECT_EQ(spn_.target_value[2 * 249], 249);
  EXPECT_EQ(spn_.target_phone[2 * 249 + 1], 249);
}

}  // namespace

}  // namespace tarvox
