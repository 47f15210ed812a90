#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "player/phone_context_testing.h"

namespace sayrel::player {
namespace {

PhoSentence sentence_of(const char* pho) {
  std::vector<PhoSentence> sentences;
  std::string error;
  EXPECT_TRUE(read_pho_text(pho, sentences, error)) << error;
  return sentences.empty() ? PhoSentence() : sentences.front();
}

const ContextRule* rule_named(const std::string& name) {
  for (const ContextRule& rule : context_rules()) {
    if (name == rule.name) return &rule;
  }
  return nullptr;
}

// "R" marks a rise within the phoneme (it opens an accented syllable), "E" the close of an
// accented word's pitch on it.
struct RuleCase {
  const char* rule;
  const char* pho;  // one sentence
  size_t index;
  bool fires;
};

void PrintTo(const RuleCase& example, std::ostream* out) {
  *out << "\"" << example.rule << "\" on phoneme " << example.index << " of \"" << example.pho
       << "\"";
}

// Each rule of the table, where it fires and, beside it, a neighbour where it must not.
const RuleCase kRuleCases[] = {
    {"schwa after DH after an accented vowel", "V 86 0 100 30 130\nD 25\n@ 45\nk 88\n", 2, true},
    {"schwa after DH after an accented vowel", "i: 91 90 100\nD 25\n@ 45\nk 88\n", 2, false},  // see the
    {"schwa after DH before a vowel", "n 50\nD 25\n@ 45\ne 90\n", 2, true},  // the end
    {"schwa after DH before a vowel", "D 25\n@ 45 90 100\nO: 130\n", 1, false},  // mother always
    {"schwa after DH before a rising HH", "D 25\n@ 45\nh 56 0 100 30 130\nO: 135\n", 1, true},
    {"schwa after DH before a rising HH", "D 25\n@ 45\nh 56\n3: 154\n", 1, false},
    {"AA before F", "A: 150\nf 80\nt 60\n", 0, true},                       // after
    {"AA before F", "A: 150\nf 80 0 100 30 130\n", 0, false},              // are fast
    {"AA before S, TH or N", "l 50\nA: 150\ns 90\n", 1, true},             // class
    {"AA before S, TH or N", "i: 91 90 100\nA: 150\ns 94\n@U 134\n", 1, false},  // we are so
    {"AA before M and P", "z 60\nA: 150\nm 50\np 80\n", 1, true},          // example
    {"AA before M and P", "k 80\nA: 150\nm 50\n", 1, false},               // calm
    {"AA after W", "w 50\nA: 120\nz 60\n", 1, true},                        // was
    {"AA after W", "k 80\nA: 150\nd 40\n", 1, false},                       // card
    {"AA before R", "s 90\nA: 150\nr 40\ni: 90\n", 1, true},               // sorry
    {"AA before R", "k 80\nA: 150\n", 1, false},
    {"EA before R", "m 50\ne@ 120\nr 50\ni: 90\n", 1, true},                // Mary
    {"EA before R", "k 80\ne@ 120\nz 60\n", 1, false},                       // cares
    {"IA before R", "s 94\nI@ 110\nr 50\ni: 90\n", 1, true},                // serious
    {"IA before R", "b 70\nI@ 110\nd 40\n", 1, false},                       // beard
    {"UA before R", "d 42\nj 39\nU@ 100\nr 50\nI 58\n", 2, true},          // during
    {"UA before R", "p 90\nU@ 100\n_ 200\n", 1, false},                      // poor
    {"AO before L or R", "h 50\nO: 130\nl 50\n", 1, true},                  // hall
    {"AO before L or R", "d 40\nO: 130\n_ 200\n", 1, false},                // door
    {"accented AO before K, Z or T", "w 50 0 100 30 130\nO: 130\nt 60\n", 1, true},  // water
    {"accented AO before K, Z or T", "f 90\nO: 130\nt 60 0 100 30 130\n", 1, false},  // for ten
    {"unaccented AO before T or TH", "l 50\nO: 135\nt 64\n@ 45\n", 1, true},  // will automatic
    {"unaccented AO before T or TH", "p 97\nO: 135\nt 64\n", 1, false},  // import
    {"unaccented AO before T or TH", "p 126 0 100 30 130\nO: 175\nt 83\n", 1, false},  // support
    {"schwa after a consonant and R", "b 73\nr 47\n@ 45\n_ 300\n", 2, true},  // cobra
    {"schwa after a consonant and R", "m 58\nI 58\nr 47\n@ 45\n", 3, false},  // mirror
    {"schwa before a pause", "D 30\n@ 50\n_ 300\n", 1, true},              // mother
    {"schwa before a pause", "D 30\n@ 45\nk 80\n", 1, false},              // the cat
    {"schwa after AW", "aU 164\n@ 45\nt 64\n", 1, true},                    // our team
    {"schwa after AW", "aI 164\n@ 45\nt 64\n", 1, false},
    {"schwa ending an accented word", "t 60\n@ 45 90 100\nb 70\n", 1, true},  // butter back
    {"schwa ending an accented word", "r 50\n@ 45 90 100\nb 70\n", 1, false},  // Sarah
    {"schwa before a final Z or D", "t 60\n@ 45\nz 60 90 100\n", 1, true},  // letters
    {"schwa before a final Z or D", "v 50\n@ 45\nz 60\nk 80\n", 1, false},
    {"schwa before a vowel or DH", "v 50\n@ 45\nD 30\n@ 45\n", 1, true},   // over the
    {"schwa before a vowel or DH", "O: 130\n@ 45\ni: 90\n", 1, false},     // after a vowel
    {"schwa before R and a vowel", "v 50\n@ 45\nr 50\ni: 90\n", 1, true},  // every
    {"schwa before R and a vowel", "v 50\n@ 45\nr 50\nd 40\n", 1, false},
    {"schwa after an accented vowel and T or V",
     "w 50 0 100 30 130\nO: 135\nt 64\n@ 45\nb 73 0 100 30 130\n", 3, true},  // water boils
    {"schwa after an accented vowel and T or V",
     "w 50\nO: 135\nt 64\n@ 45\nb 73 0 100 30 130\n", 3, false},
    {"schwa after an accented vowel, a consonant and T or V",
     "s 90 0 100 30 130\nI 58\ns 94\nt 64\n@ 45\nb 73 0 100 30 130\n", 4, true},  // sister
    {"schwa after an accented vowel, a consonant and T or V",
     "s 90 0 100 30 130\nI 58\ns 94\nt 64\n@ 45\nb 73\n", 4, false},
    {"schwa after F and T", "{ 116\nf 91\nt 64\n@ 45\nl 50\n", 3, true},   // after lunch
    {"schwa after F and T", "e 89\nf 91\nt 64 90 100\n@ 45\np 97\n", 3, false},  // left a
    {"schwa after a vowel or pause before a consonant", "i: 91\n@ 45\nv 59\n", 1, true},
    {"schwa after a vowel or pause before a consonant", "m 58\nb 73\n@ 45\nn 53\n", 2, false},
    {"schwa beginning a word before a consonant", "N 58 90 100\n@ 45\nn 53\n", 1, true},
    {"schwa beginning a word before a consonant", "D 25 90 100\n@ 45\nn 53\n", 1, false},
    {"T before R", "t 60\nr 50\neI 120\n", 0, true},                          // train
    {"T before R", "t 60\nw 50\ne 90\n", 0, false},                           // twelve
    {"D before R", "d 40\nr 50\naI 130\n", 0, true},                          // dry
    {"D before R", "d 40\n@ 45\nr 50\n", 0, false},
    {"weak AE", "m 50 90 100\n{ 110\nt 60\n", 1, true},                        // name at
    {"weak AE", "k 80 0 100 30 130\n{ 110\nt 60\n", 1, false},                 // cat
    {"T after a weak AE", "m 50 90 100\n{ 110\nt 60\n", 2, true},
    {"T after a weak AE", "D 25\n{ 110\nt 60\n", 2, false},                    // that
    {"weak schwa opening a word before N and D or T", "t 64 90 100\n@ 45\nn 53\nd 42\n", 1,
     true},  // start and
    {"weak schwa opening a word before N and D or T", "t 64\n@ 45\nn 53\nd 42\n", 1,
     false},  // tendon: inside a word
    {"unaccented OH before V, Z or M", "f 91\nr 47\nQ 90\nm 58\n", 2, true},  // from
    {"unaccented OH before V, Z or M", "k 88 0 100 30 130\nQ 90\nm 58\n", 1, false},  // common
    {"OH before G", "d 40\nQ 90\ng 60\n", 1, true},                             // dog
    {"OH before G", "h 50\nQ 90\nt 60\n", 1, false},                            // hot
    {"OH before F, TH, S or NG", "l 50\nQ 90\ns 94\nt 64\n", 1, true},             // lost
    {"OH before F, TH, S or NG", "s 94\nQ 90\nk 88\n", 1, false},                   // sock
    {"rising voiceless stop", "D 25\nk 88 0 100 30 130\ne 89\n", 1, true},
    {"rising voiceless stop", "D 25\n@ 45\nk 64 0 100 30 130\ne 89\n", 2, false},
    {"rising voiceless stop after a schwa", "D 25\n@ 45\nk 64 0 100 30 130\ne 89\n", 2, true},
    {"rising voiceless stop after a schwa", "D 25\n@ 45\nt 64\ni: 91\n", 2, false},
    {"voiced stop before a vowel", "_ 50\nd 42\ni: 91\np 97\n", 1, true},  // depends
    {"voiced stop before a vowel", "n 53\nd 42\nz 64\n", 1, false},  // ends
    {"rising G after a schwa", "f 91\n@ 45\ng 62 0 100 30 130\nQ 90\n", 2, true},  // forgot
    {"rising G after a schwa", "i: 91\ng 62 0 100 30 130\nQ 90\n", 1, false},     // he got
    {"Y before AO or UA", "d 42\nj 39\nU@ 100\n", 1, true},                    // during
    {"Y before AO or UA", "n 53\nj 39\nu: 93\n", 1, false},                    // new
    {"L after a long vowel", "@U 134\nl 50\nd 42\n", 1, true},                 // old
    {"L after a long vowel", "U 78\nl 65\n_ 200\n", 1, false},                 // full
    {"DH after a hiss", "I 58\ns 94\nD 25\n", 2, true},                        // this the
    {"DH after a hiss", "n 53\nD 25\n@ 45\n", 1, false},                       // in the
    {"B before a rising P", "b 62\np 88 0 100 30 130\n{ 116\n", 0, true},
    {"B before a rising P", "b 62\np 88\n{ 116\n", 0, false},
    {"D before a rising T", "e 89\nd 42\nt 64 0 100\nu: 93 30 130\n", 1, true},  // hundred two
    {"D before a rising T", "d 42\nt 64\n@ 45\n", 0, false},
    {"G before a rising K", "g 62\nk 88 0 100 30 130\n{ 116\n", 0, true},      // big cat
    {"G before a rising K", "g 62\nt 88 0 100 30 130\n{ 116\n", 0, false},
    {"OW before a closing L", "s 94\n@U 134\nl 50\nd 42\n", 1, true},         // sold
    {"OW before a closing L", "h 56\n@U 134\nl 50\nI 58\n", 1, false},        // holy
    {"schwa before a rising HH", "_ 50\n@ 45\nh 72 0 100 30 130\n{ 150\n", 1, true},  // a hat
    {"schwa before a rising HH", "D 25\n@ 45 90 100\nh 56 0 100 30 130\n", 1, false},
};

class ContextRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ContextRuleTable, FiresInItsContextAndNotBesideIt) {
  const ContextRule* rule = rule_named(GetParam().rule);
  ASSERT_NE(rule, nullptr) << GetParam().rule;
  PhoSentence sentence = sentence_of(GetParam().pho);
  EXPECT_EQ(fires(*rule, PhonesInContext(sentence), GetParam().index), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Rules, ContextRuleTable, ::testing::ValuesIn(kRuleCases));

TEST(ContextRuleTable, EveryRuleHasACaseWhereItFiresAndOneWhereItMustNot) {
  std::set<std::string> firing, silent, names;
  for (const RuleCase& example : kRuleCases) (example.fires ? firing : silent).insert(example.rule);
  for (const ContextRule& rule : context_rules()) {
    EXPECT_TRUE(names.insert(rule.name).second) << "two rules named " << rule.name;
    EXPECT_EQ(firing.count(rule.name), 1u) << rule.name;
    EXPECT_EQ(silent.count(rule.name), 1u) << rule.name;
  }
}

// The matcher itself, on rules made for the test.
struct MatchCase {
  const char* what;
  ContextRule rule;
  const char* pho;
  size_t index;
  bool fires;
};

void PrintTo(const MatchCase& example, std::ostream* out) { *out << example.what; }

constexpr PhoneClass kT = phones(Phone::kT);
constexpr PhoneClass kPauseOnly = phones(Phone::kPause);

ContextRule rule_with(Test test) { return {"test", kT, {test}, nullptr, {}}; }

class ContextMatcher : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ContextMatcher, ReadsClassesAndMarksAtTheirOffsets) {
  PhoSentence sentence = sentence_of(GetParam().pho);
  EXPECT_EQ(fires(GetParam().rule, PhonesInContext(sentence), GetParam().index), GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, ContextMatcher,
    ::testing::Values(
        MatchCase{"no tests: the phone alone", rule_with({}), "t 60\n", 0, true},
        MatchCase{"another phone", rule_with({}), "d 60\n", 0, false},
        MatchCase{"the class after", rule_with({1, phones(Phone::kR)}), "t 60\nr 50\n", 0, true},
        MatchCase{"not in the class after", rule_with({1, phones(Phone::kR)}), "t 60\nl 50\n", 0,
                  false},
        MatchCase{"two back", rule_with({-2, phones(Phone::kS)}), "s 90\n@ 45\nt 60\n", 2, true},
        MatchCase{"before the start is silence", rule_with({-1, kPauseOnly}), "t 60\n", 0, true},
        MatchCase{"after the end is silence", rule_with({2, kPauseOnly}), "t 60\n", 0, true},
        MatchCase{"silence is no phone", rule_with({1, phones(Phone::kR)}), "t 60\n", 0, false},
        MatchCase{"a mark that holds", rule_with({0, kAnyPhone, Mark::kRises, true}),
                  "t 60 0 100 30 130\n", 0, true},
        MatchCase{"a mark that does not", rule_with({0, kAnyPhone, Mark::kRises, true}),
                  "t 60 0 130 30 100\n", 0, false},
        MatchCase{"a mark that must not hold", rule_with({0, kAnyPhone, Mark::kRises, false}),
                  "t 60\n", 0, true},
        MatchCase{"silence has no marks",
                  rule_with({1, kAnyPhone, Mark::kEndsAccentedWord, true}), "t 60\n", 0, false},
        MatchCase{"nor lacks one that must not hold",
                  rule_with({1, kAnyPhone, Mark::kEndsAccentedWord, false}), "t 60\n", 0, true},
        MatchCase{"an unknown name is a consonant to its neighbours",
                  rule_with({-1, ~phones(Phone::kPause, Phone::kAX)}), "xx 50\nt 60\n", 1, true},
        MatchCase{"a consonant before the accented syllable",
                  rule_with({0, kAnyPhone, Mark::kAccented, true}),
                  "t 60\nk 80 0 100 30 130\ni: 90\n", 0, false},
        MatchCase{"the vowel of an accented syllable",
                  rule_with({2, kAnyPhone, Mark::kAccented, true}),
                  "t 60\nk 80 0 100 30 130\ni: 90\n", 0, true},
        MatchCase{"a word's start, unaccented",
                  rule_with({1, kAnyPhone, Mark::kWeakWordStart, true}),
                  "t 60 90 100\n{ 110\n", 0, true},
        MatchCase{"inside a word", rule_with({1, kAnyPhone, Mark::kWeakWordStart, true}),
                  "t 60\n{ 110\n", 0, false}));

}  // namespace
}  // namespace sayrel::player
