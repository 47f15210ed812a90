// Any bytes through the text-input layer, as the dialog, tarvox and the module
// hand it what users write; then any bytes as the user's lexicon file. What
// reaches the engine must be ASCII, and ASCII must pass unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "phonetizer/lexicon.h"
#include "textinput/engine_text.h"
#include "textinput/user_lexicon.h"

using namespace sayrel::textinput;

namespace {

bool is_ascii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An engine alive keeps the context rules compiled for the lexicon reader's own Config.
  static tarvox::Config* engine = make_engine("high_level", false);
  static const std::string lexicon_file = scratch_path("lexicon.txt");
  (void)engine;
  std::string written(reinterpret_cast<const char*>(data), size);
  std::string engine_text = to_engine_text(written);
  if (!is_ascii(engine_text) || (is_ascii(written) && engine_text != written)) std::abort();

  if (!write_file(lexicon_file, written)) return 0;
  tarvox::Lexicon lexicon;
  std::vector<std::string> problems;
  read_user_lexicon(lexicon_file, &lexicon, &problems);
  for (const auto& [word, pronunciation] : lexicon.pronunciations)
    if (word.empty() || !is_ascii(word) || pronunciation.empty()) std::abort();
  return 0;
}
