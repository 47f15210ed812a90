// The source's entries as the dictionary keeps them, in British English: one
// a headword (the variant the homograph list names, else the first), the
// override list's phones where it has the word, and the British rules'
// phones for every other word.
#pragma once

#include <vector>

#include "dictionary/cmudict_line.h"
#include "dictionary/data_lists.h"

namespace sayrel::dictionary {

struct BritishData {
  BathStems bath_stems;
  Overrides overrides;
  Homographs homographs;
};

struct NumberedEntry {
  SourceEntry entry;
  int line = 0;  // the source line, for messages; 0 for a word only the override list has
};

// The source entries in their order, variants included; words that only the
// override list has come last, in its order.
std::vector<NumberedEntry> british_entries(const std::vector<NumberedEntry>& source, const BritishData& data);

}  // namespace sayrel::dictionary
