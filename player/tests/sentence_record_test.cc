/*
 * Checks that a rendered sentence survives the trip through a byte stream, and that warnings sent
 * on in batches add up to the same report. encode_sentence writes the records and take_sentence
 * removes them from the front of a growing inbox. Both tests go beyond the ten warnings a list
 * keeps, because the full count has to travel apart from the kept texts.
 */
#include "player/sentence_record.h"

#include <gtest/gtest.h>

namespace {

WarningList warnings_of(int count) {
  WarningList warnings;
  for (int i = 0; i < count; ++i) warnings.add("warning " + std::to_string(i));
  return warnings;
}

// Two records arrive a byte at a time: each is taken once whole, and not before.
TEST(SentenceRecord, ComesOutAsItWentInOnceWhole) {
  std::vector<int16_t> first = {0, -32768, 32767, 12, -5};
  std::vector<int16_t> second;
  // Of these 14, ten are kept as text, so the record must carry the count separately.
  WarningList many = warnings_of(14);
  std::string stream = encode_sentence(3, first, many) + encode_sentence(9, second, WarningList());
  std::string inbox;
  std::vector<RenderedSentence> taken;
  for (char byte : stream) {
    inbox += byte;
    RenderedSentence sentence;
    while (take_sentence(inbox, sentence)) taken.push_back(sentence);
  }
  EXPECT_TRUE(inbox.empty());
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].index, 3u);
  EXPECT_EQ(taken[0].samples, first);
  EXPECT_EQ(taken[0].warnings, many.kept());
  EXPECT_EQ(taken[0].warning_count, 14u);
  EXPECT_EQ(taken[1].index, 9u);
  EXPECT_TRUE(taken[1].samples.empty());
  EXPECT_TRUE(taken[1].warnings.empty());
  EXPECT_EQ(taken[1].warning_count, 0u);
}

// Warnings gathered in pieces read as those gathered one by one.
TEST(SentenceRecord, WarningsAddedInPiecesReadAsAddedOneByOne) {
  // With 7 more warnings, the totals of 7, 10, 16 and 19 stay under the limit of ten, just fill
  // it, cross it, and start beyond it.
  for (int first : {0, 3, 9, 12}) {
    WarningList whole = warnings_of(first + 7);
    WarningList pieces = warnings_of(first);
    WarningList rest;
    for (int i = first; i < first + 7; ++i) rest.add("warning " + std::to_string(i));
    pieces.add_all(rest.kept(), rest.count());
    EXPECT_EQ(pieces.text(), whole.text()) << first;
  }
}

}  // namespace
