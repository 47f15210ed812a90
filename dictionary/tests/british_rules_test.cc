#include "dictionary/british_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

// The words the rules are tried on, with what each rule makes of the source's
// phones; a case whose phones stay as they are shows where a rule must not act.
struct RuleCase {
  // The rule to call, with the spelled word and the shared context as its arguments.
  BritishRule rule;
  const char* headword;
  // Phones separated by spaces, each vowel with its stress digit; the same form is used for the
  // expected result.
  const char* source;
  const char* british;
};

// Names a failing case by its headword; GoogleTest finds the function because it stands in the
// namespace of RuleCase.
void PrintTo(const RuleCase& rule_case, std::ostream* out) { *out << rule_case.headword; }

const BritishContext& context() {
  // Built on the first call and then shared by all cases, which is why it is handed out as const.
  // The first list holds the BATH stems, the second the headwords that a rule may recognise as
  // part of a longer word, such as "port", "known" or "date". Adding a word here can change the
  // outcome of cases in several suites.
  static const BritishContext words{
      BathStems{{"class", "pass", "after", "dance", "castle", "laugh", "path", "example"}},
      {"word", "port", "noon", "new", "castle", "class", "pass", "known", "set", "date", "til", "less"}};
  return words;
}

class BritishRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BritishRuleTest, RewritesTheSourcePhones) {
  std::vector<std::string> phones = words_of(GetParam().source);
  std::string headword = GetParam().headword;
  // The word is given a pointer to phones, so what the rule writes through it lands in the vector
  // compared below. Both headword and phones therefore stay alive as locals until the rule has
  // run.
  SpelledPhones word(headword, &phones);
  GetParam().rule(word, context());
  // Comparing the whole sequence also catches a rule that changes, drops or adds a phone elsewhere
  // in the word.
  EXPECT_EQ(phones, words_of(GetParam().british));
}

// The D of thirty is spelled with a t and goes back to T; the D of ready is spelled with a d and
// stays.
INSTANTIATE_TEST_SUITE_P(
    KeepTUnflapped, BritishRuleTest,
    ::testing::Values(RuleCase{keep_t_unflapped, "thirty", "TH ER1 D IY2", "TH ER1 T IY2"},
                      RuleCase{keep_t_unflapped, "ready", "R EH1 D IY0", "R EH1 D IY0"}));

// An ER before a vowel is split so that the R is heard: ER0 becomes AH0 R in every, and ER1
// becomes AH1 R in current and worry, the stress digit moving to the new vowel. In occurring the
// ER1 stays whole and only gains an R, although it too is spelled with a double r. The ER of
// butter ends the word and that of certain stands before a consonant, so neither changes.
INSTANTIATE_TEST_SUITE_P(
    KeepRBeforeVowel, BritishRuleTest,
    ::testing::Values(RuleCase{keep_r_before_vowel, "every", "EH1 V ER0 IY0", "EH1 V AH0 R IY0"},
                      RuleCase{keep_r_before_vowel, "around", "ER0 AW1 N D", "AH0 R AW1 N D"},
                      RuleCase{keep_r_before_vowel, "general", "JH EH1 N ER0 AH0 L", "JH EH1 N AH0 R AH0 L"},
                      RuleCase{keep_r_before_vowel, "current", "K ER1 AH0 N T", "K AH1 R AH0 N T"},
                      RuleCase{keep_r_before_vowel, "worry", "W ER1 IY0", "W AH1 R IY0"},
                      RuleCase{keep_r_before_vowel, "occurring", "AH0 K ER1 IH0 NG", "AH0 K ER1 R IH0 NG"},
                      RuleCase{keep_r_before_vowel, "butter", "B AH1 T ER0", "B AH1 T ER0"},
                      RuleCase{keep_r_before_vowel, "certain", "S ER1 T AH0 N", "S ER1 T AH0 N"}));

// AE becomes AA and keeps its stress digit, so afternoon and newcastle go from AE2 to AA2.
// Classic, passage and passive begin with a listed stem but must keep AE, which shows that a
// matching beginning is not enough. Mass is not in the stem list. Sympathy contains the letters of
// path, yet its vowel there is AH0 and must stay.
INSTANTIATE_TEST_SUITE_P(
    BroadAInBathWords, BritishRuleTest,
    ::testing::Values(RuleCase{broad_a_in_bath_words, "class", "K L AE1 S", "K L AA1 S"},
                      RuleCase{broad_a_in_bath_words, "classes", "K L AE1 S IH0 Z", "K L AA1 S IH0 Z"},
                      RuleCase{broad_a_in_bath_words, "password", "P AE1 S W ER2 D", "P AA1 S W ER2 D"},
                      RuleCase{broad_a_in_bath_words, "dancing", "D AE1 N S IH0 NG", "D AA1 N S IH0 NG"},
                      RuleCase{broad_a_in_bath_words, "afternoon", "AE2 F T ER0 N UW1 N",
                               "AA2 F T ER0 N UW1 N"},
                      RuleCase{broad_a_in_bath_words, "newcastle", "N UW1 K AE2 S AH0 L",
                               "N UW1 K AA2 S AH0 L"},
                      RuleCase{broad_a_in_bath_words, "laugh", "L AE1 F", "L AA1 F"},
                      RuleCase{broad_a_in_bath_words, "examples", "IH0 G Z AE1 M P AH0 L Z",
                               "IH0 G Z AA1 M P AH0 L Z"},
                      RuleCase{broad_a_in_bath_words, "classic", "K L AE1 S IH0 K", "K L AE1 S IH0 K"},
                      RuleCase{broad_a_in_bath_words, "passage", "P AE1 S AH0 JH", "P AE1 S AH0 JH"},
                      RuleCase{broad_a_in_bath_words, "passive", "P AE1 S IH0 V", "P AE1 S IH0 V"},
                      RuleCase{broad_a_in_bath_words, "mass", "M AE1 S", "M AE1 S"},
                      RuleCase{broad_a_in_bath_words, "sympathy", "S IH1 M P AH0 TH IY0",
                               "S IH1 M P AH0 TH IY0"}));

// AH, AA and AO after W all become OH when spelled with an a, with the stress digit kept. The
// source phone does not settle it: wanted changes from AO1, while wall, walk, war and water keep
// the same AO1. Quality shows that the W may be spelled with a u, and wonder that an o after w is
// left alone.
INSTANTIATE_TEST_SUITE_P(
    LotAfterW, BritishRuleTest,
    ::testing::Values(RuleCase{lot_after_w, "what", "W AH1 T", "W OH1 T"},
                      RuleCase{lot_after_w, "was", "W AA1 Z", "W OH1 Z"},
                      RuleCase{lot_after_w, "wanted", "W AO1 N T IH0 D", "W OH1 N T IH0 D"},
                      RuleCase{lot_after_w, "quality", "K W AA1 L AH0 T IY0", "K W OH1 L AH0 T IY0"},
                      RuleCase{lot_after_w, "swallow", "S W AA1 L OW0", "S W OH1 L OW0"},
                      RuleCase{lot_after_w, "wall", "W AO1 L", "W AO1 L"},
                      RuleCase{lot_after_w, "walk", "W AO1 K", "W AO1 K"},
                      RuleCase{lot_after_w, "war", "W AO1 R", "W AO1 R"},
                      RuleCase{lot_after_w, "water", "W AO1 T ER0", "W AO1 T ER0"},
                      RuleCase{lot_after_w, "wonder", "W AH1 N D ER0", "W AH1 N D ER0"}));

// The vowel before the R of the ending becomes AH0 whether the source gives it no stress (EH0 in
// library) or secondary stress (EH2 in dictionaries, AO2 in inventory). The phones after it stay
// as they are, including the IY2 of library and the plural Z. With primary stress on that vowel,
// as in canary and story, the word is left alone.
INSTANTIATE_TEST_SUITE_P(
    WeakAryOryEry, BritishRuleTest,
    ::testing::Values(RuleCase{weak_ary_ory_ery, "library", "L AY1 B R EH0 R IY2", "L AY1 B R AH0 R IY2"},
                      RuleCase{weak_ary_ory_ery, "dictionaries", "D IH1 K SH AH0 N EH2 R IY0 Z",
                               "D IH1 K SH AH0 N AH0 R IY0 Z"},
                      RuleCase{weak_ary_ory_ery, "inventory", "IH1 N V AH0 N T AO2 R IY0",
                               "IH1 N V AH0 N T AH0 R IY0"},
                      RuleCase{weak_ary_ory_ery, "strawberry", "S T R AO1 B EH2 R IY0",
                               "S T R AO1 B AH0 R IY0"},
                      RuleCase{weak_ary_ory_ery, "canary", "K AH0 N EH1 R IY0", "K AH0 N EH1 R IY0"},
                      RuleCase{weak_ary_ory_ery, "story", "S T AO1 R IY0", "S T AO1 R IY0"}));

// AA1 or AO1 before R and a vowel becomes OH1 in the first four words, and the a of warranty
// counts as well as an o. Orange and boring both have AO1 R and a vowel in the source, yet only
// orange changes. Story, memorial and storage keep AO1 too, as does laurel, where the vowel is
// spelled au.
INSTANTIATE_TEST_SUITE_P(
    LotBeforeRAndVowel, BritishRuleTest,
    ::testing::Values(RuleCase{lot_before_r_and_vowel, "sorry", "S AA1 R IY0", "S OH1 R IY0"},
                      RuleCase{lot_before_r_and_vowel, "orange", "AO1 R AH0 N JH", "OH1 R AH0 N JH"},
                      RuleCase{lot_before_r_and_vowel, "majority", "M AH0 JH AO1 R AH0 T IY0",
                               "M AH0 JH OH1 R AH0 T IY0"},
                      RuleCase{lot_before_r_and_vowel, "warranty", "W AO1 R AH0 N T IY0",
                               "W OH1 R AH0 N T IY0"},
                      RuleCase{lot_before_r_and_vowel, "story", "S T AO1 R IY0", "S T AO1 R IY0"},
                      RuleCase{lot_before_r_and_vowel, "boring", "B AO1 R IH0 NG", "B AO1 R IH0 NG"},
                      RuleCase{lot_before_r_and_vowel, "memorial", "M AH0 M AO1 R IY0 AH0 L",
                               "M AH0 M AO1 R IY0 AH0 L"},
                      RuleCase{lot_before_r_and_vowel, "storage", "S T AO1 R IH0 JH", "S T AO1 R IH0 JH"},
                      RuleCase{lot_before_r_and_vowel, "laurel", "L AO1 R AH0 L", "L AO1 R AH0 L"}));

// A Y goes in between the consonant and UW or UH. Assume shows that S can take it too, while super
// keeps its plain S UW1. Do and noon spell the vowel with o and oo, true has an R in between, and
// the vowel of absolute follows an L. Menu already has its Y and must not get a second one.
INSTANTIATE_TEST_SUITE_P(
    YodAfterTDN, BritishRuleTest,
    ::testing::Values(RuleCase{yod_after_t_d_n, "new", "N UW1", "N Y UW1"},
                      RuleCase{yod_after_t_d_n, "student", "S T UW1 D AH0 N T", "S T Y UW1 D AH0 N T"},
                      RuleCase{yod_after_t_d_n, "tuesday", "T UW1 Z D IY0", "T Y UW1 Z D IY0"},
                      RuleCase{yod_after_t_d_n, "during", "D UH1 R IH0 NG", "D Y UH1 R IH0 NG"},
                      RuleCase{yod_after_t_d_n, "assume", "AH0 S UW1 M", "AH0 S Y UW1 M"},
                      RuleCase{yod_after_t_d_n, "do", "D UW1", "D UW1"},
                      RuleCase{yod_after_t_d_n, "noon", "N UW1 N", "N UW1 N"},
                      RuleCase{yod_after_t_d_n, "true", "T R UW1", "T R UW1"},
                      RuleCase{yod_after_t_d_n, "super", "S UW1 P ER0", "S UW1 P ER0"},
                      RuleCase{yod_after_t_d_n, "absolute", "AE1 B S AH0 L UW2 T", "AE1 B S AH0 L UW2 T"},
                      RuleCase{yod_after_t_d_n, "menu", "M EH1 N Y UW0", "M EH1 N Y UW0"}));

// The spelling has to decide here: mary and marry have the same source phones, M EH1 R IY0, but
// become EA1 and AE1, and very keeps EH1. In the same way IH1 becomes IA1 in period and stays in
// spirit. Query reaches IA1 from IY1, and europe turns UH1 into UA1. The R of care has no vowel
// after it, so its EH1 is not touched.
INSTANTIATE_TEST_SUITE_P(
    CentringVowelBeforeR, BritishRuleTest,
    ::testing::Values(RuleCase{centring_vowel_before_r, "various", "V EH1 R IY0 AH0 S", "V EA1 R IY0 AH0 S"},
                      RuleCase{centring_vowel_before_r, "parent", "P EH1 R AH0 N T", "P EA1 R AH0 N T"},
                      RuleCase{centring_vowel_before_r, "mary", "M EH1 R IY0", "M EA1 R IY0"},
                      RuleCase{centring_vowel_before_r, "dairy", "D EH1 R IY0", "D EA1 R IY0"},
                      RuleCase{centring_vowel_before_r, "marry", "M EH1 R IY0", "M AE1 R IY0"},
                      RuleCase{centring_vowel_before_r, "character", "K EH1 R IH0 K T ER0",
                               "K AE1 R IH0 K T ER0"},
                      RuleCase{centring_vowel_before_r, "very", "V EH1 R IY0", "V EH1 R IY0"},
                      RuleCase{centring_vowel_before_r, "period", "P IH1 R IY0 AH0 D", "P IA1 R IY0 AH0 D"},
                      RuleCase{centring_vowel_before_r, "query", "K W IY1 R IY0", "K W IA1 R IY0"},
                      RuleCase{centring_vowel_before_r, "spirit", "S P IH1 R AH0 T", "S P IH1 R AH0 T"},
                      RuleCase{centring_vowel_before_r, "europe", "Y UH1 R AH0 P", "Y UA1 R AH0 P"},
                      RuleCase{centring_vowel_before_r, "care", "K EH1 R", "K EH1 R"}));

// Several small rules share this suite, each with at least one word it must leave alone. Animal
// turns only the schwa spelled with i into IH0 and keeps the one spelled with a, yet applications
// keeps its schwa spelled with i before K. Figure loses its Y before ER0, but configuration, where
// a vowel follows the ER0, keeps it. President weakens EH2 to AH0 while content keeps it. The ER2
// of password and the AA0 of cannot are not the last phone, so the rules for final vowels pass
// them by.
INSTANTIATE_TEST_SUITE_P(
    WeakEndings, BritishRuleTest,
    ::testing::Values(RuleCase{weak_i_for_schwa, "animal", "AE1 N AH0 M AH0 L", "AE1 N IH0 M AH0 L"},
                      RuleCase{weak_i_for_schwa, "classes", "K L AE1 S AH0 Z", "K L AE1 S IH0 Z"},
                      RuleCase{weak_i_for_schwa, "wanted", "W AA1 N T AH0 D", "W AA1 N T IH0 D"},
                      RuleCase{weak_i_for_schwa, "passage", "P AE1 S AH0 JH", "P AE1 S IH0 JH"},
                      RuleCase{weak_i_for_schwa, "applications", "AE2 P L AH0 K EY1 SH AH0 N Z",
                               "AE2 P L AH0 K EY1 SH AH0 N Z"},
                      RuleCase{weak_i_for_schwa, "sofa", "S OW1 F AH0", "S OW1 F AH0"},
                      RuleCase{no_yod_in_figure, "figure", "F IH1 G Y ER0", "F IH1 G ER0"},
                      RuleCase{no_yod_in_figure, "configured", "K AH0 N F IH1 G Y ER0 D",
                               "K AH0 N F IH1 G ER0 D"},
                      RuleCase{no_yod_in_figure, "configuration", "K AH0 N F IH2 G Y ER0 EY1 SH AH0 N",
                               "K AH0 N F IH2 G Y ER0 EY1 SH AH0 N"},
                      RuleCase{no_yod_in_figure, "argue", "AA1 R G Y UW0", "AA1 R G Y UW0"},
                      RuleCase{weak_ham_ending, "birmingham", "B ER1 M IH0 NG HH AE2 M",
                               "B ER1 M IH0 NG AH0 M"},
                      RuleCase{weak_ham_ending, "abraham", "EY1 B R AH0 HH AE2 M", "EY1 B R AH0 HH AE2 M"},
                      RuleCase{weak_ent_ending, "president", "P R EH1 Z AH0 D EH2 N T",
                               "P R EH1 Z AH0 D AH0 N T"},
                      RuleCase{weak_ent_ending, "content", "K AA1 N T EH2 N T", "K AA1 N T EH2 N T"},
                      RuleCase{unstressed_final_er, "descriptor", "D IH0 S K R IH1 P T ER2",
                               "D IH0 S K R IH1 P T ER0"},
                      RuleCase{unstressed_final_er, "password", "P AE1 S W ER2 D", "P AE1 S W ER2 D"},
                      RuleCase{final_a_as_schwa, "africa", "AE1 F R AH0 K AA0", "AE1 F R AH0 K AH0"},
                      RuleCase{final_a_as_schwa, "cannot", "K AE1 N AA0 T", "K AE1 N AA0 T"}));

// AH0 becomes AH2 where the rest of the word is a known headword: "known" in unknown, "date" in
// update. The context also lists "til" and "less", so until and unless prove that a known rest
// alone must not trigger the rule. Upon starts with the letters "up" but keeps AH0 as well.
INSTANTIATE_TEST_SUITE_P(
    FullVowelInUnAndUp, BritishRuleTest,
    ::testing::Values(RuleCase{full_vowel_in_un_and_up, "unknown", "AH0 N N OW1 N", "AH2 N N OW1 N"},
                      RuleCase{full_vowel_in_un_and_up, "update", "AH0 P D EY1 T", "AH2 P D EY1 T"},
                      RuleCase{full_vowel_in_un_and_up, "until", "AH0 N T IH1 L", "AH0 N T IH1 L"},
                      RuleCase{full_vowel_in_un_and_up, "unless", "AH0 N L EH1 S", "AH0 N L EH1 S"},
                      RuleCase{full_vowel_in_un_and_up, "upon", "AH0 P AA1 N", "AH0 P AA1 N"},
                      // A source line may give a short headword many phones.
                      RuleCase{full_vowel_in_un_and_up, "c", "AH0 B R", "AH0 B R"}));

// The rules in their order: each sees what the one before it wrote.
TEST(BritishRules, RunInOrder) {
  struct Word {
    const char* headword;
    const char* source;
    const char* british;
  };
  // During needs two changes: a Y after the D, then UH1 before R and a vowel turned into UA1,
  // giving D Y UA1 R. Category has the AO2 of its ending weakened to AH0. Hello must come through
  // the whole run unchanged.
  for (const Word& word : {Word{"during", "D UH1 R IH0 NG", "D Y UA1 R IH0 NG"},
                           Word{"category", "K AE1 T AH0 G AO2 R IY0", "K AE1 T AH0 G AH0 R IY0"},
                           Word{"hello", "HH AH0 L OW1", "HH AH0 L OW1"}}) {
    std::vector<std::string> phones = words_of(word.source);
    apply_british_rules(word.headword, &phones, context());
    // The loop is a single test to GoogleTest, so the headword is added to the message to tell
    // which word failed.
    EXPECT_EQ(phones, words_of(word.british)) << word.headword;
  }
}

}  // namespace

}  // namespace sayrel::dictionary
