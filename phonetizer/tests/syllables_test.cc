/*
 * Exercises the steps that split a pronunciation into syllables and put stress marks in it,
 * together with the tables they consult. The helpers hand a heap copy of the input to syllabify or
 * assign_stress, copy the answer into a std::string and free the returned buffer, so the cases can
 * compare plain strings. Warnings go to stderr, so tests that expect them or rule them out capture
 * it around the call.
 */
#include "phonetizer/syllables_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "phonetizer/allocation.h"
#include "phonetizer/table_lookup.h"

namespace tarvox {

namespace {

// Sets the entry count that goes with broad_cats, which the category lookup takes from the config;
// the other fields stay zero.
Config config_with_broad_cats() {
  Config config{};
  config.n_broad_cats = count_entries(broad_cats);
  return config;
}

std::string syllabified(const std::string& pronunciation) {
  Config config = config_with_broad_cats();
  // The heap copy is given up to syllabify; this function frees only the pointer that comes back.
  char* result = syllabify(checked_strdup(pronunciation.c_str()), &config);
  std::string text = result;
  std::free(result);
  return text;
}

std::string stressed(const std::string& syllables) {
  char* result = assign_stress(checked_strdup(syllables.c_str()));
  std::string text = result;
  std::free(result);
  return text;
}

// Joins the copies with single spaces and leaves none at the end, so callers add any trailing text
// themselves.
std::string repeated(const std::string& token, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i ? " " : "") + token;
  return text;
}

TEST(BroadCats, HoldsFiftySortedMembersInFourCategories) {
  ASSERT_EQ(count_entries(broad_cats), 50);
  std::map<int32_t, int> per_category;
  for (int i = 0; i < 50; ++i) {
    ++per_category[broad_cats[i].category];
    // Strictly ascending strcmp order also rules out duplicate names.
    if (i > 0) {
      EXPECT_LT(std::strcmp(broad_cats[i - 1].name, broad_cats[i].name), 0) << i;
    }
  }
  // The four counts add up to 50, so an entry put in another category fails here even though the
  // total still holds.
  EXPECT_EQ(per_category, (std::map<int32_t, int>{{1, 20}, {2, 24}, {3, 4}, {4, 2}}));
}

TEST(BroadCats, EveryMemberIsFoundWithItsCategory) {
  Config config = config_with_broad_cats();
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(broad_category(broad_cats[i].name, &config), broad_cats[i].category)
        << broad_cats[i].name;
}

TEST(BroadCats, AnUnknownTokenIsReportedAtEachLookup) {
  Config config = config_with_broad_cats();
  testing::internal::CaptureStderr();
  EXPECT_EQ(broad_category("x", &config), BC_UNKNOWN);
  // "a" is a known token, but the lookup is case-sensitive, so "A" is not found.
  EXPECT_EQ(broad_category("A", &config), BC_UNKNOWN);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Something gone wrong with broad_cats\nSomething gone wrong with broad_cats\n");
}

struct Rewrite {
  const char* input;
  const char* expected;
};
// GoogleTest prints a row with this operator; the quotes make blank and empty inputs visible.
std::ostream& operator<<(std::ostream& out, const Rewrite& r) {
  return out << '"' << r.input << '"';
}

class SyllabifyTest : public testing::TestWithParam<Rewrite> {};

TEST_P(SyllabifyTest, MarksSyllableEnds) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(syllabified(GetParam().input), GetParam().expected);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// In "e k s t r a" the second syllable takes s t r and leaves k behind, while "a m n a" splits
// between m and n. A boundary that is already present gets no second one beside it, and runs of
// blanks shrink to one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyllabifyTest,
    testing::Values(Rewrite{"e k s t r a", "e k . s t r a"},
                    Rewrite{"p r e s i d e n t", "p r e . s i . d e n t"}, Rewrite{"i a", "i . a"},
                    Rewrite{"s t r ee t", "s t r ee t"}, Rewrite{"h e . * l ou", "h e . * l ou"},
                    // A stress mark does not form an onset with the consonant before it.
                    Rewrite{"h e l * ou", "h e l . * ou"}, Rewrite{"  k   aa t  ", "k aa t"},
                    Rewrite{"a", "a"}, Rewrite{"", ""}, Rewrite{"   ", ""},
                    // A cluster legal_onset_pair rejects keeps no boundary at the start of
                    // a word or after a boundary mark, but splits inside a word.
                    Rewrite{"m n a", "m n a"}, Rewrite{"a | m n a", "a | m n a"},
                    Rewrite{"a m n a", "a m . n a"}, Rewrite{"i | a", "i | a"},
                    Rewrite{"w u n | h u n d r e d | t w e n t ee | th r ee",
                            "w u n | h u n . d r e d | t w e n . t ee | th r ee"},
                    Rewrite{"h a l oa", "h a . l oa"}));

TEST(Syllabify, AnUnknownTokenIsReportedAndHandledLikeAConsonant) {
  testing::internal::CaptureStderr();
  // "ux" is vowel-initial, so "k" may join it in an onset; "qx" is not.
  EXPECT_EQ(syllabified("e k ux a"), "e . k ux a");
  EXPECT_EQ(syllabified("e k qx a"), "e k . qx a");
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("Something gone wrong with broad_cats\n"), std::string::npos);
}

struct LongInput {
  int tokens;
  bool reported;
  int kept;
};
std::ostream& operator<<(std::ostream& out, const LongInput& l) { return out << l.tokens; }

class SyllabifyLongTest : public testing::TestWithParam<LongInput> {};

TEST_P(SyllabifyLongTest, KeepsTheFirst1024TokensWholeAndReportsTheLimit) {
  std::string input = repeated("aa", GetParam().tokens);
  testing::internal::CaptureStderr();
  std::string result = syllabified(input);
  std::string messages = testing::internal::GetCapturedStderr();
  // With n vowels kept there are n - 1 boundaries between them, so the last aa is added without
  // one.
  EXPECT_EQ(result, repeated("aa .", GetParam().kept - 1) + " aa");
  EXPECT_EQ(messages, GetParam().reported ? "Truncating syllabification of " + input + "\n" : "");
}

// The report comes as soon as the limit is reached: 1024 tokens are kept in full and still
// reported, while 1023 are not reported.
INSTANTIATE_TEST_SUITE_P(Limits, SyllabifyLongTest,
                         testing::Values(LongInput{1023, false, 1023}, LongInput{1024, true, 1024},
                                         LongInput{3000, true, 1024}));

TEST(AssignStress, AnEmptyTextStaysEmpty) { EXPECT_EQ(stressed(""), ""); }

class AssignStressTest : public testing::TestWithParam<Rewrite> {};

TEST_P(AssignStressTest, StressesOneVowelPerPart) {
  EXPECT_EQ(stressed(GetParam().input), GetParam().expected);
}

// A part is what stands between | marks. A single vowel in a part is stressed; otherwise a heavy
// final token puts the stress on the last vowel, as in "h e . l * ou", and a light one on the
// vowel before it, as in "b a . n * a . n a". The mark goes right before the vowel, not at the
// start of the syllable, and a part without vowels, such as "k", gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignStressTest,
    testing::Values(Rewrite{"h e . l ou", "h e . l * ou "},
                    Rewrite{"b a . n a . n a", "b a . n * a . n a "},
                    Rewrite{"e k . s t r a", "* e k . s t r a "},
                    Rewrite{"p r e . s i . d e n t", "p r e . s i . d * e n t "},
                    Rewrite{"t w e n . t ee | t uu", "t w * e n . t ee | t * uu "},
                    Rewrite{"a", "* a "}, Rewrite{"k", "k "}, Rewrite{"k | a", "k | * a "},
                    Rewrite{"  s t r ee t  ", "s t r * ee t "},
                    Rewrite{"w u n | h u n . d r e d | t w e n . t ee | th r ee",
                            "w * u n | h u n . d r * e d | t w * e n . t ee | th r * ee "}));

TEST(AssignStress, KeepsALongPronunciationWhole) {
  // There are no syllable marks here, so the vowels alone decide: aa is a light ending, which puts
  // the stress on vowel 1999 of 2000. That is why the expected text repeats 1998 pairs and spells
  // out the last two.
  std::string input = repeated("t aa", 2000);
  std::string expected = repeated("t aa", 1998) + " t * aa t aa ";
  EXPECT_EQ(stressed(input), expected);
}

struct Pair {
  const char* first;
  const char* second;
  bool legal;
};
std::ostream& operator<<(std::ostream& out, const Pair& p) {
  return out << p.first << ' ' << p.second;
}

class OnsetPairTest : public testing::TestWithParam<Pair> {};

TEST_P(OnsetPairTest, FollowsTheClusterTable) {
  EXPECT_EQ(legal_onset_pair(GetParam().first, GetParam().second), GetParam().legal);
}

// A pair with a vowel in it passes whichever side the vowel is on. Consonant pairs are judged
// individually: s n passes and z m does not. The stress mark is no vowel, so "* l" fails.
INSTANTIATE_TEST_SUITE_P(Pairs, OnsetPairTest,
                         testing::Values(Pair{"ng", "a", true}, Pair{"a", "ng", true},
                                         Pair{"sh", "r", true}, Pair{"s", "r", false},
                                         Pair{"s", "y", true}, Pair{"g", "y", false},
                                         Pair{"g", "l", true}, Pair{"t", "l", false},
                                         Pair{"th", "w", true}, Pair{"p", "w", false},
                                         Pair{"s", "n", true}, Pair{"z", "m", false},
                                         Pair{"s", "ch", false}, Pair{"*", "l", false}));

struct Final {
  const char* token;
  bool heavy;
};
std::ostream& operator<<(std::ostream& out, const Final& f) { return out << f.token; }

class HeavyFinalTest : public testing::TestWithParam<Final> {};

TEST_P(HeavyFinalTest, IsADiphthongOrNotAVowel) {
  EXPECT_EQ(is_heavy_final(GetParam().token), GetParam().heavy);
}

// The diphthongs eer and oor are heavy like ai, whereas er and ee are light; a consonant such as t
// counts as heavy.
INSTANTIATE_TEST_SUITE_P(Tokens, HeavyFinalTest,
                         testing::Values(Final{"ai", true}, Final{"oor", true}, Final{"eer", true},
                                         Final{"t", true}, Final{"a", false}, Final{"ee", false},
                                         Final{"er", false}, Final{"uu", false}));

}  // namespace

}  // namespace tarvox
