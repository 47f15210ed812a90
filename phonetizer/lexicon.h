// The user's own pronunciations, looked up before the dictionary. Entries are
// in the dictionary's form (internal phoneme names, syllable and stress marks)
// under their headwords as the user wrote them.
#pragma once

#include <string>
#include <unordered_map>

namespace tarvox {

struct Lexicon {
  std::unordered_map<std::string, std::string> pronunciations;
};

// The entry for the word as written, else for its lower-case form, as the
// dictionary is searched; null without an entry or without a lexicon.
const char* lexicon_lookup(const Lexicon* lexicon, const char* word);

}  // namespace tarvox
