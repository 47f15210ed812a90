#include "phonetizer/phone_string.h"

#include <string>
#include <vector>

#include "phonetizer/tests/sentence_fixtures.h"

namespace tarvox {

namespace {

const WordRow kHello = {"Hello", WC_CONTENT, "h e . l * ou"};
const WordRow kWorld = {"world", WC_CONTENT, "w * er l d"};
const WordRow kStop = {".", WC_BOUNDARY, ""};

// The opening entry is present even for an empty sentence. The closing one is added when the
// sentence ends with a word rather than a boundary.
const BoundaryEntry kOpening = {"H[", 1.0f, 50};
const BoundaryEntry kClosing = {"", 0.0f, 1200};

struct PhraseCase {
  // Becomes part of the test's name, so gtest needs it unique and made of letters and digits.
  const char* label;
  std::vector<WordRow> words;
  const char* text;
  std::vector<BoundaryEntry> entries;
};

class PhraseStringTest : public EngineTest, public ::testing::WithParamInterface<PhraseCase> {
 protected:
  void expect_entries(const std::vector<BoundaryEntry>& expected) {
    // Stops before the loop if the counts differ, so it never reads past the entries. ASSERT
    // leaves just this helper, not the test that called it.
    ASSERT_EQ(config.phones.count, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      const BoundaryEntry& entry = config.phones.entries[i];
      EXPECT_STREQ(entry.tone, expected[i].tone) << "entry " << i;
      EXPECT_FLOAT_EQ(entry.strength, expected[i].strength) << "entry " << i;
      EXPECT_EQ(entry.pause, expected[i].pause) << "entry " << i;
    }
  }
};

TEST_P(PhraseStringTest, JoinsWordsAndBoundaries) {
  set_words(GetParam().words);
  build_phone_string(&config, &config.words, &config.phones);
  EXPECT_STREQ(config.phones.text, GetParam().text);
  expect_entries(GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, PhraseStringTest,
    ::testing::Values(
        PhraseCase{"Empty", {}, "##", {kOpening}},
        PhraseCase{"FullStop",
                   {kHello, kWorld, kStop},
                   "## h e . l * ou | w * er l d ##",
                   {kOpening, {"L-L]", 1.0f, 1200}}},
        PhraseCase{"EndsWithWord", {kHello, kWorld}, "## h e . l * ou | w * er l d ##",
                   {kOpening, kClosing}},
        PhraseCase{"StartsWithPunctuation",
                   {{",", WC_BOUNDARY, ""}, kWorld},
                   "## ## w * er l d ##",
                   {kOpening, {"L-H]", 0.7f, 200}, kClosing}},
        PhraseCase{"NoWordMarkAfterBoundary",
                   {kHello, {",", WC_BOUNDARY, ""}, kWorld, kStop},
                   "## h e . l * ou ## w * er l d ##",
                   {kOpening, {"L-H]", 0.7f, 200}, {"L-L]", 1.0f, 1200}}},
        PhraseCase{"ConsecutivePunctuation",
                   {kWorld, {"!", WC_BOUNDARY, ""}, {"?", WC_BOUNDARY, ""}},
                   "## w * er l d ## ##",
                   {kOpening, {"L-L]", 1.0f, 1200}, {"L-H]", 1.0f, 1200}}},
        PhraseCase{"InsertedBreakEndsWithoutClosing",
                   {kWorld, {"", WC_BOUNDARY, ""}},
                   "## w * er l d #",
                   {kOpening, {"L-H]", 0.2f, 0}}},
        PhraseCase{"FunctionWordLosesStress",
                   {{"the", WC_FUNCTION, "dh * a ~ . - + | n"}, kWorld},
                   "## dh a . - + | n | w * er l d ##",
                   {kOpening, kClosing}},
        PhraseCase{"StressMarkKeepsOneCharacter",
                   {{"x", WC_CONTENT, "*1 k ~xy s"}},
                   "## * k ~ s ##",
                   {kOpening, kClosing}},
        PhraseCase{"OtherTokensDropped",
                   {{"x", WC_CONTENT, "Q k 7 @ a"}},
                   "## k a ##",
                   {kOpening, kClosing}},
        PhraseCase{"BlanksAroundTokensBecomeOne",
                   {{"x", WC_CONTENT, "  k  * a "}, {"y", WC_CONTENT, "s ~"}},
                   "## k * a | s ~ ##",
                   {kOpening, kClosing}},
        PhraseCase{"FunctionWordWithAStressMarkFirst",
                   {{"of", WC_FUNCTION, "* o v"}, {"a", WC_FUNCTION, "a ~"}},
                   "## o v | a ##",
                   {kOpening, kClosing}}),
    [](const ::testing::TestParamInfo<PhraseCase>& info) { return info.param.label; });

struct BoundaryCase {
  const char* text;
  const char* tone;
  float strength;
  int32_t pause;
};

class PunctuationTest : public EngineTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(PunctuationTest, GivesAMajorBoundary) {
  const BoundaryCase& boundary = GetParam();
  set_words({kWorld, {boundary.text, WC_BOUNDARY, ""}});
  build_phone_string(&config, &config.words, &config.phones);
  EXPECT_STREQ(config.phones.text, "## w * er l d ##");
  // Entry 0 is the opening, so the mark under test is entry 1; being last, it also keeps the
  // closing entry away.
  ASSERT_EQ(config.phones.count, 2);
  EXPECT_STREQ(config.phones.entries[1].tone, boundary.tone);
  EXPECT_FLOAT_EQ(config.phones.entries[1].strength, boundary.strength);
  EXPECT_EQ(config.phones.entries[1].pause, boundary.pause);
}

// Full stop, exclamation and question mark have strength 1 and the longest pause, the others 0.7.
// The question mark shares its pause with the full stop but takes the tone of the comma.
INSTANTIATE_TEST_SUITE_P(Marks, PunctuationTest,
                         ::testing::Values(BoundaryCase{"-", "L-H]", 0.7f, 50},
                                           BoundaryCase{":", "L-H]", 0.7f, 750},
                                           BoundaryCase{";", "L-L]", 0.7f, 750},
                                           BoundaryCase{".", "L-L]", 1.0f, 1200},
                                           BoundaryCase{"!", "L-L]", 1.0f, 1200},
                                           BoundaryCase{"?", "L-H]", 1.0f, 1200},
                                           BoundaryCase{",", "L-H]", 0.7f, 200},
                                           BoundaryCase{"\"", "L-H]", 0.7f, 200},
                                           BoundaryCase{")", "L-H]", 0.7f, 200}));

using PhraseStringGrowthTest = EngineTest;

TEST_F(PhraseStringGrowthTest, HoldsPronunciationsFarLongerThanTheirWords) {
  std::string pronunciation;
  std::string expected = "##";
  // Each round adds 12 characters, so a word of one character brings 4800: the text's size cannot
  // be derived from the word.
  for (int i = 0; i < 400; ++i) {
    pronunciation += "s e . v a n ";
    expected += " s e . v a n";
  }
  set_words({{"7", WC_CONTENT, pronunciation.c_str()}});
  build_phone_string(&config, &config.words, &config.phones);
  expected += " ##";
  EXPECT_EQ(config.phones.text, expected);
  EXPECT_GE(config.phones.text_capacity, static_cast<int32_t>(expected.size()));
}

TEST_F(PhraseStringGrowthTest, GivesEveryBoundaryItsEntry) {
  std::vector<WordRow> words(450, WordRow{",", WC_BOUNDARY, ""});
  words.push_back(kStop);
  set_words(words);
  build_phone_string(&config, &config.words, &config.phones);
  // 450 commas and the full stop, plus the opening entry.
  ASSERT_EQ(config.phones.count, 452);
  EXPECT_GE(config.phones.entry_capacity, 452);
  EXPECT_EQ(config.phones.entries[450].pause, 200);
  EXPECT_EQ(config.phones.entries[451].pause, 1200);
}

TEST_F(PhraseStringGrowthTest, ShorterSentenceOverwritesTheLongerOne) {
  set_words({kHello, {",", WC_BOUNDARY, ""}, kWorld, kStop});
  build_phone_string(&config, &config.words, &config.phones);
  set_words({kWorld});
  build_phone_string(&config, &config.words, &config.phones);
  EXPECT_STREQ(config.phones.text, "## w * er l d ##");
  ASSERT_EQ(config.phones.count, 2);
  // Entry 1 held the comma's tone before, so an empty tone shows that the closing entry overwrites
  // old contents.
  EXPECT_STREQ(config.phones.entries[1].tone, "");
}

}  // namespace

}  // namespace tarvox
