// Any mbroli.ini read by the speech output facade as the dialog starts it:
// the limits and the default database, handed on to the player.
#include <cstdint>
#include <string>

#include "facades/vkMbrola.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string ini = scratch_path("mbroli.ini");
  if (!write_file(ini, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  vkMbrola speech;
  speech.Init(ini);
  return 0;
}
