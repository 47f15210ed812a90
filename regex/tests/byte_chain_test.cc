#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regex/regex.h"

namespace tarvox {

namespace {

struct ChainCase {
  const char* pattern;
  int width;  // -1: not a chain
};

class ByteChainTest : public ::testing::TestWithParam<ChainCase> {};

// What the chain says of a whole subject, as regex.h states it.
bool chain_matches(const RegexByteChain& chain, const std::string& subject) {
  size_t width = chain.width;
  // The length test must come first, since the subtraction below would wrap around for a subject
  // shorter than the chain.
  if (subject.size() < width || (chain.at_start && chain.at_end && subject.size() != width))
    return false;
  // A chain held only by "$" is tested on the last bytes: width 2 on a subject of 5 starts at
  // offset 3.
  return chain.fits(subject.c_str() + (chain.at_start ? 0 : subject.size() - width));
}

// Every subject, from the table's kinds of phoneme text to odd bytes, gets the
// matcher's answer from the sets.
TEST_P(ByteChainTest, SetsGiveTheMatchersAnswer) {
  Regex* regex = regex_compile(GetParam().pattern);
  ASSERT_NE(regex, nullptr);
  RegexByteChain chain;
  bool is_chain = regex_byte_chain(regex, &chain);
  ASSERT_EQ(is_chain ? chain.width : -1, GetParam().width) << GetParam().pattern;
  if (is_chain) {
    // The newline and the bytes above 127 are there for "." and negated sets, which take both.
    for (const char* subject :
         {"", " ", "s", "s ", " l", " l a", " r *", " x a", " - a", " # w", "## s t ", "ab",
          "abc", "a.c", "a\nc", " |", " + ee", "\x80\xff", "t", " k a", "ss  ", "s t r"}) {
      RegexMatch match;
      EXPECT_EQ(chain_matches(chain, subject), regex_search(regex, subject, &match) == 1)
          << GetParam().pattern << " on '" << subject << "'";
    }
  }
  regex_free(regex);
}

// Eight literal bytes just fit kLongest and nine do not, while a lone "^" or "$" is a chain of
// width 0.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ByteChainTest,
    ::testing::Values(ChainCase{"^ [lwry]", 2}, ChainCase{"^ [lwry] [*~aeiou]", 4},
                      ChainCase{"^ [-\\.+|#] [*~aeiouwy]", 4}, ChainCase{"s $", 2},
                      ChainCase{"[kpst] $", 2}, ChainCase{" $", 1}, ChainCase{"^ab$", 2},
                      ChainCase{"^a.c", 3}, ChainCase{"^[^a ]", 1}, ChainCase{"^", 0},
                      ChainCase{"$", 0}, ChainCase{"^\\.", 1}, ChainCase{"^abcdefgh", 8},
                      ChainCase{"^abcdefghi", -1}, ChainCase{"ab", -1}, ChainCase{"", -1},
                      ChainCase{"^ (##|L)", -1}, ChainCase{"^( [-+])? [^*]", -1},
                      ChainCase{"^a*", -1}, ChainCase{"^a|b", -1}, ChainCase{"^a\\>", -1},
                      ChainCase{"a^b", -1}, ChainCase{"a$b", -1}));

struct ChainsCase {
  const char* pattern;
  int count;  // -1: not spelled out
};

class ByteChainsTest : public ::testing::TestWithParam<ChainsCase> {};

// Every way through the alternatives gives, together, the matcher's answer.
TEST_P(ByteChainsTest, SpelledOutWaysGiveTheMatchersAnswer) {
  Regex* regex = regex_compile(GetParam().pattern);
  ASSERT_NE(regex, nullptr);
  RegexByteChains chains;
  bool spelled = regex_byte_chains(regex, &chains);
  ASSERT_EQ(spelled ? chains.count : -1, GetParam().count) << GetParam().pattern;
  if (spelled) {
    for (const char* subject :
         {"", " ", " ##", " #", " L", " M x", " N", " O", " - b", " - a", " b", " a", "-b",
          "- b", " + *", " |", " #  z", "ab", "abc", "ac", "a", "xab", " x", "\x80\xff"}) {
      RegexMatch match;
      EXPECT_EQ(chains.fit(subject), regex_search(regex, subject, &match) == 1)
          << GetParam().pattern << " on '" << subject << "'";
    }
  }
  regex_free(regex);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ByteChainsTest,
    ::testing::Values(ChainsCase{"^ [lwry]", 1}, ChainsCase{"^ (##|L|M|N)", 4},
                      ChainsCase{"^( [-\\.+|#])? [^*~aeiou]", 2},
                      ChainsCase{"^([-\\.+|#] )?[^*~aeiou]", 2}, ChainsCase{"^a(b|c)?", 3},
                      ChainsCase{"^(a|b)(c|d)", 4}, ChainsCase{"^", 1},
                      ChainsCase{"^(a|b|c)(d|e|f)", -1}, ChainsCase{"^a*", -1},
                      ChainsCase{"^(ab)*", -1}, ChainsCase{"^(ab)+", -1}, ChainsCase{"^a$", -1},
                      ChainsCase{"^a\\>", -1}, ChainsCase{"^a|b", -1}, ChainsCase{"ab", -1},
                      ChainsCase{"^abcdefghi", -1}));

TEST(ByteChain, NoProgramIsNoChain) {
  RegexByteChain chain;
  EXPECT_FALSE(regex_byte_chain(nullptr, &chain));
  RegexByteChains chains;
  EXPECT_FALSE(regex_byte_chains(nullptr, &chains));
}

}  // namespace

}  // namespace tarvox
