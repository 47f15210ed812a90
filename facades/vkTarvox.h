// The application's way into the Tarvox engine: text in, MBROLA ".pho" text out.
// One engine Config lives as long as the facade; each conversion writes the
// text to a temporary file, runs the engine over it and removes its files.
// Threads: every vkTarvox keeps all its conversion state to itself, so different
// instances may convert on different threads at once, while one instance is used by
// one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  // Appends the transcription of `text` (up to its first NUL) to `result`.
  int32_t TextToPhonemes(const std::string& text, std::string& result);
  // Writes the transcription to `file_name` ("-" is standard output). The file
  // appears complete or not at all.
  int32_t TextToPhonemeFile(const std::string& text, const std::string& file_name);

  // For the command-line tool: the plain listing (6) instead of ".pho" (7).
  void SetOutputType(int32_t output_type);
  // For the command-line tool: the mode ("high_level", "low_level",
  // "test_diphones", or any other name for text through the diphone
  // synthesis), the audio header the other modes write first, and the diphone
  // database's base name ("-" for none).
  void SetMode(const std::string& mode);
  void SetAudioFormat(const std::string& audio_format);
  void SetDiphoneDb(const std::string& diphone_db);
  // The user's own pronunciations, looked up before the dictionary; borrowed,
  // so it must outlive the facade. Null for none.
  void SetLexicon(const tarvox::Lexicon* lexicon);

  // Shows the engine's message box ("Cannot open output file", caption "Tarvox"); it is
  // called on the converting thread. Null, the default, writes it to standard error.
  using MessageBoxHook = void (*)(const char* text, const char* caption);
  void SetMessageBoxHook(MessageBoxHook hook);

 private:
  int32_t WriteTextFile(const std::string& name, const std::string& text);
  int32_t ReadTextFile(const std::string& name, std::string& result);
  std::string MakeTempName();
  // Runs one conversion from `input_file` into `output_file`; false when the
  // input or output could not be opened or the output could not be written.
  bool Convert(const std::string& input_file, const std::string& output_file);

  std::unique_ptr<tarvox::Config> config;
  std::string base_name;
  std::string dct_name;
  std::string key_name;
  std::string idx_name;
  // The Config borrows these two names.
  std::string audio_format_name = "sun8k";
  std::string diphone_db_name = "-";
};
