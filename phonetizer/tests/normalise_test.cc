#include "phonetizer/normalise_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "phonetizer/char_names.h"
#include "phonetizer/letter_rules.h"
#include "phonetizer/number_words.h"
#include "phonetizer/spoken_result.h"
#include "phonetizer/word_chunk.h"

namespace tarvox {

namespace {

// What the letter rules say for one chunk, taken on their own.
std::string rules_output(const std::string& chunk) {
  std::string spoken;
  apply_letter_rules(chunk.c_str(), &spoken);
  return spoken;
}

std::string normalised(const char* token) {
  // A fresh Normaliser for each token keeps the cases independent, and the std::string returned
  // outlives it.
  Normaliser normaliser;
  return normalise_text(&normaliser, token);
}

std::string chunk_of(const std::string& letters) { return " " + letters + " "; }

struct Normalised {
  const char* token;
  const char* phonemes;
};

// gtest finds PrintTo by the argument's type and uses it to show the parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const Normalised& c, std::ostream* os) { *os << '"' << c.token << '"'; }

class NormaliseTest : public ::testing::TestWithParam<Normalised> {};

TEST_P(NormaliseTest, SpeaksTheToken) {
  EXPECT_EQ(normalised(GetParam().token), GetParam().phonemes);
}

// From 1100 to 1999 the number is counted in hundreds, so 1999 starts with nineteen hundred, while
// 1000 to 1099 and 2000 upwards use thousands. The "aa n d" comes in when a rest below 100 follows
// a thousand or a larger scale: 1001 has it, 101 does not. 3000000000 does not fit 32 bits and
// wraps to 3000000000 - 4294967296 = -1294967296.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NormaliseTest,
    ::testing::Values(
        Normalised{"123", "w u n | h u n d r e d | t w e n t ee | th r ee | "},
        Normalised{"1001", "w u n | th ou z aa n d | aa n d | w u n | "},
        Normalised{"101", "w u n | h u n d r e d | w u n | "},
        Normalised{"1000", "w u n | th ou z aa n d | "},
        Normalised{"1099", "w u n | th ou z aa n d | aa n d | n ie n t ee | n ie n | "},
        Normalised{"1100", "ee l e v a n | h u n d r e d | "},
        Normalised{"1999", "n ie n t ee n | h u n d r e d | n ie n t ee | n ie n | "},
        Normalised{"2000", "t uu | th ou z aa n d | "},
        Normalised{"2100", "t uu | th ou z aa n d | w u n | h u n d r e d | "},
        Normalised{"1000000", "w u n | m i l ee a n | "},
        Normalised{"1000001", "w u n | m i l ee a n | aa n d | w u n | "},
        Normalised{"3000000000", "m ie n u s | w u n | b i l ee a n | "
                                 "t uu | h u n d r e d | n ie n t ee | f aw r | m i l ee a n | "
                                 "n ie n | h u n d r e d | s i k s t ee | s e v a n | "
                                 "th ou z aa n d | t uu | h u n d r e d | n ie n t ee | s i k s | "},
        Normalised{"0", "z i r oa | "},
        Normalised{"007", "s e v a n | "},
        Normalised{"10am", "t e n | ai | e m | "}));

// Just the last word takes its ordinal form: 21st keeps the cardinal twenty, and 1100th is eleven
// followed by the ordinal of hundred. The suffix may be in either case but must end there: a
// letter or digit behind it, as in 1stx and 1st5, turns it back into single letters, while a quote
// does not. An s straight after the digits is then said "e z".
INSTANTIATE_TEST_SUITE_P(
    Ordinals, NormaliseTest,
    ::testing::Values(
        Normalised{"1st", "f er s t | "}, Normalised{"2nd", "s e k u n d | "},
        Normalised{"3rd", "th er d | "}, Normalised{"4th", "f aw th | "},
        Normalised{"0th", "z i r oa e th | "},
        Normalised{"21st", "t w e n t ee | f er s t | "},
        Normalised{"22ND", "t w e n t ee | s e k u n d | "},
        Normalised{"100th", "w u n | h u n d r e d th | "},
        Normalised{"20th", "t w e n t ee e th | "},
        Normalised{"1000th", "w u n | th ou z aa n d th | "},
        Normalised{"1001st", "w u n | th ou z aa n d | aa n d | f er s t | "},
        Normalised{"1100th", "ee l e v a n | h u n d r e d th | "},
        Normalised{"2000000th", "t uu | m i l ee a n th | "},
        Normalised{"11th", "ee l e v a n | t ee | ai t ch | "},
        Normalised{"11st", "ee l e v e n th | "},
        Normalised{"1stx", "w u n | e z | t ee | e k s | "},
        Normalised{"1st5", "w u n | e z | t ee | f ie v | "},
        Normalised{"1st'", "f er s t | k w oa t | "},
        Normalised{"1s", "w u n | e z | "}));

// The unit is spoken after the number, and its singular is kept for exactly 1, so 0 takes the
// plural. A dollar sign with no digit behind it gets its own name instead.
INSTANTIATE_TEST_SUITE_P(
    Money, NormaliseTest,
    ::testing::Values(Normalised{"$1", "w u n | d ar l er | "},
                      Normalised{"$5", "f ie v | d ar l ar r z | "},
                      Normalised{"$0", "z i r oa | d ar l ar r z | "},
                      Normalised{"$", "d ar l er | s ie n | "},
                      Normalised{"$x", "d ar l er | s ie n | e k s | "}));

// Wrap-around as two's complement: 2^31, 2^32 - 1 and 2^32 + 1.
INSTANTIATE_TEST_SUITE_P(
    WrapAround, NormaliseTest,
    ::testing::Values(Normalised{"2147483648", "m ie n u s | i n f i n i t ee | "},
                      Normalised{"2147483648th", "m u n a s | i n f i n i t ee | "},
                      Normalised{"4294967295", "m ie n u s | w u n | "},
                      Normalised{"4294967297", "w u n | "},
                      Normalised{"$4294967297", "w u n | d ar l er | "}));

// A hyphen is silent just between two letters; at an end, beside a digit or beside another hyphen
// it is said as minus. Letters directly before a digit are spelled, as in abc123. A byte above 127
// is named by its low seven bits: 0xE9 becomes 0x69, the letter i. It does not join a letter run,
// so 0xC1 followed by b gives two names and no chunk. The literals are split after such escapes
// because a hex escape would swallow a following a, b or c.
INSTANTIATE_TEST_SUITE_P(
    NamesAndSymbols, NormaliseTest,
    ::testing::Values(
        Normalised{"", ""}, Normalised{"a", "ai | "}, Normalised{"g", "j ee | | "},
        Normalised{"'", "k w oa t | "},
        Normalised{"abc123", "ai | b ee | s ee | w u n | h u n d r e d | t w e n t ee | th r ee | "},
        Normalised{"a'b1", "ai | k w oa t | b ee | w u n | "},
        Normalised{"a-b", "ai | b ee | "}, Normalised{"x-", "e k s | m i n u s | "},
        Normalised{"a--b", "ai | m i n u s | m i n u s | b ee | "},
        Normalised{"a-1", "ai | m i n u s | w u n | "},
        Normalised{"5-a", "f ie v | m i n u s | ai | "},
        Normalised{"-5", "m i n u s | f ie v | "},
        Normalised{"&", "aa m p er s aa n d | "},
        Normalised{"a\rb\v\fc", "ai | b ee | s ee | "},
        Normalised{"\xE9", "ie | "}, Normalised{"\x80", "n uu l | "},
        Normalised{"\xC1" "b", "ai | b ee | "},
        Normalised{"\x04" "a", "e n d | a v | t r aa n s m i sh a n ai | "}));

// Routing of letter runs to the letter rules, whatever the rules say for a chunk.
struct Routed {
  const char* token;
  std::vector<std::string> pieces;  // a piece framed by blanks is a chunk for the rules
};

void PrintTo(const Routed& c, std::ostream* os) { *os << '"' << c.token << '"'; }

// A piece must not be empty, since its first character decides: a blank sends it through the
// rules, anything else is taken as finished phonemes. Expected phonemes must therefore not start
// with a blank.
std::string expected_output(const std::vector<std::string>& pieces) {
  std::string expected;
  for (const std::string& piece : pieces)
    expected += piece.front() == ' ' ? rules_output(piece) : piece;
  return expected;
}

class RoutingTest : public ::testing::TestWithParam<Routed> {};

TEST_P(RoutingTest, HandsUpperCaseChunksToTheRules) {
  const std::string expected = expected_output(GetParam().pieces);
  EXPECT_EQ(normalised(GetParam().token), expected);
}

// Quotes belong to the run, even in front. A single letter is named rather than sent to the rules,
// which is why the second T of AT&T and the c of ab-c appear as phonemes. After a dollar amount st
// is no ordinal suffix, so $21st reads 21 as a cardinal and hands ST to the rules.
INSTANTIATE_TEST_SUITE_P(
    Words, RoutingTest,
    ::testing::Values(
        Routed{"cat", {" CAT "}}, Routed{"Hello", {" HELLO "}},
        Routed{"well-known", {" WELL ", " KNOWN "}},
        Routed{"AT&T", {" AT ", "aa m p er s aa n d | ", "t ee | "}},
        Routed{"dog's", {" DOG'S "}}, Routed{"'em", {" 'EM "}},
        Routed{"ab-", {" AB ", "m i n u s | "}},
        Routed{"ab-c", {" AB ", "s ee | "}},
        Routed{"ab5", {"ai | b ee | f ie v | "}},
        Routed{"$21st", {"t w e n t ee | w u n | d ar l ar r z | ", " ST "}},
        Routed{"ab\xE9" "cd", {" AB ", "ie | ", " CD "}}));

TEST(RoutingTest, SplitsALongRunAfter126Letters) {
  const std::string run = std::string(126, 'x') + "abcd";
  const std::string expected = rules_output(chunk_of(std::string(126, 'X'))) + rules_output(" ABCD ");
  EXPECT_EQ(normalised(run.c_str()), expected);
}

// The first 126 letters have gone to the rules before the digit is seen, so only the four still
// held can be spelled.
TEST(RoutingTest, SpellsOnlyTheLastChunkOfALongRunBeforeDigits) {
  const std::string run = std::string(126, 'x') + "abcd1";
  const std::string expected = rules_output(chunk_of(std::string(126, 'X'))) +
                               "ai | b ee | s ee | d ee | w u n | ";
  EXPECT_EQ(normalised(run.c_str()), expected);
}

// The empty chunk a full one leaves spells nothing in front of the digit: the run
// is translated by the rules.
TEST(RoutingTest, TranslatesRunsOfWholeChunksBeforeDigits) {
  for (std::size_t chunks : {1u, 2u}) {
    const std::string run = std::string(126 * chunks, 'x') + "1";
    std::string expected;
    for (std::size_t i = 0; i < chunks; ++i) expected += rules_output(chunk_of(std::string(126, 'X')));
    expected += "w u n | ";
    EXPECT_EQ(normalised(run.c_str()), expected) << chunks;
  }
}

// A run of whole chunks leaves an empty one, which the rules speak once: its blanks end a
// word part, and the durations around it follow from that.
TEST(RoutingTest, SpeaksTheEmptyChunkARunOfWholeChunksLeaves) {
  for (std::size_t chunks : {1u, 2u}) {
    const std::string run = std::string(126 * chunks, 'x') + "-ray";
    std::string expected;
    for (std::size_t i = 0; i < chunks; ++i) expected += rules_output(chunk_of(std::string(126, 'X')));
    expected += rules_output("  ") + rules_output(" RAY ");
    EXPECT_EQ(normalised(run.c_str()), expected) << chunks;
  }
}

TEST(RoutingTest, NamesALoneLetterLeftOverBySplitting) {
  const std::string run = std::string(127, 'y');
  const std::string expected = rules_output(chunk_of(std::string(126, 'Y'))) + "w ie ee | ";
  EXPECT_EQ(normalised(run.c_str()), expected);
}

TEST(RoutingTest, ReadsAMegabyteLetterRun) {
  // The tail of 64 letters stands before a digit and is therefore spelled. The size also shows
  // that a run needs no buffer of its own length.
  const std::size_t length = 1000000;  // 7936 full chunks and 64 letters
  const std::string run = std::string(length, 'x') + "1";
  const std::string full_chunk = rules_output(chunk_of(std::string(126, 'X')));
  std::string expected;
  for (std::size_t i = 0; i < length / 126; ++i) expected += full_chunk;
  for (std::size_t i = 0; i < length % 126; ++i) expected += "e k s | ";
  expected += "w u n | ";
  EXPECT_EQ(normalised(run.c_str()), expected);
}

// The whole results the letter rules make for the words above.
class WithLetterRules : public ::testing::TestWithParam<Normalised> {};

// Fixed phonemes here pin the letter rules as well, so these few cases do change when the rules
// do.
TEST_P(WithLetterRules, SpeaksTheWord) {
  EXPECT_EQ(normalised(GetParam().token), GetParam().phonemes);
}

INSTANTIATE_TEST_SUITE_P(Words, WithLetterRules,
                         ::testing::Values(Normalised{"cat", "k aa t | "},
                                           Normalised{"well-known", "w e l | n oa n | "},
                                           Normalised{"AT&T", "aa t | aa m p er s aa n d | t ee | "}));

// Exact-size copies, so a sanitizer build catches any read behind the NUL.
TEST(Window, ReadsNoFurtherThanTheTerminatingNul) {
  // The tokens stop where a decision needs the next character: after digits for a suffix, after
  // the dollar sign for a digit, after a hyphen for a letter.
  for (const char* token : {"", "1", "1s", "1st", "$", "$1", "a", "a-", "ab"}) {
    const std::size_t size = std::strlen(token) + 1;
    std::vector<char> exact(token, token + size);
    const std::string expected = normalised(token);
    EXPECT_EQ(normalised(exact.data()), expected) << token;
  }
}

TEST(LongTokens, DigitRunsOfAnyLengthWrap) {
  EXPECT_EQ(normalised((std::string(10000, '0') + "5").c_str()), "f ie v | ");
  // 2^32 times any power of ten wraps to 0, leaving the last digit.
  const std::string wrapped = "4294967296" + std::string(9989, '0') + "7";
  EXPECT_EQ(normalised(wrapped.c_str()), "s e v a n | ");
}

TEST(LongTokens, KeepsEveryNameOfALongSymbolRun) {
  const std::string name = "aa m p er s aa n d | ";
  const std::size_t count = 1000000;
  const std::string result = normalised(std::string(count, '&').c_str());
  // ASSERT stops the test on a wrong size, so the substr below starts inside the string.
  ASSERT_EQ(result.size(), count * name.size());
  EXPECT_EQ(result.substr(result.size() - name.size()), name);
}

struct Spelled {
  std::int32_t n;
  const char* cardinal;
  const char* ordinal;
};

void PrintTo(const Spelled& c, std::ostream* os) { *os << c.n; }

class NumberWordsTest : public ::testing::TestWithParam<Spelled> {};

TEST_P(NumberWordsTest, SaysCardinalAndOrdinal) {
  std::string cardinal, ordinal;
  say_cardinal(GetParam().n, &cardinal);
  EXPECT_EQ(cardinal, GetParam().cardinal);
  say_ordinal(GetParam().n, &ordinal);
  EXPECT_EQ(ordinal, GetParam().ordinal);
}

// The minus word differs between the two forms, as do the endings. INT32_MIN is a case of its own
// because its positive counterpart does not fit 32 bits. In 45 the tens stay cardinal in both
// forms and the unit alone changes.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberWordsTest,
    ::testing::Values(
        Spelled{-5, "m ie n u s | f ie v | ", "m u n a s | f i f th | "},
        Spelled{INT32_MIN, "m ie n u s | i n f i n i t ee | ", "m u n a s | i n f i n i t ee | "},
        Spelled{19, "n ie n t ee n | ", "n ie n t ee n th | "},
        Spelled{90, "n ie n t ee | ", "n ie n t ee e th | "},
        Spelled{45, "f aw t ee | f ie v | ", "f aw t ee | f i f th | "},
        Spelled{1000000000, "w u n | b i l ee a n | ", "w u n | b i l ee a n th | "},
        Spelled{2000000050, "t uu | b i l ee a n | aa n d | f i f t ee | ",
                "t uu | b i l ee a n | aa n d | f i f t ee e th | "},
        Spelled{INT32_MAX,
                "t uu | b i l ee a n | w u n | h u n d r e d | f aw t ee | s e v a n | "
                "m i l ee a n | f aw r | h u n d r e d | ai t ee | th r ee | "
                "th ou z aa n d | s i k s | h u n d r e d | f aw t ee | s e v a n | ",
                "t uu | b i l ee a n | w u n | h u n d r e d | f aw t ee | s e v a n | "
                "m i l ee a n | f aw r | h u n d r e d | ai t ee | th r ee | "
                "th ou z aa n d | s i k s | h u n d r e d | f aw t ee | s e v e n th | "}));

// Every table string must consist of symbols the translation knows, or part
// of it would silently go unsaid.
bool only_known_symbols(const char* symbols) {
  while (*symbols) {
    // Takes the first entry that is a prefix of the rest and never goes back, so the result
    // depends on the table's order. The empty name that ends the table must be tested before
    // strncmp, since a comparison of length 0 matches anything. Blanks and bars need entries too.
    const PhonemeMapEntry* entry = phoneme_map;
    while (entry->name[0] && std::strncmp(symbols, entry->name, std::strlen(entry->name)) != 0)
      ++entry;
    if (!entry->name[0]) return false;
    symbols += std::strlen(entry->name);
  }
  return true;
}

TEST(Tables, HoldOnlyKnownSymbolsEndingInABlank) {
  std::vector<const char*> words(std::begin(cardinal_units), std::end(cardinal_units));
  words.insert(words.end(), std::begin(ordinal_units), std::end(ordinal_units));
  words.insert(words.end(), std::begin(cardinal_tens), std::end(cardinal_tens));
  words.insert(words.end(), std::begin(ordinal_tens), std::end(ordinal_tens));
  for (const NumberWord* word : {&minus_word, &infinity_word, &and_word}) {
    words.push_back(word->cardinal);
    words.push_back(word->ordinal);
  }
  // A scale of size 0 ends the table.
  for (const NumberScale* scale = number_scales; scale->size; ++scale) {
    words.push_back(scale->word.cardinal);
    words.push_back(scale->word.ordinal);
  }
  words.push_back(one_dollar_word);
  words.push_back(dollars_word);
  // Character 4 is held to known symbols further down but not to the closing blank.
  for (int code = 0; code < 128; ++code)
    if (code != 4) words.push_back(char_names[code]);
  for (const char* word : words) {
    EXPECT_TRUE(only_known_symbols(word)) << word;
    EXPECT_EQ(word[std::strlen(word) - 1], ' ') << word;
  }
  EXPECT_TRUE(only_known_symbols(char_names[4]));
}

TEST(Tables, NameLettersAlikeInBothCases) {
  // In ASCII a lower-case letter lies 32 above its upper-case one. A spelled letter thus sounds
  // the same whichever case it is looked up in.
  for (int c = 'A'; c <= 'Z'; ++c) EXPECT_STREQ(char_names[c], char_names[c + 32]) << c;
}

// The chunks a letter run is cut into: each is handed on as it fills.
std::vector<std::string> chunks_of(const std::string& run, WordChunk* chunk) {
  // The chunk is tested after each letter, so it is closed as soon as it is full, not when the
  // next letter arrives. The closed text is stored as a string before start_chunk reuses the
  // buffer. The last chunk is left open for the caller to close.
  std::vector<std::string> handed_on;
  start_chunk(chunk);
  for (char c : run) {
    add_to_chunk(chunk, c);
    if (chunk_full(chunk)) {
      handed_on.emplace_back(close_chunk(chunk));
      start_chunk(chunk);
    }
  }
  return handed_on;
}

struct Chunked {
  std::string run;
  std::vector<std::string> handed_on;
  // What is still in the chunk after the run. After an exact multiple of 126 letters that is
  // nothing, and closing it gives just the two framing blanks.
  std::string last;
};

void PrintTo(const Chunked& c, std::ostream* os) { *os << c.run.size() << " characters"; }

class WordChunkTest : public ::testing::TestWithParam<Chunked> {};

TEST_P(WordChunkTest, FramesUpperCaseChunksOfAtMost126) {
  WordChunk chunk;
  EXPECT_EQ(chunks_of(GetParam().run, &chunk), GetParam().handed_on);
  EXPECT_EQ(close_chunk(&chunk), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WordChunkTest,
    ::testing::Values(
        Chunked{"dog's", {}, " DOG'S "}, Chunked{"aZ'z", {}, " AZ'Z "},
        Chunked{std::string(126, 'q'), {chunk_of(std::string(126, 'Q'))}, "  "},
        Chunked{std::string(127, 'q'), {chunk_of(std::string(126, 'Q'))}, " Q "},
        Chunked{std::string(126, 'q') + "well",
                {chunk_of(std::string(126, 'Q'))}, " WELL "},
        Chunked{std::string(252, 'q') + "'s",
                {chunk_of(std::string(126, 'Q')), chunk_of(std::string(126, 'Q'))}, " 'S "},
        Chunked{std::string(252, 'q'),
                {chunk_of(std::string(126, 'Q')), chunk_of(std::string(126, 'Q'))}, "  "}));

}  // namespace

}  // namespace tarvox
