// Which letters of a headword spell each of its source phones, for the rules
// that the sound alone cannot decide (the "a" of class against the "a" of
// classic, the "o" of sorry against the "o" of story).
#pragma once

#include <string>
#include <vector>

namespace sayrel::dictionary {

// Letters [begin, end) of the headword; empty when the phone has no letter
// of its own.
struct LetterSpan {
  size_t begin = 0;
  size_t end = 0;
  bool empty() const { return begin == end; }
};

// One span per phone (ARPAbet, with or without its stress digit). A vowel's
// span covers the whole run of vowel letters its letter stands in ("au" of
// cause, "ew" of new); a consonant's covers its letter alone.
std::vector<LetterSpan> align_spelling(const std::string& headword,
                                       const std::vector<std::string>& phones);

}  // namespace sayrel::dictionary
