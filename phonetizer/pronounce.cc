#include "phonetizer/pronounce.h"
#include "phonetizer/pronounce_testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "phonetizer/allocation.h"
#include "phonetizer/diagnostics.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/lexicon.h"
#include "phonetizer/normalise.h"
#include "phonetizer/pronunciation_cache.h"
#include "phonetizer/syllables.h"

namespace tarvox {

namespace {

char* lower_case_copy(const char* text) {
  char* copy = checked_strdup(text);
  for (char* c = copy; *c; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  return copy;
}

// The user's lexicon comes first. Its pronunciations and the dictionary's
// bring their own stress marks; only those made by the rules are stressed here.
char* pronunciation_of(const char* text, Config* config) {
  if (const char* own = lexicon_lookup(config->lexicon, text))
    return syllabify(checked_strdup(own), config);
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

PronunciationSources sources_of(const Config* config) {
  const Dictionary* dictionary = config->dictionary;
  return {dictionary, dictionary ? dictionary->serial : 0, config->lexicon};
}

// A word met before gets what it got then, copied into one of the list's strings. One
// whose making said something is not kept, so that each time it is met it says it again.
void pronounce_remembered(Word* word, Config* config, WordList* words) {
  PronunciationCache* cache = config->pronunciations;
  PronunciationSources sources = sources_of(config);
  const char* kept =
      cache ? pronunciation_cache_find(cache, sources, word->text, word->word_class) : nullptr;
  if (kept) {
    word->pronunciation = words_copy_string(words, kept, std::strlen(kept), &word->pronunciation_room);
    return;
  }
  uint64_t said_before = diagnostics_written();
  word->pronunciation = pronunciation_of(word->text, config);
  word->pronunciation_room = 0;
  if (cache && diagnostics_written() == said_before)
    pronunciation_cache_keep(cache, sources, word->text, word->word_class, word->pronunciation);
}

}  // namespace

void pronounce_words(Config* config, WordList* words) {
  for (int32_t i = 0; i < words->count; ++i) {
    Word* word = words->items[i];
    if (word->word_class == WC_BOUNDARY)
      word->pronunciation = words_copy_string(words, "", 0, &word->pronunciation_room);
    else
      pronounce_remembered(word, config, words);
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
