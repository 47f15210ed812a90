#include "dictionary/bath_stems.h"

namespace sayrel::dictionary {

namespace {

// Endings that keep a stem's broad A (classes, passed, dancing, vastly); not
// those of classic, passage or passive, where the A is short.
const char* const kDerivedEndings[] = {"",   "s",    "es",  "ed",   "d",    "ing",  "ings", "er",
                                       "ers", "est", "ly",  "y",    "ie",   "ies",  "en",   "ful",
                                       "ment", "ments", "ness", "less"};

bool is_derived_ending(const std::string& rest) {
  for (const char* ending : kDerivedEndings)
    if (rest == ending) return true;
  return false;
}

// What follows the stem: a derived ending, maybe followed by a word of its
// own of four letters or more (passport, afternoon, masterclass; not the
// age of passage or the ion of passion).
bool fits_after_stem(const std::string& rest, const std::unordered_set<std::string>& headwords) {
  if (is_derived_ending(rest)) return true;
  for (const char* ending : kDerivedEndings) {
    std::string prefix = ending;
    if (rest.compare(0, prefix.size(), prefix) != 0) continue;
    std::string word = rest.substr(prefix.size());
    if (word.size() >= 4 && headwords.count(word)) return true;
  }
  return false;
}

// What comes before the stem: nothing, or a word of its own (newcastle, overpass).
bool fits_before_stem(const std::string& before, const std::unordered_set<std::string>& headwords) {
  return before.empty() || (before.size() >= 2 && headwords.count(before));
}

}  // namespace

StemMatch find_bath_stem(const std::string& headword, const BathStems& stems,
                         const std::unordered_set<std::string>& headwords) {
  for (const std::string& stem : stems.stems) {
    // A stem that ends in a silent e loses it before a vowel (dancing, sampler).
    std::string bare = stem.back() == 'e' ? stem.substr(0, stem.size() - 1) : stem;
    for (size_t at = headword.find(bare); at != std::string::npos; at = headword.find(bare, at + 1)) {
      if (!fits_before_stem(headword.substr(0, at), headwords)) continue;
      std::string rest = headword.substr(at + bare.size());
      bool fits = headword.compare(at, stem.size(), stem) == 0 &&
                  fits_after_stem(rest.substr(stem.size() - bare.size()), headwords);
      if (fits) return {true, at, at + stem.size()};
      if (bare != stem && !rest.empty() && std::string("aeiouy").find(rest[0]) != std::string::npos &&
          is_derived_ending(rest))
        return {true, at, at + bare.size()};
    }
  }
  return {};
}

}  // namespace sayrel::dictionary
