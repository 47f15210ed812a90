#include "phonetizer/spoken_result.h"

#include <cstring>

#include "phonetizer/table_lookup.h"

namespace tarvox {

// Searched in table order: the first symbol that prefixes the input wins.
const PhonemeMapEntry phoneme_map[] = {
    {" ", "| "},
    {"IY", "ee "}, {"EY", "ai "}, {"AE", "aa "}, {"AO", "aw "}, {"UH", "oo "},
    {"ER", "er "}, {"AH", "u "},  {"AW", "ou "}, {"IH", "i "},  {"EH", "e "},
    {"AA", "ar "}, {"OW", "oa "}, {"UW", "uu "}, {"AX", "a "},  {"AY", "ie "},
    {"OY", "oi "}, {"OH", "o "},  {"IA", "eer "}, {"EA", "air "}, {"UA", "oor "},
    {"p", "p "},   {"t", "t "},   {"k", "k "},   {"f", "f "},   {"TH", "th "},
    {"s", "s "},   {"SH", "sh "}, {"HH", "h "},  {"n", "n "},   {"l", "l "},
    {"y", "y "},   {"CH", "ch "}, {"WH", "w "},  {"b", "b "},   {"d", "d "},
    {"g", "g "},   {"v", "v "},   {"DH", "dh "}, {"z", "z "},   {"ZH", "zh "},
    {"m", "m "},   {"NG", "ng "}, {"w", "w "},   {"r", "r "},   {"JH", "j "},
    {"", ""},
};

namespace {

const PhonemeMapEntry* match_symbol(const char* input) {
  for (const PhonemeMapEntry* entry = phoneme_map; entry->name[0]; ++entry)
    if (begins_with(input, entry->name)) return entry;
  return nullptr;
}

}  // namespace

void say(const char* symbols, std::string* spoken) {
  while (*symbols) {
    const PhonemeMapEntry* entry = match_symbol(symbols);
    if (!entry) {
      // No table string has such input; skip the byte so the translation ends.
      ++symbols;
      continue;
    }
    spoken->append(entry->phonemes);
    symbols += std::strlen(entry->name);
  }
}

}  // namespace tarvox
