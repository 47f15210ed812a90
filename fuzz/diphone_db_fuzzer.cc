// Any diphone database loaded, then a small ".spn" list synthesised with it.
// The input is the ".idx" text and the ".dat" bytes, cut apart by the
// separator of fuzz_support.h.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "phonetizer/config.h"
#include "phonetizer/low_level.h"

namespace {

const char kSpn[] = "_ 50 (0,120)\na 80 (50,130)\nb 70 (20,110) (80,100)\n_ 50\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = scratch_path("diphones");
  static tarvox::Config* engine = make_engine(tarvox::kModeLowLevel, false);
  std::vector<std::string> parts = split_input(data, size, 2);
  if (!write_file(base + ".idx", parts[0]) || !write_file(base + ".dat", parts[1])) return 0;
  engine->diphone_db = base.c_str();
  if (tarvox::diphone_db_load(engine))
    run_engine_on(engine, reinterpret_cast<const uint8_t*>(kSpn), sizeof kSpn - 1);
  tarvox::diphone_db_free(engine);
  return 0;
}
