// The engine's one configuration record: settings, streams, table counts, the
// loaded dictionary, the diphone database, the six working buffers and the
// scratch state of a conversion. The Config owns the buffers, the dictionary
// and the database; the four names and the user's lexicon are borrowed.
// Everything a conversion changes lives here, so engines with Configs of their
// own may run on different threads at once; the tables they share are read-only.
#pragma once

#include <cstdint>
#include <cstdio>

#include <string>

#include "phonetizer/buffers.h"
#include "phonetizer/conversion_settings.h"
#include "phonetizer/diphone_db.h"
#include "phonetizer/message_box.h"
#include "phonetizer/normalise.h"

namespace tarvox {

struct Dictionary;
struct Lexicon;
struct PronunciationCache;

constexpr int kModeSize = kLongestModeName + 1;

struct Config {
  const char* input_name;
  const char* output_name;
  const char* diphone_db;    // "-" means none
  const char* audio_format;  // one of kAudioFormats
  int32_t output_type;       // kOutputPlain or kOutputPho
  FILE* input;
  FILE* output;
  FILE* diphone_index_file;
  FILE* diphone_data_file;
  int32_t n_broad_cats;
  char mode[kModeSize];
  int32_t sample_rate;
  int32_t default_period;
  int32_t record_length;
  int32_t header_word5;
  int32_t peak_value;
  Dictionary* dictionary;
  const Lexicon* lexicon;  // null: none; not changed while set
  PronunciationCache* pronunciations;  // owned
  TextBuffer text;
  WordList words;
  PhoneString phones;
  Spl spl;
  SpnList spn;
  FrameList frames;
  DiphoneDb diphones;
  Normaliser normaliser;
  std::string rules_pronunciation;  // the rules' last word, without its closing mark
  std::string written_sentence;     // the writer's buffer, kept from sentence to sentence
  MessageBoxHook message_box_hook;  // null: the message goes to standard error
};

void config_init(Config* config);
void config_free(Config* config);
void reset_sentence(TextBuffer* text, WordList* words);

}  // namespace tarvox
