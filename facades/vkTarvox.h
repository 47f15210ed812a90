// The application's way into the Tarvox engine: text in, MBROLA ".pho" text out.
// One engine Config lives as long as the facade; each conversion writes the
// text to a temporary file, runs the engine over it and reads the result from
// a second one. Both are unlinked as soon as they are made, so no ending of
// the process leaves them behind.
// Threads: every vkTarvox keeps all its conversion state to itself, so different
// instances may convert on different threads at once, while one instance is used by
// one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "facades/word_positions.h"
#include "phonetizer/conversion_settings.h"

namespace tarvox {
struct Config;
struct Lexicon;
}

class vkTarvox {
 public:
  // `base_name` is the dictionary's path without extension; "" means none.
  explicit vkTarvox(const std::string& base_name);
  ~vkTarvox();
  vkTarvox(const vkTarvox&) = delete;
  vkTarvox& operator=(const vkTarvox&) = delete;

  // Opens the dictionary; a missing one only means every word goes by rule.
  int32_t Init();
  // Every call throws std::bad_alloc when memory runs out; the instance stays usable.
  // Appends the transcription of `text` (up to its first NUL) to `result`.
  int32_t TextToPhonemes(const std::string& text, std::string& result);
  // Like TextToPhonemes into an empty `result`, and tells where each word of the text
  // begins in it (see word_positions.h); the ".pho" text is the same either way.
  int32_t TextToPhonemes(const std::string& text, std::string& result,
                         std::vector<sayrel::facades::WordPosition>& positions);
  // Writes the transcription to `file_name` ("-" is standard output). The file
  // appears complete or not at all; one that cannot be written is reported
  // through the engine's message box.
  int32_t TextToPhonemeFile(const std::string& text, const std::string& file_name);
  // Writes the transcription to `output`, a stream the caller owns, which
  // LastError calls `output_name`.
  int32_t TextToPhonemeStream(const std::string& text, std::FILE* output,
                              const std::string& output_name);
  // Converts the text file `text`, open at its start and already as the
  // engine reads it (no NUL), into `output`, without holding it in memory.
  int32_t FileToPhonemeStream(std::FILE* text, std::FILE* output, const std::string& output_name);
  // Why the last conversion that returned 0 failed (a file and the cause);
  // "" when the engine itself reported it.
  const std::string& LastError() const { return last_error; }
  // True when the last conversion that returned 0 found its input unusable and the
  // engine reported why itself (a missing or bad diphone database); LastError is then "".
  bool InputUnusable() const { return input_unusable; }
  // True when Init found and read the dictionary.
  bool HasDictionary() const;
  // Why Init has no dictionary, naming the file ("…/english.dct is shorter than its index
  // says: record 12 points past its end"); "" when it has one.
  const std::string& DictionaryProblem() const { return dictionary_problem; }
  // True when that file is there but damaged, or changed while it was read.
  bool DictionaryDamaged() const { return dictionary_damaged; }

  // For the command-line tool: the plain listing (tarvox::kOutputPlain) instead of ".pho"
  // (tarvox::kOutputPho).
  void SetOutputType(int32_t output_type);
  // For the command-line tool: the mode ("high_level", "low_level",
  // "test_diphones", or any other name for text through the diphone
  // synthesis), the audio header the other modes write first, and the diphone
  // database's base name ("-" for none).
  void SetMode(const std::string& mode);
  void SetAudioFormat(const std::string& audio_format);
  void SetDiphoneDb(const std::string& diphone_db);
  // The user's own pronunciations, looked up before the dictionary; borrowed,
  // so it must outlive the facade, and left unchanged while set (the engine
  // keeps what it made from it). Null for none.
  void SetLexicon(const tarvox::Lexicon* lexicon);

  // For the dialog: TextToPhonemeFile refuses a target that is not a plain file (a pipe, a
  // device), whose opening could keep the window waiting, instead of writing into it.
  void SetPlainFilesOnly(bool plain_files_only) { this->plain_files_only = plain_files_only; }

  // Shows the engine's message box ("Cannot open output file", caption "Tarvox"); it is
  // called on the converting thread. Null, the default, writes it to standard error.
  using MessageBoxHook = void (*)(const char* text, const char* caption);
  void SetMessageBoxHook(MessageBoxHook hook);

 private:
  // Writes the text up to its first NUL to the temporary file and rewinds it.
  int32_t WriteTextFile(std::FILE* file, const std::string& text);
  // Appends the temporary file's content, from its start, to `result`.
  int32_t ReadTextFile(std::FILE* file, std::string& result);
  // A new unnamed temporary file ("phone…" while it has a name); null on failure.
  std::FILE* MakeTempFile();
  // Runs one conversion from `input` into `output`; false, with errno
  // telling why, when the output could not be written, or with input_unusable
  // set when the engine could not use its input.
  bool Convert(std::FILE* input, std::FILE* output);
  // Copies the text to a temporary file and converts it into `output`; on
  // failure LastError names the cause, and `output_label` what was not written.
  bool ConvertText(const std::string& text, std::FILE* output, const std::string& output_label);

  std::unique_ptr<tarvox::Config> config;
  std::string base_name;
  std::string dct_name;
  std::string key_name;
  std::string idx_name;
  // The Config borrows these two names.
  std::string audio_format_name = tarvox::kAudioSun8k;
  std::string diphone_db_name = "-";
  std::string last_error;
  bool input_unusable = false;
  std::string dictionary_problem;
  bool dictionary_damaged = false;
  bool plain_files_only = false;
  // The buffer of the temporary file the transcription goes to.
  std::unique_ptr<char[]> output_buffer;
  // The words' own sounds, made on the first conversion that asks for positions.
  std::unique_ptr<sayrel::facades::WordSounds> word_sounds;
};
