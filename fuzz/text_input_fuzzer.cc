// Any bytes through the text-input layer, as the dialog, tarvox and the module
// hand it what users write, and on through the reading layer; then any bytes as the
// user's lexicon file. What reaches the engine must be ASCII, ASCII must pass the
// text-input layer unchanged, and the reading layer keeps every line end and reads a
// text given in pieces as the whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "phonetizer/lexicon.h"
#include "textinput/engine_text.h"
#include "textinput/read_text.h"
#include "textinput/reading_rules.h"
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
  std::string read = read_as_spoken(engine_text);
  auto line_ends = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  if (!is_ascii(read) || line_ends(read) != line_ends(engine_text)) std::abort();
  LinesToRead lines;
  std::string in_pieces;
  for (size_t at = 0; at < engine_text.size(); at += 3) lines.add(engine_text.substr(at, 3), in_pieces);
  lines.finish(in_pieces);
  RunOnInParts parts;  // what LinesToRead does to a run-on sentence after the rules
  std::string read_in_parts;
  parts.add(read, read_in_parts);
  parts.finish(read_in_parts);
  if (in_pieces != read_in_parts) std::abort();

  if (!write_file(lexicon_file, written)) return 0;
  tarvox::Lexicon lexicon;
  std::vector<std::string> problems;
  read_user_lexicon(lexicon_file, &lexicon, &problems);
  for (const auto& [word, pronunciation] : lexicon.pronunciations)
    if (word.empty() || !is_ascii(word) || pronunciation.empty()) std::abort();
  return 0;
}
