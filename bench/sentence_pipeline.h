// A fixed sentence held in a whole engine configuration, carried through the
// stages up to a chosen one, so that each benchmark times one stage alone on
// the same input.
#pragma once

#include <string>

#include "phonetizer/config.h"

namespace sayrel::bench {

// The engine's stages in pipeline order; a pipeline stands "after" one of them.
enum class Stage {
  kNone,
  kTokenized,
  kPronounced,
  kPhoneString,
  kContextRules,
  kSegments,
  kDurations,
  kPitchTargets
};

// Words of an ordinary English sentence with a number, a date and punctuation,
// already set apart the way the sentence cutter leaves them.
extern const char kBenchSentence[];

// The shipped dictionary's base name (its three files are base + ".idx" etc.).
std::string bench_dictionary_base();

class SentencePipeline {
 public:
  // Without a dictionary every word goes through the letter-to-sound rules.
  SentencePipeline(const std::string& sentence, bool with_dictionary);
  ~SentencePipeline();
  SentencePipeline(const SentencePipeline&) = delete;
  SentencePipeline& operator=(const SentencePipeline&) = delete;

  // False when a dictionary was asked for and could not be opened.
  bool ready() const { return ready_; }
  // Words with a letter or digit; punctuation marks are not counted.
  int32_t word_count() const;
  // Runs the stages after `from` up to and including `to`.
  void run(Stage from, Stage to);
  // Frees what tokenize_sentence and pronounce_words allocated per word, so
  // that they can run again on the same sentence.
  void release_words();
  void release_pronunciations();
  // Puts back the phoneme string as build_phone_string left it, undoing the
  // context rules' rewrite.
  void restore_phone_string();

  tarvox::Config config;

 private:
  std::string phone_string_;
  bool ready_ = true;
};

// The sentence repeated until it has `word_count` words, its punctuation left
// out, so that the words run on as one long sentence.
std::string unpunctuated_sentence(int32_t word_count);

}  // namespace sayrel::bench
