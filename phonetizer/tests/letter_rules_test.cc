/*
 * Tests the rules that turn upper-case text into phonemes, from whole words down to single pattern
 * elements. A chunk is text with a blank at both ends; find_letter_rule applies one rule at a
 * position and returns the next position, and apply_letter_rules does this for the whole chunk.
 * Expected values are mostly written as rule symbols and sent through say(), so they compare with
 * the spoken form. Further tests check the shape of the rule tables, that reading stays between
 * the start of a chunk and its terminator, and that bad patterns are reported.
 */
#include "phonetizer/letter_rules_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "phonetizer/spoken_result.h"

namespace tarvox {

namespace {

// List 0 serves whatever is not an upper-case letter, such as blanks and apostrophes; A to Z use
// lists 1 to 26, so 'C' gives 3.
const LetterRule* list_for(char c) {
  return letter_rule_lists[c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0];
}

std::string translated(const char* symbols) {
  std::string phonemes;
  say(symbols, &phonemes);
  return phonemes;
}

std::string spoken_for(const char* chunk) {
  std::string spoken;
  apply_letter_rules(chunk, &spoken);
  return spoken;
}

// What each applied rule speaks, one entry per rule, in order.
std::vector<std::string> spoken_rule_by_rule(const char* chunk) {
  std::vector<std::string> steps;
  // Position 0 holds the leading blank, which gives context but is not spoken itself. The chunk
  // needs at least that one character, since an empty one would be read past its terminator here.
  for (int position = 1; chunk[position] != '\0';) {
    std::string spoken;
    position = find_letter_rule(chunk, position, list_for(chunk[position]), &spoken);
    // A rule that speaks nothing still adds an empty entry, so silent letters show up in the
    // comparison.
    steps.push_back(spoken);
  }
  return steps;
}

struct WordCase {
  const char* chunk;
  // "" stands for a rule that matched but is silent, and the closing " " for the blank at the end
  // of the chunk.
  std::vector<const char*> symbols;  // the output of each applied rule
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << '"' << c.chunk << '"'; }

class WordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordTest, AppliesTheExpectedRulesInOrder) {
  std::vector<std::string> expected;
  std::string whole;
  for (const char* symbols : GetParam().symbols) {
    expected.push_back(translated(symbols));
    whole += expected.back();
  }
  // The first check catches letters split differently between rules even when the joined sound is
  // the same. The second shows that apply_letter_rules gives the same result as the steps taken
  // one by one.
  EXPECT_EQ(spoken_rule_by_rule(GetParam().chunk), expected);
  EXPECT_EQ(spoken_for(GetParam().chunk), whole);
}

// The number of symbols shows how much a rule takes: "THE" goes in one rule, while the six letters
// of "KNIGHT" take four, the first of them silent.
INSTANTIATE_TEST_SUITE_P(
    Words, WordTest,
    ::testing::Values(WordCase{" CAT ", {"k", "AE", "t", " "}}, WordCase{" THE ", {"DHAX", " "}},
                      WordCase{" HELLO ", {"HH", "EH", "l", "", "OW", " "}},
                      WordCase{" KNIGHT ", {"", "n", "AY", "t", " "}},
                      WordCase{" PEOPLE ", {"pIYp", "AXl", "", " "}},
                      WordCase{" PHONE ", {"f", "OW", "n", "", " "}},
                      WordCase{" LIVED ", {"l", "AY", "v", "", "d", " "}},
                      WordCase{" NICELY ", {"n", "AY", "s", "lIY", " "}},
                      WordCase{" CAN'T ", {"k", "AE", "n", "", "t", " "}},
                      WordCase{" DOG'S ", {"d", "AA", "g", "z", " "}},
                      WordCase{" HOUR ", {"AWER", " "}},
                      // "THE" inside a longer word is not the word "the".
                      WordCase{" THEN ", {"DHEHn", " "}}, WordCase{" OTHER ", {"AHDHER", " "}},
                      // "%" takes "ING" after a consonant.
                      WordCase{" BAKING ", {"b", "EY", "k", "IH", "NG", " "}}));

// WordTest sends both sides through say(), so a change there would cancel out. These literal
// strings pin the final form, with "| " for the blank that ends a word.
TEST(Words, ComeOutAsInternalPhonemes) {
  EXPECT_EQ(spoken_for(" CAT "), "k aa t | ");
  EXPECT_EQ(spoken_for(" THE "), "dh a | ");
  EXPECT_EQ(spoken_for(" HELLO "), "h e l oa | ");
  EXPECT_EQ(spoken_for(" KNIGHT "), "n ie t | ");
  EXPECT_EQ(spoken_for(" PEOPLE "), "p ee p a l | ");
}

using ContextMatcher = bool (*)(const char* pattern, const char* chunk, int index);

// `index` is the first character of the chunk compared with the pattern. A left pattern is written
// in reading order but used from its end: "CA" at 2 of " CAT " compares A with position 2, then C
// with position 1.
struct ContextCase {
  ContextMatcher matches;
  const char* pattern;
  const char* chunk;
  int index;
  bool fits;
};

constexpr ContextMatcher kLeft = left_context_matches;
constexpr ContextMatcher kRight = right_context_matches;

void PrintTo(const ContextCase& c, std::ostream* os) {
  *os << (c.matches == kLeft ? "left " : "right ") << '"' << c.pattern << "\" at " << c.index
      << " of \"" << c.chunk << '"';
}

class ContextTest : public ::testing::TestWithParam<ContextCase> {};

// Left contexts are read leftwards from the index, right ones rightwards.
TEST_P(ContextTest, FitsFromTheIndex) {
  const ContextCase& c = GetParam();
  EXPECT_EQ(c.matches(c.pattern, c.chunk, c.index), c.fits);
}

// Elements take as much as they can and give nothing back. In " BEAT " at 3, "#" takes A and E, so
// "B#" fits but "E#" finds no E left. In " STRAT " at 3, ":" takes R, T and S and leaves the blank
// for the " " in front.
INSTANTIATE_TEST_SUITE_P(
    LeftElements, ContextTest,
    ::testing::Values(
        ContextCase{kLeft, "", " CAT ", 0, true}, ContextCase{kLeft, "C", " CAT ", 1, true},
        ContextCase{kLeft, "A", " CAT ", 1, false}, ContextCase{kLeft, "CA", " CAT ", 2, true},
        ContextCase{kLeft, " ", " CAT ", 0, true}, ContextCase{kLeft, "'", " DON'T ", 4, true},
        // "#": one or more vowel letters, all of them taken.
        ContextCase{kLeft, "#", " BEAT ", 3, true}, ContextCase{kLeft, "^#", " BEAT ", 3, true},
        ContextCase{kLeft, "B#", " BEAT ", 3, true}, ContextCase{kLeft, "E#", " BEAT ", 3, false},
        ContextCase{kLeft, "#", " BT ", 2, false}, ContextCase{kLeft, "#", " BY ", 2, false},
        // ":": zero or more consonant letters.
        ContextCase{kLeft, " :", " AT ", 0, true}, ContextCase{kLeft, " :", " STRAT ", 3, true},
        ContextCase{kLeft, "#:", " ASTR ", 4, true}, ContextCase{kLeft, "#:", " STR ", 3, false},
        // "^": exactly one consonant letter; Y is one.
        ContextCase{kLeft, "^", " CAT ", 1, true}, ContextCase{kLeft, "^", " CAT ", 2, false},
        ContextCase{kLeft, " ^", " SCAT ", 2, false}, ContextCase{kLeft, "^", " Y ", 1, true},
        ContextCase{kLeft, "^", " CAT ", 0, false},
        // ".": one voiced consonant.
        ContextCase{kLeft, ".", " DOG ", 3, true}, ContextCase{kLeft, ".", " CAT ", 3, false},
        ContextCase{kLeft, ".", " CAT ", 2, false},
        // "+": one of E, I, Y.
        ContextCase{kLeft, "+", " BIT ", 2, true}, ContextCase{kLeft, "+", " BY ", 2, true},
        ContextCase{kLeft, "+", " BE ", 2, true}, ContextCase{kLeft, "+", " BAT ", 2, false},
        // Lower-case text is no letter of a chunk.
        ContextCase{kLeft, "#", " a ", 1, false}));

// The same elements read the other way: at 2 of " XEAN ", "#" takes E and A and N is left for the
// rest of the pattern. ":" may take nothing, so ":#" also fits the A of " XA ".
INSTANTIATE_TEST_SUITE_P(
    RightElements, ContextTest,
    ::testing::Values(
        ContextCase{kRight, "", " CAT ", 4, true}, ContextCase{kRight, "T ", " CAT ", 3, true},
        ContextCase{kRight, "T", " CAT ", 2, false}, ContextCase{kRight, "'S", " DOG'S ", 4, true},
        ContextCase{kRight, "#N", " XEAN ", 2, true}, ContextCase{kRight, "#", " XN ", 2, false},
        ContextCase{kRight, ":#", " XSTA ", 2, true}, ContextCase{kRight, ":#", " XA ", 2, true},
        ContextCase{kRight, "^^", " XST ", 2, true}, ContextCase{kRight, "^^", " XSA ", 2, false},
        ContextCase{kRight, ".", " XV ", 2, true}, ContextCase{kRight, ".", " XF ", 2, false},
        ContextCase{kRight, "+", " XY ", 2, true}, ContextCase{kRight, "+", " XO ", 2, false}));

// "%" stands for one of the endings ELY, ER, ES, ED, ING or a plain E. The "% " cases show how
// much was taken, because the blank must come directly after it. "%T" fits " XET " since ET is no
// ending and only the E goes.
INSTANTIATE_TEST_SUITE_P(
    Suffixes, ContextTest,
    ::testing::Values(
        ContextCase{kRight, "% ", " XELY ", 2, true},
        // "ELY" is taken whole: nothing is given back.
        ContextCase{kRight, "%LY", " XELY ", 2, false},
        // Before L without Y only the E is taken.
        ContextCase{kRight, "%L", " XELS ", 2, true}, ContextCase{kRight, "% ", " XELS ", 2, false},
        ContextCase{kRight, "% ", " XER ", 2, true}, ContextCase{kRight, "% ", " XES ", 2, true},
        ContextCase{kRight, "% ", " XED ", 2, true}, ContextCase{kRight, "%S", " XES ", 2, false},
        ContextCase{kRight, "% ", " XE ", 2, true}, ContextCase{kRight, "%T", " XET ", 2, true},
        ContextCase{kRight, "% ", " XING ", 2, true}, ContextCase{kRight, "%", " XIN ", 2, false},
        ContextCase{kRight, "%", " XIT ", 2, false}, ContextCase{kRight, "%", " XA ", 2, false},
        ContextCase{kRight, "%", " X ", 2, false}));

TEST(LetterClasses, SplitTheUpperCaseLetters) {
  // Covers each byte value; where char is signed, the upper half reaches the functions as negative
  // numbers.
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    // strchr also finds the terminator of its string, so byte 0 has to be excluded by hand.
    const bool vowel = std::strchr("AEIOU", c) && c != 0;
    const bool upper = c >= 'A' && c <= 'Z';
    EXPECT_EQ(is_vowel_letter(byte), vowel) << c;
    EXPECT_EQ(is_consonant_letter(byte), upper && !vowel) << c;
  }
}

// A list ends at the entry whose `match` is null, which is not counted.
int count_rules(const LetterRule* list) {
  int count = 0;
  while (list[count].match) ++count;
  return count;
}

TEST(RuleLists, HoldTheirNumberOfRules) {
  // Indexed like letter_rule_lists: entry 0 is the list for other characters, entry 1 is A with 33
  // rules, entry 26 is Z with 1. A rule added or removed changes both its entry and the total
  // below.
  const int expected[kLetterRuleListCount] = {10, 33, 6, 11, 10, 52, 2,  10, 6, 28, 1, 2,  5, 2,
                                              8,  48, 5, 3,  2,  23, 26, 35, 2, 12, 1, 11, 1};
  int total = 0;
  for (int list = 0; list < kLetterRuleListCount; ++list) {
    EXPECT_EQ(count_rules(letter_rule_lists[list]), expected[list]) << "list " << list;
    total += count_rules(letter_rule_lists[list]);
  }
  EXPECT_EQ(total, 355);
}

TEST(RuleLists, FileEveryRuleUnderItsFirstCharacter) {
  for (int list = 0; list < kLetterRuleListCount; ++list) {
    for (const LetterRule* rule = letter_rule_lists[list]; rule->match; ++rule) {
      // Contexts and output may be empty strings but not null; null is used in `match` to end a
      // list.
      ASSERT_TRUE(rule->left && rule->right && rule->output);
      ASSERT_NE(rule->match[0], '\0');
      // A rule filed elsewhere would not be reached when the list is chosen by the character at
      // the current position.
      EXPECT_EQ(list_for(rule->match[0]), letter_rule_lists[list]) << rule->match;
    }
  }
}

TEST(RuleLists, EndEveryLetterWithItsLetterAlone) {
  // Rules are tried in order, and a bare letter without contexts fits wherever that letter stands.
  // As the last rule it guarantees a result for each letter without hiding the more specific ones.
  // List 0 is left out because its characters can go without a rule, as '1' does below.
  for (int list = 1; list < kLetterRuleListCount; ++list) {
    const LetterRule& last = letter_rule_lists[list][count_rules(letter_rule_lists[list]) - 1];
    // List 1 gives 'A' and list 26 gives 'Z'.
    EXPECT_EQ(last.match, std::string(1, static_cast<char>('A' + list - 1)));
    EXPECT_STREQ(last.left, "");
    EXPECT_STREQ(last.right, "");
  }
}

// The first blank is context alone, so just the second one is spoken.
TEST(Chunks, OfTwoBlanksSpeakOneBoundary) { EXPECT_EQ(spoken_for("  "), "| "); }

TEST(Chunks, SkipACharacterWithoutRuleAndSayWhich) {
  testing::internal::CaptureStderr();
  // The digit is dropped with a message and translation goes on behind it: A and the closing blank
  // are still spoken.
  EXPECT_EQ(spoken_for(" A1 "), translated("AE "));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't find rule for: '1' in \" A1 \"\n");
}

TEST(Chunks, WithoutLettersSpeakNothingAndStayInside) {
  // What follows the terminator would be spoken if it were read.
  const char empty[] = "\0 A ";
  // Here position 1, where translation starts, is already the terminator; in `empty` it lies one
  // past it.
  const char blank_only[] = " \0A ";
  testing::internal::CaptureStderr();
  EXPECT_EQ(spoken_for(empty), "");
  EXPECT_EQ(spoken_for(blank_only), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FindLetterRule, TranslatesNothingAtTheTerminator) {
  std::string spoken;
  // Position 3 is the terminator of " A ". The position comes back unchanged and no missing rule
  // is reported as spoken text.
  EXPECT_EQ(find_letter_rule(" A ", 3, letter_rule_lists[0], &spoken), 3);
  EXPECT_EQ(spoken, "");
}

TEST(FindLetterRule, NeverMatchesOrLooksPastTheTerminator) {
  // Read on, the text would be the word "THE" and speak "DHAX".
  const char chunk[] = " TH\0E ";
  std::string spoken;
  // The result 3 is the position of the terminator: T and H were taken together and nothing behind
  // them.
  EXPECT_EQ(find_letter_rule(chunk, 1, list_for('T'), &spoken), 3);
  EXPECT_EQ(spoken, translated("TH"));
}

TEST(FindLetterRule, NeverLooksInFrontOfTheChunk) {
  // The blank in front is outside the chunk, so " " "HOUR" does not fit.
  const char text[] = " HOUR ";
  const char* chunk = text + 1;
  std::string spoken;
  // With the blank out of reach the H is translated alone, and the result is 1 instead of a jump
  // over the whole word.
  EXPECT_EQ(find_letter_rule(chunk, 0, list_for('H'), &spoken), 1);
  EXPECT_EQ(spoken, translated("HH"));
  EXPECT_FALSE(left_context_matches(" ", chunk, -1));
  // The O in front of this chunk is a vowel, but it is outside and must not count.
  EXPECT_FALSE(left_context_matches("#", text + 3, -1));
  // ":" accepts zero consonants, so it fits even where there is nothing to read.
  EXPECT_TRUE(left_context_matches(":", chunk, -1));
}

TEST(RightContext, StopsAtTheTerminator) {
  const char chunk[] = " X\0ELY ";
  EXPECT_FALSE(right_context_matches("%", chunk, 2));
  EXPECT_FALSE(right_context_matches("#", chunk, 2));
  // ":" takes nothing at the terminator, and E must not then be found behind it.
  EXPECT_FALSE(right_context_matches(":E", chunk, 2));
}

// A rule under test, the text it is tried on, and what must be printed and spoken.
struct BadPatternCase {
  LetterRule rule;  // tried first, before catch-alls for A and B
  const char* chunk;
  const char* message;
  const char* spoken;  // rule symbols
};

void PrintTo(const BadPatternCase& c, std::ostream* os) {
  *os << '"' << c.rule.left << "\" \"" << c.rule.match << "\" \"" << c.rule.right << "\" on \""
      << c.chunk << '"';
}

class BadPatternTest : public ::testing::TestWithParam<BadPatternCase> {};

TEST_P(BadPatternTest, IsReportedAndTheNextRuleTried) {
  const BadPatternCase& c = GetParam();
  // The list has no rule for a blank, so the loop below stops at the closing one, and the chunks
  // may contain A and B but no other letters.
  const LetterRule list[] = {
      c.rule, {"", "A", "", "AX"}, {"", "B", "", "b"}, {nullptr, nullptr, nullptr, nullptr}};
  testing::internal::CaptureStderr();
  std::string spoken;
  for (int position = 1; c.chunk[position] != ' ';)
    position = find_letter_rule(c.chunk, position, list, &spoken);
  // Compared exactly, including the blank after the colon, which the message for left contexts has
  // and the one for right contexts lacks.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  EXPECT_EQ(spoken, translated(c.spoken));
}

// A bad element makes its rule fail, so the A falls to the catch-all and gives "AX" instead of
// "EY". In the last case the left context is read from its end: B meets the blank and fails, so
// "%" is not looked at.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BadPatternTest,
    ::testing::Values(
        BadPatternCase{{"%", "A", "", "EY"}, " AB ", "Bad char in left rule: '%'\n", "AXb"},
        BadPatternCase{{"", "A", "7", "EY"}, " AB ", "Bad char in right rule:'7'\n", "AXb"},
        BadPatternCase{{"", "A", "?", "EY"}, " BA ", "Bad char in right rule:'?'\n", "bAX"},
        // "%" is a right-context element.
        BadPatternCase{{"", "A", "%", "EY"}, " AB ", "", "AXb"},
        // A context is only looked at when the match equals the text.
        BadPatternCase{{"%", "C", "", "k"}, " AB ", "", "AXb"},
        // An element in front of the bad one that fails ends the test first.
        BadPatternCase{{"%B", "A", "", "EY"}, " AB ", "", "AXb"}));

TEST(BadPattern, IsReportedEachTimeTheMatchEquals) {
  const LetterRule list[] = {
      {"7", "A", "", "EY"}, {"", "A", "", "AX"}, {nullptr, nullptr, nullptr, nullptr}};
  std::string spoken;
  testing::internal::CaptureStderr();
  // Two attempts at two positions give two messages; a pattern already reported is not remembered.
  find_letter_rule(" AA ", 1, list, &spoken);
  find_letter_rule(" AA ", 2, list, &spoken);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Bad char in left rule: '7'\nBad char in left rule: '7'\n");
}

}  // namespace

}  // namespace tarvox
