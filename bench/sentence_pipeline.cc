#include "bench/sentence_pipeline.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "phonetizer/context_rules.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/durations.h"
#include "phonetizer/phone_string.h"
#include "phonetizer/pitch_targets.h"
#include "phonetizer/pronounce.h"
#include "phonetizer/segments.h"
#include "phonetizer/tokenizer.h"

namespace sayrel::bench {

const char kBenchSentence[] =
    "On 12 March 2024 , the licensor granted you a worldwide , royalty-free , "
    "non-exclusive licence to reproduce and distribute copies of the Work in any "
    "medium , with or without modifications , provided that you meet 4 simple "
    "conditions ( see section 3 ) . ";

std::string bench_dictionary_base() { return SAYREL_DICTIONARY_BASE; }

SentencePipeline::SentencePipeline(const std::string& sentence, bool with_dictionary) {
  tarvox::config_init(&config);
  for (char c : sentence) tarvox::text_add_char(c, &config.text);
  if (with_dictionary) {
    std::string base = bench_dictionary_base();
    config.dictionary = tarvox::dict_open((base + ".idx").c_str(), (base + ".key").c_str(),
                                          (base + ".dct").c_str());
    ready_ = config.dictionary != nullptr;
  }
}

SentencePipeline::~SentencePipeline() {
  tarvox::reset_sentence(&config.text, &config.words);
  tarvox::config_free(&config);
}

int32_t SentencePipeline::word_count() const {
  std::istringstream words(config.text.chars);
  int32_t count = 0;
  // Splitting at white space makes the lone comma after 2024 a piece of its own, which is skipped,
  // while "royalty-free" counts once.
  for (std::string word; words >> word;)
    if (tarvox::has_letter_or_digit(word.c_str())) ++count;
  return count;
}

void SentencePipeline::run(Stage from, Stage to) {
  tarvox::Config* c = &config;
  // The start is left out and the end included: run(kTokenized, kPhoneString) pronounces and
  // builds the string without tokenizing again.
  auto runs = [from, to](Stage stage) { return from < stage && stage <= to; };
  if (runs(Stage::kTokenized)) {
    tarvox::tokenize_sentence(c, &c->text, &c->words);
    tarvox::insert_phrase_breaks(&c->words);
  }
  if (runs(Stage::kPronounced)) tarvox::pronounce_words(c, &c->words);
  if (runs(Stage::kPhoneString)) {
    tarvox::build_phone_string(c, &c->words, &c->phones);
    // Copied before the context rules below can rewrite the text in place; restore_phone_string
    // depends on it.
    phone_string_ = c->phones.text;
  }
  if (runs(Stage::kContextRules)) tarvox::apply_context_rules(&c->phones);
  if (runs(Stage::kSegments)) tarvox::build_segments(c, &c->phones, &c->spl);
  if (runs(Stage::kDurations)) tarvox::assign_durations(c, &c->spl);
  if (runs(Stage::kPitchTargets)) tarvox::build_pitch_targets(&c->spl, &c->spn);
}

void SentencePipeline::release_pronunciations() {
  for (int32_t i = 0; i < config.words.count; ++i) {
    tarvox::Word* word = config.words.items[i];
    std::free(word->pronunciation);
    // Nulled so that a second release frees a null pointer, which does nothing.
    word->pronunciation = nullptr;
  }
}

void SentencePipeline::release_words() {
  release_pronunciations();
  for (int32_t i = 0; i < config.words.count; ++i) {
    tarvox::Word* word = config.words.items[i];
    std::free(word->text);
    word->text = nullptr;
  }
  config.words.count = 0;
}

void SentencePipeline::restore_phone_string() {
  // The extra byte is the terminating zero. A run through kPhoneString must have come first, or
  // the saved copy is still empty.
  std::memcpy(config.phones.text, phone_string_.c_str(), phone_string_.size() + 1);
}

std::string unpunctuated_sentence(int32_t word_count) {
  std::istringstream source(kBenchSentence);
  std::string sentence;
  for (int32_t count = 0; count < word_count;) {
    std::string word;
    if (!(source >> word)) {
      // Reading past the end leaves the stream failed; without the clear every later read would
      // fail and the loop never end. The sentence has 38 words, so 2000 words take 52 full passes
      // and 24 words more.
      source.clear();
      source.str(kBenchSentence);
      continue;
    }
    if (!tarvox::has_letter_or_digit(word.c_str())) continue;
    sentence += word + ' ';
    ++count;
  }
  return sentence;
}

}  // namespace sayrel::bench
