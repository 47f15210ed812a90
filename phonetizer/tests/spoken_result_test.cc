/*
 * Checks that say turns a run of symbols into phonemes, each followed by a space, and appends them
 * to the caller's string. The table rows cover plain translation; the two tests after them cover
 * output that already holds text and bytes that match no symbol.
 */
#include "phonetizer/spoken_result.h"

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
  say(GetParam().symbols, &out);
  EXPECT_EQ(out, GetParam().phonemes);
}

// "DHAX" is cut into DH and AX, giving "dh a ", and a blank becomes "| ", so two blanks give two
// bars.
INSTANTIATE_TEST_SUITE_P(Symbols, TranslationTest,
                         ::testing::Values(Translation{"DHAX", "dh a "},
                                           Translation{"dAAlER ", "d ar l er | "},
                                           Translation{"WHAAt", "w ar t "},
                                           Translation{"  ", "| | "}, Translation{"", ""},
                                           Translation{"IAEAUA", "eer air oor "},
                                           Translation{"JHNGZH", "j ng zh "}));

TEST(SpokenResult, AppendsToWhatWasSaid) {
  std::string spoken = "k ";
  say("HHEH", &spoken);
  say("lOW ", &spoken);
  EXPECT_EQ(spoken, "k h e l oa | ");
}

TEST(SpokenResult, SkipsBytesNoSymbolStartsAndEnds) {
  std::string out;
  say("Xp?", &out);
  EXPECT_EQ(out, "p ");
}

}  // namespace

}  // namespace tarvox
