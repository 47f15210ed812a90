/*
 * Runs sentences through tokenize_sentence and insert_phrase_breaks and checks the resulting word
 * texts, classes and list sizes. The Sentence fixture resets its buffers, feeds the text in
 * character by character and then tokenizes; phrase breaks are a separate second step because they
 * depend on the classes that the first step assigns. The parameterized suites inherit the same
 * fixture, and the longer sentences probe when the word list grows.
 */
#include "phonetizer/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "phonetizer/table_lookup.h"
#include "phonetizer/tests/sentence_buffers.h"

namespace tarvox {

namespace {

class Sentence : public testing::Test {
 protected:
  void tokenize(const std::string& sentence) {
    // Resetting first lets a test tokenize several sentences in turn with the same buffers.
    reset_sentence(&text_, &words_);
    for (char c : sentence) text_add_char(c, &text_);
    tokenize_sentence(&config_, &text_, &words_);
  }

  void tokenize_with_breaks(const std::string& sentence) {
    tokenize(sentence);
    insert_phrase_breaks(&words_);
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (int32_t i = 0; i < words_.count; ++i) result.push_back(words_.items[i]->text);
    return result;
  }

  std::vector<int32_t> classes() const {
    std::vector<int32_t> result;
    for (int32_t i = 0; i < words_.count; ++i) result.push_back(words_.items[i]->word_class);
    return result;
  }

  Config config_{};
  SentenceBuffers buffers_;
  // Short names for parts of buffers_, which is declared first and so is already constructed when
  // they are bound.
  TextBuffer& text_ = buffers_.text;
  WordList& words_ = buffers_.words;
};

// Leaves a space after the last copy too; blanks make no word, so word counts are unaffected.
std::string repeated(const std::string& words, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += words + " ";
  return text;
}

TEST(FunctionWords, Holds149SortedWords) {
  ASSERT_EQ(count_entries(function_words), 149);
  // The table has to be strictly ascending in strcmp order, which also excludes duplicates.
  for (int i = 1; i < 149; ++i)
    EXPECT_LT(std::strcmp(function_words[i - 1].name, function_words[i].name), 0) << i;
}

struct Classed {
  const char* token;
  int32_t word_class;
};
std::ostream& operator<<(std::ostream& out, const Classed& c) { return out << c.token; }

class WordClassTest : public Sentence, public testing::WithParamInterface<Classed> {};

TEST_P(WordClassTest, ClassesTheToken) {
  tokenize(GetParam().token);
  ASSERT_EQ(words_.count, 1);
  EXPECT_STREQ(words_.items[0]->text, GetParam().token);
  EXPECT_EQ(words_.items[0]->word_class, GetParam().word_class);
}

// Matching is case-sensitive, so "The" is not found among the function words and counts as
// content. Content needs at least one ASCII letter or digit: "\xe9t\xe9" has its t, while
// "\x80\xe9\xff" has none and becomes a boundary. The tab in "the\t" stays in the token and
// prevents the match.
INSTANTIATE_TEST_SUITE_P(
    Tokens, WordClassTest,
    testing::Values(Classed{"the", WC_FUNCTION}, Classed{"The", WC_CONTENT},
                    Classed{"THE", WC_CONTENT}, Classed{"aren't", WC_FUNCTION},
                    Classed{"can't", WC_FUNCTION}, Classed{"Aren't", WC_CONTENT},
                    Classed{"a", WC_FUNCTION}, Classed{"yours", WC_FUNCTION},
                    Classed{"immediately", WC_FUNCTION}, Classed{"cat", WC_CONTENT},
                    Classed{".", WC_BOUNDARY}, Classed{",", WC_BOUNDARY}, Classed{"&", WC_BOUNDARY},
                    Classed{"--", WC_BOUNDARY}, Classed{"\x80\xe9\xff", WC_BOUNDARY},
                    Classed{"\xe9t\xe9", WC_CONTENT}, Classed{"3", WC_CONTENT},
                    Classed{"x", WC_CONTENT}, Classed{"a-b", WC_CONTENT}, Classed{"$5", WC_CONTENT},
                    Classed{"the\t", WC_CONTENT}));

TEST_F(Sentence, SplitsAtBlanksOnly) {
  tokenize("  cat\tdog   sat\r ");
  EXPECT_EQ(texts(), (std::vector<std::string>{"cat\tdog", "sat\r"}));
}

TEST_F(Sentence, AnEmptyOrBlankSentenceHasNoWords) {
  for (const char* sentence : {"", "     "}) {
    tokenize_with_breaks(sentence);
    EXPECT_EQ(words_.count, 0) << '"' << sentence << '"';
    // 100 is the capacity the buffers start with, and a sentence without words does not make it
    // grow.
    EXPECT_EQ(words_.capacity, 100);
  }
}

struct Breaks {
  const char* sentence;
  std::vector<std::string> words;
};
std::ostream& operator<<(std::ostream& out, const Breaks& b) { return out << b.sentence; }

class PhraseBreakTest : public Sentence, public testing::WithParamInterface<Breaks> {};

TEST_P(PhraseBreakTest, BreaksBetweenContentAndFunctionWords) {
  tokenize_with_breaks(GetParam().sentence);
  EXPECT_EQ(texts(), GetParam().words);
  for (int32_t i = 0; i < words_.count; ++i) {
    // An empty text identifies an inserted break, since the tokenizer never yields an empty token.
    if (words_.items[i]->text[0] == '\0') {
      EXPECT_EQ(words_.items[i]->word_class, WC_BOUNDARY) << i;
    }
    EXPECT_EQ(words_.items[i]->pronunciation, nullptr) << i;
  }
}

// A break is an empty word put where a content word is directly followed by a function word. In
// "cat , and dog" the comma stands between the two, so nothing is inserted, and "\xe9\xe9 the"
// starts with a boundary token, not a content word.
INSTANTIATE_TEST_SUITE_P(
    Sentences, PhraseBreakTest,
    testing::Values(Breaks{"cat sat on the mat", {"cat", "sat", "", "on", "the", "mat"}},
                    Breaks{"on the mat", {"on", "the", "mat"}},
                    Breaks{"dogs and cats or birds",
                           {"dogs", "", "and", "cats", "", "or", "birds"}},
                    Breaks{"cat , and dog", {"cat", ",", "and", "dog"}},
                    Breaks{"The cat", {"The", "cat"}}, Breaks{"go to", {"go", "", "to"}},
                    Breaks{"\xe9\xe9 the", {"\xe9\xe9", "the"}}));

TEST_F(Sentence, EveryTextIsHeldByOneWordAfterBreaks) {
  tokenize("big dogs and small cats or birds");
  // The first word is never moved, so its text pointer must come through unchanged.
  const char* first = words_.items[0]->text;
  insert_phrase_breaks(&words_);
  EXPECT_EQ(words_.items[0]->text, first);
  // Seven words gain two breaks, so nine distinct pointers are expected; a text shared by two
  // slots would make the set smaller.
  std::set<const char*> held;
  for (int32_t i = 0; i < words_.count; ++i) held.insert(words_.items[i]->text);
  EXPECT_EQ(held.size(), static_cast<size_t>(words_.count));
}

struct Growth {
  std::string sentence;
  int32_t tokens;
  int32_t capacity_after_tokens;
  int32_t count_after_breaks;
  int32_t capacity_after_breaks;
};
std::ostream& operator<<(std::ostream& out, const Growth& g) { return out << g.tokens; }

class WordListGrowthTest : public Sentence, public testing::WithParamInterface<Growth> {};

TEST_P(WordListGrowthTest, GrowsByDoublingOnlyWhenFull) {
  tokenize(GetParam().sentence);
  EXPECT_EQ(words_.count, GetParam().tokens);
  EXPECT_EQ(words_.capacity, GetParam().capacity_after_tokens);
  insert_phrase_breaks(&words_);
  EXPECT_EQ(words_.count, GetParam().count_after_breaks);
  EXPECT_EQ(words_.capacity, GetParam().capacity_after_breaks);
}

// Both steps keep one slot free: 99 words fit in 100 slots, but 100 words need 101 and double the
// list to 200. With 300 words it doubles twice, to 400.
INSTANTIATE_TEST_SUITE_P(
    Sentences, WordListGrowthTest,
    testing::Values(Growth{repeated("cat", 99), 99, 100, 99, 100},
                    Growth{repeated("cat", 100), 100, 200, 100, 200},
                    Growth{repeated("cat", 300), 300, 400, 300, 400},
                    Growth{repeated("cat the", 30), 60, 100, 90, 100},
                    Growth{repeated("cat the", 51), 102, 200, 153, 200},
                    // 66 words and 33 breaks leave one slot free; 68 and 34 would not.
                    Growth{repeated("cat the", 33), 66, 100, 99, 100},
                    Growth{repeated("cat the", 34), 68, 100, 102, 200}));

TEST_F(Sentence, BreaksAtCapacityKeepEveryWordInOrder) {
  tokenize_with_breaks(repeated("cat the", 34));
  // 68 words and 34 breaks make 102, more than the 100 slots, so the list has to grow before the
  // words are moved.
  std::vector<std::string> expected;
  for (int i = 0; i < 34; ++i) expected.insert(expected.end(), {"cat", "", "the"});
  EXPECT_EQ(texts(), expected);
  std::vector<int32_t> expected_classes;
  for (int i = 0; i < 34; ++i)
    expected_classes.insert(expected_classes.end(), {WC_CONTENT, WC_BOUNDARY, WC_FUNCTION});
  EXPECT_EQ(classes(), expected_classes);
}

TEST_F(Sentence, KeepsTheGrownCapacityForTheNextSentence) {
  tokenize_with_breaks(repeated("word", 300));
  tokenize_with_breaks("word");
  EXPECT_EQ(words_.count, 1);
  // The 300 words brought it to 400; the reset empties the list without shrinking it.
  EXPECT_EQ(words_.capacity, 400);
}

}  // namespace

}  // namespace tarvox
