#include "phonetizer/context_rules_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "phonetizer/config.h"
#include "regex/regex.h"

namespace tarvox {

namespace {

class ContextRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    compile_context_rules();
    phones_init(100, 100, &phones_);
  }
  void TearDown() override {
    phones_free(&phones_);
    free_context_rules();
  }

  // The phrase string after the rules, as the PhoneString holds it.
  std::string apply(const std::string& text) {
    // Taking the larger size keeps a short string from shrinking the buffer left by an earlier
    // call. The explicit int32_t is needed because the two arguments differ in type.
    phones_resize(std::max<int32_t>(phones_.text_capacity, text.size()), phones_.entry_capacity,
                  &phones_);
    // std::string::copy writes no terminating NUL, so the next line has to add it.
    text.copy(phones_.text, text.size());
    phones_.text[text.size()] = '\0';
    apply_context_rules(&phones_);
    return phones_.text;
  }

  PhoneString phones_{};
};

struct Rewrite {
  const char* input;
  const char* output;
};

class RewriteTest : public ContextRulesTest, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(RewriteTest, RewritesThePhraseString) {
  EXPECT_EQ(apply(GetParam().input), GetParam().output);
}

// An underscore marks the side on which a phone joins its neighbour: "k l" becomes "k_ _l", and
// the middle one of three, as the t in "s t r", gets both. Cases with equal input and output pin
// what the rules must leave alone, such as an r before a stressed vowel.
INSTANTIATE_TEST_SUITE_P(
    PhraseStrings, RewriteTest,
    ::testing::Values(
        // street: rule order gives _t_ (not t_), and r still sees the consumed t.
        Rewrite{"## s t r * ee t ##", "## s _t_ _r * ee t ##"},
        Rewrite{"## s t r ee ##", "## s _t_ _r ee ##"},
        Rewrite{"## k l * ee n ##", "## k_ _l * ee n ##"},
        Rewrite{"## s k * ai ##", "## s_ _k * ai ##"},
        Rewrite{"## p l * ee z ##", "## p_ _l * ee z ##"},
        Rewrite{"## s w * i m ##", "## s_ _w * i m ##"},
        Rewrite{"## t r * ee ##", "## t_ _r * ee ##"},
        Rewrite{"## s p r * ai ##", "## s _p_ _r * ai ##"},
        Rewrite{"## s t * o p ##", "## s_ _t * o p ##"},
        // cat in: the t before a word mark and a vowel.
        Rewrite{"## k * a t | i n ##", "## k * a t$ | i n ##"},
        Rewrite{"## h * a p . i ##", "## h * a p$ . ee ##"},
        Rewrite{"## h * a p . i . e ##", "## h * a p$ . ee . e ##"},
        Rewrite{"## g * oo ##", "## g * uu ##"},
        Rewrite{"## t * oo | * a n ##", "## t * uu | * a n ##"},
        Rewrite{"## f * ai r | m * ee ##", "## f * air | m * ee ##"},
        Rewrite{"## f * ai r | * a n ##", "## f * air | * a n ##"},
        Rewrite{"## h * ie r . d ##", "## h * ie @ . d ##"},
        Rewrite{"## n * ee r ##", "## n * eer ##"},
        // car. and four.: an r before the closing boundary is gone.
        Rewrite{"## k * ar r ##", "## k * ar ##"},
        Rewrite{"## f * aw r ##", "## f * aw ##"},
        Rewrite{"## f * oa r ##", "## f * oa @ ##"},
        Rewrite{"## b * e r # ## m * ee ##", "## b * e # ## m * ee ##"},
        Rewrite{"## r * e d ##", "## r * e d ##"},
        Rewrite{"", ""}, Rewrite{"abc", "abc"}, Rewrite{"##", "##"}));

// Counts runs of '#', not single characters, so "## a # b ##" gives 3.
int count_boundaries(const std::string& text) {
  int marks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || text[i - 1] != '#')) ++marks;
  }
  return marks;
}

// Every hundredth word follows a "#", which makes 20 inner boundaries. Each word grows by 3
// characters, so an input of 30005 becomes 36005 and no longer fits the buffer that apply sized
// for the input. The count of 21 is set beforehand to show that rewriting leaves it as it was.
TEST_F(ContextRulesTest, KeepsALongOutputWholeAndItsBoundaries) {
  std::string input = "##";
  std::string expected = "##";
  for (int word = 0; word < 2000; ++word) {
    input += word % 100 == 99 ? " # s t r * ee t" : " | s t r * ee t";
    expected += word % 100 == 99 ? " # s _t_ _r * ee t" : " | s _t_ _r * ee t";
  }
  input += " ##";
  expected += " ##";
  phones_.count = 21;
  std::string output = apply(input);
  EXPECT_EQ(output, expected);
  EXPECT_GE(phones_.text_capacity, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(count_boundaries(output), count_boundaries(input));
  EXPECT_EQ(phones_.count, 21);
}

// Pins the number of rules, so adding or removing one means changing 31 here. The messages number
// the rules from 1.
TEST_F(ContextRulesTest, TableHasAllRulesCompiled) {
  ASSERT_EQ(n_context_rules, 31);
  for (int32_t i = 0; i < n_context_rules; ++i) {
    EXPECT_NE(context_rules[i].left_program, nullptr) << "rule " << i + 1;
    EXPECT_NE(context_rules[i].right_program, nullptr) << "rule " << i + 1;
  }
}

// The table's rules tried all at once give what each tried on its own gives, on phrase
// strings of the table's phonemes and marks in any order, short ones (where the text's
// start and end cut the window) and long ones.
TEST_F(ContextRulesTest, AllRulesAtOnceRewriteAsEachOnItsOwn) {
  const char* tokens[] = {"##", "#", "|", ".", "-", "+", "*", "~", "s", "t", "p", "k", "r",
                          "w", "y", "l", "i", "ee", "oo", "uu", "ai", "ie", "oa", "oi", "ou",
                          "a", "e", "o", "u", "n", "L", "M", "N", "r ##", "@", "aa", "th"};
  std::mt19937 random(38);
  for (int sentence = 0; sentence < 4000; ++sentence) {
    std::string text;
    int length = static_cast<int>(random() % (sentence < 2000 ? 6 : 60));
    for (int i = 0; i < length; ++i) {
      if (i > 0 || random() % 2) text += ' ';
      text += tokens[random() % (sizeof tokens / sizeof tokens[0])];
    }
    if (random() % 4 == 0) text += ' ';
    std::string at_once = text, one_by_one = text;
    rewrite_with_rules(context_rules, n_context_rules, &at_once);
    rewrite_rule_by_rule(context_rules, n_context_rules, &one_by_one);
    ASSERT_EQ(at_once, one_by_one) << "'" << text << "'";
  }
}

// Rules of other shapes than the table's: right sides that are no chains of byte tests,
// one with a way that is empty, and a longer target. Each is tried wherever its target's
// first byte stands, whatever follows it.
class OtherShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (ContextRule& rule : rules_) {
      rule.left_program = regex_compile(rule.left_pattern);
      rule.right_program = regex_compile(rule.right_pattern);
    }
  }
  void TearDown() override {
    for (ContextRule& rule : rules_) {
      regex_free(rule.left_program);
      regex_free(rule.right_program);
    }
  }

  ContextRule rules_[5] = {
      {"", nullptr, "t", "^ a+ b", nullptr, "T"},
      {"", nullptr, "t", "^( x)?$", nullptr, "Q"},
      {"", nullptr, "d", "^( x)?", nullptr, "D"},
      {"x $", nullptr, "ab", "", nullptr, "AB"},
      {"", nullptr, "s", "^[^ ]", nullptr, "S"},
  };
};

TEST_F(OtherShapesTest, RewritesWhereverTheRulesFit) {
  for (const Rewrite& rewrite :
       {Rewrite{"t aa b", "T aa b"}, Rewrite{"t a c", "t a c"}, Rewrite{"t", "Q"},
        Rewrite{"t x", "Q x"}, Rewrite{"tt", "tQ"}, Rewrite{"d", "D"}, Rewrite{"dy", "Dy"},
        Rewrite{"x ab", "x AB"}, Rewrite{"y ab", "y ab"}, Rewrite{"x a b", "x a b"},
        Rewrite{"sa s", "Sa s"}, Rewrite{"s", "s"}}) {
    std::string text = rewrite.input;
    rewrite_with_rules(rules_, 5, &text);
    EXPECT_EQ(text, rewrite.output) << "'" << rewrite.input << "'";
  }
}

// Both Configs share one set of compiled programs. Freeing the first must leave them working for
// the second, and freeing the second must clear them. The fixture is not used because it compiles
// the rules for itself.
TEST(ContextRuleUsers, ProgramsLiveUntilTheLastEngineIsFreed) {
  Config first;
  Config second;
  config_init(&first);
  config_init(&second);
  config_free(&first);
  std::string text = "## s t r * ee t ##";
  rewrite_with_rules(context_rules, n_context_rules, &text);
  EXPECT_EQ(text, "## s _t_ _r * ee t ##");
  config_free(&second);
  EXPECT_EQ(context_rules[1].left_program, nullptr);
  // One free more than there were users must do no harm, and rules without programs must leave the
  // text unchanged.
  free_context_rules();
  text = "## s t r * ee t ##";
  rewrite_with_rules(context_rules, n_context_rules, &text);
  EXPECT_EQ(text, "## s t r * ee t ##");
}

}  // namespace

}  // namespace tarvox
