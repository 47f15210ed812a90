// Any text through the whole high-level conversion to ".pho" text, on one
// engine reused for every input as the facade reuses it. The input is read
// from memory and the output discarded, so each run costs only the engine.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "config.h"
#include "dictionary.h"
#include "dictionary_location.h"
#include "driver.h"

namespace {

Config* make_engine() {
  static Config config;
  config_init(&config);
  config.input_name = "-";
  config.output_name = "-";
  config.diphone_db = "-";
  config.audio_format = "sun8k";
  config.output_type = 7;
  std::snprintf(config.mode, sizeof config.mode, "%s", "high_level");
  config.output = std::fopen("/dev/null", "w");
  std::string base = shipped_dictionary_base();
  config.dictionary =
      dict_open((base + ".idx").c_str(), (base + ".key").c_str(), (base + ".dct").c_str());
  return &config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Config* engine = make_engine();
  std::vector<char> text(data, data + size);
  text.push_back(0);  // never an empty buffer, which fmemopen refuses
  engine->input = fmemopen(text.data(), size, "r");
  if (!engine->input) return 0;
  run_mode(engine);
  std::fclose(engine->input);
  engine->input = nullptr;
  return 0;
}
