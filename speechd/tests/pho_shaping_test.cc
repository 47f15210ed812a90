#include "speechd/pho_shaping.h"

#include <gtest/gtest.h>

namespace sayrel::speechd {

namespace {

const char* const kPho =
    "_\t50\t0 100\n"
    "h\t56\n"
    "@U\t174\t50 400\n"
    "_\t1200\t99 200\n"
    "#\n"
    "; a comment\n"
    "a\t80\t0 200\n"
    "_\t100\n"
    "#\n";

TEST(PhoShaping, CutsTheLongPauseThatEndsASentence) {
  // The 1200 ms pause before # becomes 250; the last one, at 100, is short enough to stay.
  EXPECT_EQ(shape_pho(kPho, 1),
            "_\t50\t0 100\nh\t56\n@U\t174\t50 400\n_\t250\t99 200\n#\n; a comment\n"
            "a\t80\t0 200\n_\t100\n#\n");
}

// A break after the text: its last pause is the break, neither cut nor added to.
TEST(PhoShaping, TheClosingPauseIsTheBreakThatFollows) {
  EXPECT_EQ(shape_pho(kPho, 1, 2000),
            "_\t50\t0 100\nh\t56\n@U\t174\t50 400\n_\t250\t99 200\n#\n; a comment\n"
            "a\t80\t0 200\n_\t2000\n#\n");
  EXPECT_EQ(shape_pho("a\t80\n#\n", 1, 2000), "a\t80\n#\n_\t2000\n") << "no pause to stretch";
}

TEST(PhoShaping, ScalesThePitchRangeAroundItsMiddle) {
  // The middle of 100, 400, 200 and 200 Hz in the log domain is 200 Hz.
  EXPECT_EQ(shape_pho(kPho, 0),
            "_\t50\t0 200\nh\t56\n@U\t174\t50 200\n_\t250\t99 200\n#\n; a comment\n"
            "a\t80\t0 200\n_\t100\n#\n");
  // At 0.5, 100 Hz becomes 200 * sqrt(100 / 200) = 141 and 400 Hz becomes 200 * sqrt(400 / 200) =
  // 283.
  EXPECT_EQ(shape_pho(kPho, 0.5),
            "_\t50\t0 141\nh\t56\n@U\t174\t50 283\n_\t250\t99 200\n#\n; a comment\n"
            "a\t80\t0 200\n_\t100\n#\n");
}

// "h @U" emphasised: the accent on "@U" (400 Hz, above the middle of 200) goes half as far
// again above it; the pause and the lines after stay.
TEST(PhoShaping, EmphasisRaisesTheAccentAndLengthensTheWord) {
  EXPECT_EQ(shape_pho(kPho, 1, -1, {{2, 4}}),
            "_\t50\t0 100\nh\t64\n@U\t200\t50 566\n_\t250\t99 200\n#\n; a comment\n"
            "a\t80\t0 200\n_\t100\n#\n");
}

// "a" has no accent: it gets the text's highest pitch in its first 30 %, raised.
TEST(PhoShaping, EmphasisGivesAnUnaccentedWordAnAccent) {
  EXPECT_EQ(shape_pho(kPho, 1, -1, {{7}}),
            "_\t50\t0 100\nh\t56\n@U\t174\t50 400\n_\t250\t99 200\n#\n; a comment\n"
            "a\t92\t0 200\t30 566\n_\t100\n#\n");
  EXPECT_EQ(shape_pho("a\t80\t0 200\n_\t100\n#\n", 1, -1, {{1}}), "a\t92\t0 200\n_\t100\n#\n")
      << "no accent in the text to copy: only lengthened";
}

TEST(PhoShaping, LeavesLinesItCannotReadToThePlayer) {
  EXPECT_EQ(shape_pho("x\tlong\n_\t2000\t0\n#\n", 2), "x\tlong\n_\t2000\t0\n#\n");
  EXPECT_EQ(shape_pho("a\t80x\t0 200\nb\t80\t0 2OO\n", 2), "a\t80x\t0 200\nb\t80\t0 2OO\n");
}

// Fields between any blanks, a line ending in CR, the last line without a line end.
TEST(PhoShaping, ReadsTheFieldsOfALineBetweenAnyBlanks) {
  EXPECT_EQ(shape_pho("a  80 \t0 200\r\n_\t1200\n#", 1), "a\t80\t0 200\n_\t250\n#\n");
}

}  // namespace

}  // namespace sayrel::speechd
