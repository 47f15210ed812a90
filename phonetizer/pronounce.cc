#include "phonetizer/pronounce.h"
#include "phonetizer/pronounce_testing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "phonetizer/allocation.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/normalise.h"
#include "phonetizer/syllables.h"

namespace tarvox {

namespace {

char* lower_case_copy(const char* text) {
  char* copy = checked_strdup(text);
  for (char* c = copy; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  return copy;
}

// Dictionary pronunciations bring their own stress marks; only those made by
// the rules are stressed here.
char* pronunciation_of(const char* text, Config* config) {
  if (const char* found = dictionary_pronunciation(text, config))
    return syllabify(checked_strdup(found), config);
  char* lower = lower_case_copy(text);
  char* pronunciation;
  if (const char* found = dictionary_pronunciation(lower, config))
    pronunciation = syllabify(checked_strdup(found), config);
  else
    pronunciation =
        assign_stress(syllabify(checked_strdup(rules_pronunciation(lower, config)), config));
  std::free(lower);
  return pronunciation;
}

}  // namespace

void pronounce_words(Config* config, WordList* words) {
  for (int32_t i = 0; i < words->count; ++i) {
    Word* word = words->items[i];
    word->pronunciation =
        word->word_class == WC_BOUNDARY ? checked_strdup("") : pronunciation_of(word->text, config);
  }
}

const char* dictionary_pronunciation(const char* word, const Config* config) {
  if (!config->dictionary) return nullptr;
  return dict_lookup(config->dictionary, word);
}

// A result shorter than the mark and its blank is dropped whole rather than
// cut before its start.
const char* rules_pronunciation(const char* word, Config* config) {
  std::string& pronunciation = config->rules_pronunciation;
  pronunciation = normalise_text(&config->normaliser, word);
  pronunciation.resize(pronunciation.size() - std::min<size_t>(2, pronunciation.size()));
  return pronunciation.c_str();
}

}  // namespace tarvox
