/*
 * Tries the word's exact spelling, then an ASCII lower-cased copy, and returns a pointer into text
 * the lexicon owns.
 */
#include "phonetizer/lexicon.h"

namespace tarvox {

namespace {

const char* entry_of(const Lexicon& lexicon, const std::string& word) {
  auto found = lexicon.pronunciations.find(word);
  return found == lexicon.pronunciations.end() ? nullptr : found->second.c_str();
}

}  // namespace

const char* lexicon_lookup(const Lexicon* lexicon, const char* word) {
  if (!lexicon || lexicon->pronunciations.empty()) return nullptr;
  std::string written(word);
  if (const char* found = entry_of(*lexicon, written)) return found;
  std::string lower = written;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Only the word is lowered, so "BOB" does not find an entry headed "Bob".
  return lower == written ? nullptr : entry_of(*lexicon, lower);
}

}  // namespace tarvox
