/*
 * Tests where running text is cut into sentences and how blanks are set around punctuation. cut
 * feeds a string through a stream to cut_sentences, whose callback copies each sentence into a
 * shared list that is emptied before every run. The expected strings keep each blank, as its place
 * is part of the result.
 */
#include "phonetizer/sentence_cutter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tarvox {

namespace {

// Global because the callback receives nothing but the Config.
std::vector<std::string> sentences;

void record(Config* config) { sentences.push_back(config->text.chars); }

std::vector<std::string> cut(const std::string& input) {
  Config config;
  config_init(&config);
  config.input = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  // fmemopen may refuse a size of zero, so empty input is read from an empty temporary file.
  if (input.empty()) config.input = std::tmpfile();
  sentences.clear();
  cut_sentences(&config, record);
  std::fclose(config.input);
  // The stream is already closed here, so config_free must not find it.
  config.input = nullptr;
  config_free(&config);
  return sentences;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> sentences;
};

// Prints the name alone, as some inputs are over a thousand characters long.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SentenceCutting : public ::testing::TestWithParam<Case> {};

TEST_P(SentenceCutting, CutsAsReadersExpect) { EXPECT_EQ(cut(GetParam().input), GetParam().sentences); }

// In "End.\n\n\n" the stop ends the first sentence, the rest of its line leaves " ", the second
// empty line gives "", and the end of input gives the last "". In the final row the stop is byte
// 1023, the last of a piece, so it ends nothing although a blank follows.
INSTANTIATE_TEST_SUITE_P(
    Texts, SentenceCutting,
    ::testing::Values(
        Case{"FinalStopWithoutNewline", "Hello world.", {"Hello world . "}},
        Case{"TwoSentences", "Hello. World.\n", {"Hello . ", " World . ", " "}},
        Case{"DecimalPointDoesNotEnd", "3.5", {"3 . 5"}},
        Case{"PunctuationSetApart", "a,b;c", {"a , b ; c"}},
        Case{"BracketsAndColon", "(x):[y]{z}", {" ( x )  :  [ y ]  { z } "}},
        Case{"TabAndNewlineBecomeSpacesCarriageReturnStays", "a\tb\r\nc", {"a b\r c"}},
        Case{"EmptyLineEndsSentence", "one\n\ntwo\n", {"one ", "two "}},
        Case{"TwoEmptyLinesAfterAStop", "End.\n\n\n", {"End . ", " ", "", ""}},
        Case{"EmptyInput", "", {""}},
        Case{"QuestionAndExclamation", "Why? Now!\tGo", {"Why ? ", " Now ! ", " Go"}},
        Case{"StopEndingAPieceDoesNotEnd", std::string(1022, 'a') + ". b",
             {std::string(1022, 'a') + " .  b"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SentenceCutting, LongLineIsReadInPiecesAndItsNewlineIsNotAnEmptyLine) {
  std::vector<std::string> got = cut(std::string(1500, 'x') + "\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::string(1500, 'x') + " ");
  // 1023 bytes fill a piece exactly, so the newline arrives alone in the next one and must still
  // count as the end of a long line.
  got = cut(std::string(1023, 'y') + "\nz");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::string(1023, 'y') + " z");
}

TEST(SentenceCutting, NulBytesDoNotCutAPieceShort) {
  // The length is given because a plain literal would end at the zero byte.
  std::string input("a\0b. c", 6);
  std::vector<std::string> got = cut(input);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], " c");
}

// Memory grows with the sentence, so one longer than 64 KiB ends at its next
// blank, told once; a sentence of that length or of blanks alone stays whole.
TEST(SentenceCutting, ASentenceLongerThan64KiBIsCutAtItsNextBlankWithOneNotice) {
  const size_t longest = 64 * 1024;
  std::string word = "abcdefg ";
  std::string text;
  while (text.size() < 2 * longest + 100) text += word;
  ::testing::internal::CaptureStderr();
  std::vector<std::string> got = cut(text);
  std::string notice = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(notice, "Tarvox: a sentence longer than 65536 bytes is cut at a blank\n");
  ASSERT_EQ(got.size(), 3u);
  // Words are 8 bytes long and cuts fall on blanks, so both pieces are 65544 bytes, the first
  // multiple of 8 above 65536.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_GT(got[i].size(), longest);
    EXPECT_LE(got[i].size(), longest + word.size());
    EXPECT_EQ(got[i].back(), ' ');
  }
  EXPECT_EQ(got[0] + got[1] + got[2], text);

  // With its closing blank this is exactly 65536 bytes, the longest sentence that is not cut.
  std::string whole(longest - 1, 'a');
  EXPECT_EQ(cut(whole + " "), std::vector<std::string>{whole + " "});
  std::string blanks(3 * longest, ' ');
  EXPECT_EQ(cut(blanks), std::vector<std::string>{blanks});
}

}  // namespace

}  // namespace tarvox
