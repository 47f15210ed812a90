// Any three dictionary files opened, then looked up. The input is the index,
// the key text, the pronunciation text and the words to look up, one a line,
// cut apart by the separator of fuzz_support.h.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "phonetizer/dictionary_testing.h"

namespace {

// Reading the whole answer lets the sanitizer see any read past the buffers.
void read_answer(const char* pronunciation) {
  if (pronunciation && std::strlen(pronunciation) == SIZE_MAX) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string idx = scratch_path("english.idx");
  static const std::string key = scratch_path("english.key");
  static const std::string dct = scratch_path("english.dct");
  std::vector<std::string> parts = split_input(data, size, 4);
  if (!write_file(idx, parts[0]) || !write_file(key, parts[1]) || !write_file(dct, parts[2]))
    return 0;
  tarvox::Dictionary* dictionary = tarvox::dict_open(idx.c_str(), key.c_str(), dct.c_str());
  if (!dictionary) return 0;
  std::istringstream words(parts[3]);
  std::string word;
  while (std::getline(words, word)) {
    read_answer(tarvox::dict_lookup(dictionary, word.c_str()));
    read_answer(tarvox::dict_lookup_prefix(dictionary, word.c_str()));
  }
  tarvox::dict_close(dictionary);
  return 0;
}
