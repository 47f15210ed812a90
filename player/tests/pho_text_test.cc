#include "player/pho_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sayrel::player {

namespace {

using ::testing::HasSubstr;

TEST(PhoText, ReadsPhonemesTargetsAndSentences) {
  const char* text =
      "; greeting\n"
      "_\t50\t0 125\n"
      "h 56\n"
      "l\t65\t0 100\t30 130\r\n"
      "\n"
      "#\n"
      "#\n"
      "@U 17.5 99 80\n";
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text(text, sentences, error)) << error;
  // The second of two "#" lines adds no empty sentence, and the last sentence counts without a
  // closing "#".
  ASSERT_EQ(sentences.size(), 2u);
  ASSERT_EQ(sentences[0].size(), 3u);
  EXPECT_EQ(sentences[0][0].name, "_");
  EXPECT_EQ(sentences[0][0].milliseconds, 50);
  EXPECT_EQ(sentences[0][1].targets.size(), 0u);
  const PhoPhoneme& l = sentences[0][2];
  EXPECT_EQ(l.line, 4);
  ASSERT_EQ(l.targets.size(), 2u);
  EXPECT_EQ(l.targets[1].percent, 30);
  EXPECT_EQ(l.targets[1].hz, 130);
  ASSERT_EQ(sentences[1].size(), 1u);
  EXPECT_EQ(sentences[1][0].milliseconds, 17.5);
}

// Text with nothing to say is no error, unlike a null pointer.
TEST(PhoText, EmptyTextHasNoSentences) {
  std::vector<PhoSentence> sentences;
  std::string error;
  EXPECT_TRUE(read_pho_text("#\n\n#\n", sentences, error));
  EXPECT_TRUE(sentences.empty());
}

struct Malformed {
  const char* text;
  const char* message;
};

class PhoTextRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(PhoTextRefuses, NamesTheLineAndTheFault) {
  std::vector<PhoSentence> sentences;
  std::string error;
  EXPECT_FALSE(read_pho_text(GetParam().text, sentences, error));
  EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// Numbers must be read to their end, so "50ms" and "1x0" fail. A nan is neither below 0 nor above
// 60000, so a check for those two cases alone would let it through. In the last text the odd bytes
// pass as a name; 0 and 100 make a target, and the 7 is left without a pitch.
INSTANTIATE_TEST_SUITE_P(
    Faults, PhoTextRefuses,
    ::testing::Values(Malformed{"a 50\nb\n", "line 2: \"b\" has no duration"},
                      Malformed{"a fifty\n", "cannot read the duration \"fifty\""},
                      Malformed{"a 50ms\n", "cannot read the duration"},
                      Malformed{"a 50 10\n", "lacks its pitch"},
                      Malformed{"a 50 10 1x0\n", "cannot read the pitch target"},
                      Malformed{"a -1\n", "outside 0 to 60000"},
                      Malformed{"a 1e12\n", "outside 0 to 60000"},
                      Malformed{"a nan\n", "outside 0 to 60000"},
                      Malformed{"a 50 101 100\n", "position 101 % is outside 0 to 100"},
                      Malformed{"a 50 50 -100\n", "pitch -100 Hz is not a positive number"},
                      Malformed{"a 50 50 0\n", "is not a positive number"},
                      Malformed{"a 50 50 inf\n", "is not a positive number"},
                      Malformed{"\x01\x02\xff 50 0 100 7\n", "lacks its pitch"}));

TEST(PhoText, NoTextIsRefused) {
  std::vector<PhoSentence> sentences;
  std::string error;
  EXPECT_FALSE(read_pho_text(nullptr, sentences, error));
  EXPECT_EQ(error, "no text to play");
}

}  // namespace

}  // namespace sayrel::player
