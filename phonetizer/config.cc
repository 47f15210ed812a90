#include "phonetizer/config.h"

#include <cstdlib>

#include "phonetizer/context_rules.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/low_level.h"
#include "phonetizer/output.h"
#include "phonetizer/pronunciation_cache.h"
#include "phonetizer/syllables.h"
#include "phonetizer/table_lookup.h"

namespace tarvox {

// Overwrites the whole record, so a Config that still owns buffers must go through config_free
// first.
void config_init(Config* config) {
  *config = Config{};
  text_init(1024, &config->text);
  words_init(100, &config->words);
  phones_init(100, 100, &config->phones);
  spl_init(100, &config->spl);
  spn_init(100, 100, &config->spn);
  frames_init(100, 100, &config->frames);
  config->n_broad_cats = count_entries(broad_cats);
  config->pronunciations = pronunciation_cache_new();
  compile_context_rules();
}

void config_free(Config* config) {
  close_output(config);
  text_free(&config->text);
  words_free(&config->words);
  phones_free(&config->phones);
  spl_free(&config->spl);
  spn_free(&config->spn);
  frames_free(&config->frames);
  diphone_db_free(config);
  free_context_rules();
  pronunciation_cache_free(config->pronunciations);
  config->pronunciations = nullptr;
  // config_init opens no dictionary, so there may be none to close.
  if (config->dictionary) {
    dict_close(config->dictionary);
    config->dictionary = nullptr;
  }
}

void reset_sentence(TextBuffer* text, WordList* words) {
  text->chars[0] = '\0';
  text->length = 0;
  for (int32_t i = 0; i < words->count; ++i) {
    Word* word = words->items[i];
    words_keep_spare(words, word->text, word->text_room);
    words_keep_spare(words, word->pronunciation, word->pronunciation_room);
    word->text = nullptr;
    word->pronunciation = nullptr;
    word->text_room = word->pronunciation_room = 0;
  }
}

}  // namespace tarvox
