#include "dictionary/british_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

std::vector<NumberedEntry> source_of(std::initializer_list<const char*> lines) {
  std::vector<NumberedEntry> entries;
  int number = 0;
  for (const char* line : lines) {
    SourceEntry entry;
    // Counted before parsing, so a line the parser refuses still takes up its number.
    ++number;
    if (parse_cmudict_variant(line, &entry)) entries.push_back({entry, number});
  }
  return entries;
}

// Joins the phones of every entry with this headword, so a word kept twice would show up as a
// doubled pronunciation and a missing word as an empty text.
std::string phones_of(const std::vector<NumberedEntry>& entries, const std::string& headword) {
  std::string text;
  for (const NumberedEntry& numbered : entries)
    if (numbered.entry.headword == headword)
      for (const std::string& phone : numbered.entry.phones) text += (text.empty() ? "" : " ") + phone;
  return text;
}

TEST(BritishSource, KeepsOneEntryAWordChosenOverriddenOrMadeBritish) {
  BritishData data;
  data.bath_stems.stems = {"class"};
  data.overrides = {{"of", words_of("OH1 V")}, {"yoghurt", words_of("Y OH1 G ER0 T")}};
  // The source below has no third variant of live, which forces the fallback to the first.
  data.homographs = {{"read", 2}, {"live", 3}};
  std::vector<NumberedEntry> kept = british_entries(
      source_of({"class  K L AE1 S", "live  L AY1 V", "live(2)  L IH1 V", "new  N UW1", "of  AH1 V",
                 "read  R EH1 D", "read(2)  R IY1 D", "tomato(2)  T AH0 M AA1 T OW2"}),
      data);

  std::vector<std::string> headwords;
  for (const NumberedEntry& numbered : kept) headwords.push_back(numbered.entry.headword);
  // Tomato is absent: the source has only its second variant and no list asks for that one.
  EXPECT_EQ(headwords, (std::vector<std::string>{"class", "live", "new", "of", "read", "yoghurt"}));
  EXPECT_EQ(phones_of(kept, "class"), "K L AA1 S");      // a BATH word
  EXPECT_EQ(phones_of(kept, "new"), "N Y UW1");          // the rules run on source words
  EXPECT_EQ(phones_of(kept, "of"), "OH1 V");             // the override wins
  EXPECT_EQ(phones_of(kept, "read"), "R IY1 D");         // the homograph list's variant
  EXPECT_EQ(phones_of(kept, "live"), "L AY1 V");         // a variant the source lacks: the first
  EXPECT_EQ(phones_of(kept, "yoghurt"), "Y OH1 G ER0 T");  // a word only the overrides have
  EXPECT_EQ(kept[4].line, 7);                            // the source line of the variant kept
  // Yoghurt has no source line; real lines count from 1, so 0 cannot be mistaken for one.
  EXPECT_EQ(kept[5].line, 0);
}

}  // namespace

}  // namespace sayrel::dictionary
