#include "textinput/sentence_split.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace

}  // namespace sayrel::textinput
