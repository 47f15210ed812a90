#include "textinput/sentence_split.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace sayrel::textinput {

namespace {

using ::testing::ElementsAre;

TEST(SentenceSplit, CutsAfterEachSentenceEndAndDropsTheBlankThatEndsIt) {
  EXPECT_THAT(sentences_of("Hello"), ElementsAre("Hello"));
  EXPECT_THAT(sentences_of(""), ElementsAre(""));
  EXPECT_THAT(sentences_of("One. Two!\nThree?  Four"), ElementsAre("One.", "Two!", "Three?", " Four"));
  EXPECT_THAT(sentences_of("Mr.Smith paid $3.50."), ElementsAre("Mr.Smith paid $3.50."));
  EXPECT_THAT(sentences_of("End.\n"), ElementsAre("End.", ""));
}

// Only a run-on sentence is cut: its opening clause first, then parts up to a clause mark or
// a blank, none longer than a run-on sentence; the blank at each cut is left out as at a
// sentence end, and nothing else is lost.
TEST(SentenceSplit, ARunOnSentenceIsSpokenInParts) {
  std::string clauses;
  while (clauses.size() <= 4 * kRunOnBytes) clauses += "the train was late again, and we waited ";
  std::string words;
  while (words.size() <= 4 * kRunOnBytes) words += "word ";
  const std::string unbroken(kRunOnBytes + 1, 'x');
  const std::string ordinary = clauses.substr(0, kRunOnBytes - 1) + ". Next";
  struct Case {
    const std::string& text;
    size_t opening;  // bytes of the first part
    char part_end;   // the last byte of each part but the last
  };
  for (const Case& c : {Case{clauses, 65, ','}, Case{words, 199, 'd'},
                        Case{unbroken, unbroken.size(), 0}, Case{ordinary, kRunOnBytes, 0}}) {
    std::vector<std::string_view> parts = sentences_of(c.text);
    EXPECT_EQ(parts.front().size(), c.opening) << c.text;
    size_t bytes = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      bytes += parts[i].size() + (i + 1 < parts.size() ? 1 : 0);
      if (c.part_end == 0) continue;
      EXPECT_LE(parts[i].size(), kRunOnBytes);
      if (i + 1 < parts.size()) {
        EXPECT_EQ(parts[i].back(), c.part_end);
      }
    }
    EXPECT_EQ(bytes, c.text.size());
    if (c.part_end != 0) {
      EXPECT_GT(parts.size(), 4u);
    }
  }
  EXPECT_THAT(sentences_of(clauses + ". Next", RunOn::whole), ElementsAre(clauses + ".", "Next"));
}

}  // namespace

}  // namespace sayrel::textinput
