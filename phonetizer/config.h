// The engine's one configuration record: settings, streams, table counts, the
// loaded dictionary, the diphone-database values and the six working buffers.
// The Config owns the buffers and the dictionary; the four names and the
// user's lexicon are borrowed.
#pragma once

#include <cstdint>
#include <cstdio>

#include "phonetizer/buffers.h"

namespace tarvox {

struct Dictionary;
struct Lexicon;

constexpr int kModeSize = 40;

struct Config {
  const char* input_name;
  const char* output_name;
  const char* diphone_db;    // "-" means none
  const char* audio_format;  // "sun8k", "sun10k", "sun16k" or "soundblaster8"
  int32_t output_type;       // 6 plain listing, 7 ".pho"
  FILE* input;
  FILE* output;
  FILE* diphone_index_file;
  FILE* diphone_data_file;
  int32_t n_function_words;
  int32_t n_broad_cats;
  int32_t n_durations;
  int32_t n_pho_names;
  char mode[kModeSize];
  int32_t sample_rate;
  int32_t default_period;
  int32_t record_length;
  int32_t header_word5;
  int32_t peak_value;
  Dictionary* dictionary;
  const Lexicon* lexicon;  // null: none
  TextBuffer text;
  WordList words;
  PhoneString phones;
  Spl spl;
  SpnList spn;
  FrameList frames;
};

void config_init(Config* config);
void config_free(Config* config);
void reset_sentence(TextBuffer* text, WordList* words);

}  // namespace tarvox
