/*
 * Checks the readers of an ini-style profile against one small text, which the fixture writes to a
 * temporary file before a suite runs and removes after it. Text and integer lookups are tables of
 * cases read from that file, while line lookups and a path that does not exist have tests of their
 * own. The decimal conversion takes its text directly and needs no file.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>

namespace {

using platform::decimal_from_text;
using platform::profile_int;
using platform::profile_line;
using platform::profile_string;

// The order of the lines counts: the line test numbers them from 1, with Path at 4, MIN at 9 and
// Later at 17, so a line put in above them shifts those numbers.
const char* const kProfile =
    "Orphan=before any section\n"
    "; a comment\n"
    "[General]\n"
    "  Path = /usr/share/voices  \r\n"
    "Empty=\n"
    "Quoted=\"spaced value \"\n"
    "no equals sign here\n"
    "[ pitch ]\n"
    "MIN=0.5\n"
    "[VOICE]\n"
    "Min= 12abc\n"
    "Max=-5\n"
    "Big=99999999999\n"
    "Hex=0x10\n"
    "Word=many\n"
    "[General]\n"
    "Later=second section\n"
    "Path=not the first\n";

class ProfileFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_ = ::testing::TempDir() + "sayrel-profile-" + std::to_string(getpid()) + ".ini";
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed before a
    // test reads it.
    std::ofstream(file_) << kProfile;
  }
  static void TearDownTestSuite() { std::remove(file_.c_str()); }
  static std::string file_;
};

std::string ProfileFile::file_;

struct TextCase {
  const char* section;
  const char* key;
  const char* fallback;
  // Counts the terminating null too: 5 leaves room for the four characters of "/usr", and 1 for
  // none.
  size_t buffer_chars;
  const char* expected;
};

class ProfileText : public ProfileFile, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ProfileText, ReadsAsWindowsDoes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(profile_string(file_, c.section, c.key, c.fallback, c.buffer_chars), c.expected);
}

// Later stands only in the second [General], so a repeated section must be searched too, yet Path
// comes from the first. The limit cuts a fallback as well: "abcdef" with 4 gives "abc".
INSTANTIATE_TEST_SUITE_P(
    Entries, ProfileText,
    ::testing::Values(TextCase{"General", "Path", "-", 260, "/usr/share/voices"},
                      TextCase{"GENERAL", "path", "-", 260, "/usr/share/voices"},
                      TextCase{"general", "PATH", "-", 5, "/usr"},
                      TextCase{"PITCH", "Min", "-", 19, "0.5"},
                      TextCase{"General", "Empty", "-", 260, ""},
                      TextCase{"General", "Quoted", "-", 260, "spaced value "},
                      TextCase{"General", "Later", "-", 260, "second section"},
                      TextCase{"General", "Missing", "0.2", 19, "0.2"},
                      TextCase{"Nowhere", "Path", "", 260, ""},
                      TextCase{"", "Orphan", "none", 260, "none"},
                      TextCase{"Nowhere", "Path", "abcdef", 4, "abc"},
                      TextCase{"General", "Path", "-", 1, ""}));

struct IntegerCase {
  const char* key;
  int32_t expected;
};

class ProfileInteger : public ProfileFile, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(ProfileInteger, ReadsAsCDoes) {
  EXPECT_EQ(profile_int(file_, "voice", GetParam().key, 777), GetParam().expected);
}

// Reading stops at the first character that is no decimal digit, so "12abc" gives 12 and "0x10"
// gives 0; 99999999999 is held at the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Entries, ProfileInteger,
    ::testing::Values(IntegerCase{"Min", 12}, IntegerCase{"Max", -5},
                      IntegerCase{"Big", std::numeric_limits<int32_t>::max()},
                      IntegerCase{"Hex", 0}, IntegerCase{"Word", 0}, IntegerCase{"Missing", 777}));

TEST_F(ProfileFile, EmptyIntegerEntryGivesTheFallback) {
  EXPECT_EQ(profile_int(file_, "General", "Empty", 8000), 8000);
}

// The first matching entry's line, after blank keys, comments and sections read twice.
TEST_F(ProfileFile, EntriesAreFoundAtTheirLines) {
  EXPECT_EQ(profile_line(file_, "general", "path"), 4);
  EXPECT_EQ(profile_line(file_, "General", "Later"), 17);
  EXPECT_EQ(profile_line(file_, "Pitch", "Min"), 9);
  EXPECT_EQ(profile_line(file_, "General", "Orphan"), 0);
  EXPECT_EQ(profile_line(file_, "Database", "Default"), 0);
}

TEST(ProfileFileMissing, EveryEntryHasItsFallback) {
  EXPECT_EQ(profile_string("/nonexistent/mbroli.ini", "PITCH", "Max", "8", 19), "8");
  EXPECT_EQ(profile_int("/nonexistent/mbroli.ini", "VOICE", "Max", 32000), 32000);
}

struct DecimalCase {
  const char* text;
  double expected;
};

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, ConvertsAsCDoes) {
  EXPECT_DOUBLE_EQ(decimal_from_text(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalText,
                         ::testing::Values(DecimalCase{"0.2", 0.2}, DecimalCase{"8", 8},
                                           DecimalCase{" 1.5x", 1.5}, DecimalCase{"1e1", 10},
                                           DecimalCase{"-0.25", -0.25}, DecimalCase{"abc", 0},
                                           DecimalCase{"", 0}, DecimalCase{"0,5", 0}));

}  // namespace
