#include "speechd/sentence_split.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace sayrel::speechd {

namespace {

using ::testing::ElementsAre;

TEST(SentenceSplit, CutsAfterEachSentenceEndAndDropsTheBlankThatEndsIt) {
  EXPECT_THAT(sentences_of("Hello"), ElementsAre("Hello"));
  EXPECT_THAT(sentences_of(""), ElementsAre(""));
  // One blank goes with each cut; the second one before Four stays.
  EXPECT_THAT(sentences_of("One. Two!\nThree?  Four"), ElementsAre("One.", "Two!", "Three?", " Four"));
  EXPECT_THAT(sentences_of("Mr.Smith paid $3.50."), ElementsAre("Mr.Smith paid $3.50."));
  EXPECT_THAT(sentences_of("End.\n"), ElementsAre("End.", ""));
}

// Only a run-on sentence is cut, once, after its opening clause or else at a blank; the
// blank there is left out as at a sentence end, and nothing else is lost.
TEST(SentenceSplit, ARunOnSentenceHasItsOpeningSpokenApart) {
  std::string clauses;
  while (clauses.size() <= kRunOnBytes) clauses += "the train was late again, and we waited ";
  std::string words;
  while (words.size() <= kRunOnBytes) words += "word ";
  std::string unbroken(kRunOnBytes + 1, 'x');
  const std::string ordinary = clauses.substr(0, kRunOnBytes - 1) + ". Next";
  struct Case {
    const std::string& text;
    size_t opening;  // bytes of the first view; 0: not cut
  };
  for (const Case& c : {Case{clauses, 65}, Case{words, 199}, Case{unbroken, 0}, Case{ordinary, 0}}) {
    std::vector<std::string_view> sentences = sentences_of(c.text);
    if (c.opening == 0) {
      EXPECT_EQ(sentences.front().size(), c.text == ordinary ? kRunOnBytes : c.text.size());
      continue;
    }
    ASSERT_EQ(sentences.size(), 2u) << c.text;
    EXPECT_EQ(sentences[0].size(), c.opening);
    EXPECT_EQ(sentences[0].size() + 1 + sentences[1].size(), c.text.size());
  }
  EXPECT_EQ(sentences_of(clauses)[0].back(), ',');
}

}  // namespace

}  // namespace sayrel::speechd
