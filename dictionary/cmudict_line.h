// Reading one line of the CMU Pronouncing Dictionary source.
#pragma once

#include <string>
#include <vector>

namespace sayrel::dictionary {

struct SourceEntry {
  std::string headword;              // in lower case
  std::vector<std::string> phones;   // ARPAbet, vowels with their stress digit
  int variant = 1;                   // n for an alternate "word(n)"
};

// True when the line holds an entry the dictionary keeps: a headword that
// begins with a letter or an apostrophe and is not an alternate ("word(2)").
// Comments ("# ...") after the phones are dropped.
bool parse_cmudict_line(const std::string& line, SourceEntry* entry);

// The same, keeping alternates too: "read(2)" gives the headword "read" with
// variant 2.
bool parse_cmudict_variant(const std::string& line, SourceEntry* entry);

}  // namespace sayrel::dictionary
