// Any text through the whole high-level conversion to ".pho" text, on one
// engine reused for every input as the facade reuses it. The input is read
// from memory and the output discarded, so each run costs only the engine.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "phonetizer/conversion_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tarvox::Config* engine = make_engine(tarvox::kModeHighLevel, true);
  run_engine_on(engine, data, size);
  return 0;
}
