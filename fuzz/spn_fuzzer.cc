// Any ".spn" text through the "low_level" mode: read, laid out in diphone
// frames of a small database made here, periods and pitch marks computed.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "phonetizer/config.h"
#include "phonetizer/low_level.h"

namespace {

const char* const kPhonemes[] = {"_", "a", "b"};

std::string big_endian(const std::initializer_list<int>& words) {
  std::string bytes;
  for (int word : words) {
    bytes += static_cast<char>((word >> 8) & 0xFF);
    bytes += static_cast<char>(word & 0xFF);
  }
  return bytes;
}

// Every diphone of the three phonemes, each three frames long, over 12 data
// frames of 16 words at 16000 Hz with a standard period of 100 samples.
std::string make_database() {
  std::string index;
  int first = 1;
  for (const char* left : kPhonemes)
    for (const char* right : kPhonemes) {
      index += std::string(left) + "-" + right + " " + std::to_string(first) + " " +
               std::to_string(first + 1) + " " + std::to_string(first + 2) + "\n";
      first = first % 9 + 1;
    }
  std::string samples = big_endian({0x4747, 0, 0, 0, 16, 0, 16000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int frame = 1; frame <= 12; ++frame)
    samples += big_endian({1000 * frame, -500, 100, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::string base = scratch_path("diphones");
  if (!write_file(base + ".idx", index) || !write_file(base + ".dat", samples)) std::abort();
  return base;
}

tarvox::Config* make_low_level_engine() {
  static const std::string database = make_database();
  tarvox::Config* engine = make_engine(tarvox::kModeLowLevel, false);
  engine->diphone_db = database.c_str();
  if (!tarvox::diphone_db_load(engine)) std::abort();
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tarvox::Config* engine = make_low_level_engine();
  run_engine_on(engine, data, size);
  return 0;
}
