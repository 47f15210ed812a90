#include "phonetizer/spoken_result_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvox {

namespace {

struct Translation {
  const char* symbols;
  const char* phonemes;
};

void PrintTo(const Translation& t, std::ostream* os) { *os << '"' << t.symbols << '"'; }

class TranslationTest : public ::testing::TestWithParam<Translation> {};

TEST_P(TranslationTest, TranslatesSymbolBySymbol) {
  std::string out;
  to_internal_phonemes(GetParam().symbols, &out);
  EXPECT_EQ(out, GetParam().phonemes);
}

INSTANTIATE_TEST_SUITE_P(Symbols, TranslationTest,
                         ::testing::Values(Translation{"DHAX", "dh a "},
                                           Translation{"dAAlER ", "d ar l er | "},
                                           Translation{"WHAAt", "w ar t "},
                                           Translation{"  ", "| | "}, Translation{"", ""},
                                           Translation{"IAEAUA", "eer air oor "},
                                           Translation{"JHNGZH", "j ng zh "}));

TEST(SpokenResult, AppendsUntilCleared) {
  clear_spoken_result();
  say("HHEH");
  say("lOW ");
  EXPECT_STREQ(spoken_result(), "h e l oa | ");
  clear_spoken_result();
  EXPECT_STREQ(spoken_result(), "");
}

TEST(SpokenResult, KeepsALongRunWhole) {
  clear_spoken_result();
  for (int i = 0; i < 1000; ++i) say("AE ");
  EXPECT_EQ(std::string(spoken_result()).size(), 1000u * std::string("aa | ").size());
}

TEST(SpokenResult, SkipsBytesNoSymbolStartsAndEnds) {
  std::string out;
  to_internal_phonemes("Xp?", &out);
  EXPECT_EQ(out, "p ");
}

}  // namespace

}  // namespace tarvox
