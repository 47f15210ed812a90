// Any diphone database loaded, then a small ".spn" list synthesised with it.
// The input is the ".idx" text and the ".dat" bytes, cut apart by the
// separator of fuzz_support.h. A ".dat" that does not begin with exactly two
// "G" bytes ends the process by design, so such inputs are passed over.
#include <cstdint>
#include <string>

#include "config.h"
#include "fuzz_support.h"
#include "low_level.h"

namespace {

const char kSpn[] = "_ 50 (0,120)\na 80 (50,130)\nb 70 (20,110) (80,100)\n_ 50\n";

bool has_the_mark(const std::string& samples) {
  return samples.compare(0, 2, "GG") == 0 && (samples.size() == 2 || samples[2] != 'G');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = scratch_path("diphones");
  static Config* engine = make_engine("low_level", false);
  std::vector<std::string> parts = split_input(data, size, 2);
  if (!has_the_mark(parts[1])) return 0;
  if (!write_file(base + ".idx", parts[0]) || !write_file(base + ".dat", parts[1])) return 0;
  engine->diphone_db = base.c_str();
  if (diphone_db_load(engine))
    run_engine_on(engine, reinterpret_cast<const uint8_t*>(kSpn), sizeof kSpn - 1);
  diphone_db_free(engine);
  return 0;
}
