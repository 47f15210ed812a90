// Any bytes as the speech-dispatcher server could send them to sd_sayrel: as the SSML of a
// SPEAK message, read into pieces, each piece put in every reading mode (its say-as
// included), joined into runs and cut into sentences; line by line as SET settings; as a KEY name; and as ".pho" text whose pitch
// range and pauses the module reshapes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "speechd/module_settings.h"
#include "speechd/pho_shaping.h"
#include "textinput/sentence_split.h"
#include "textinput/spoken_runs.h"
#include "speechd/spoken_text.h"
#include "textinput/say_as.h"
#include "textinput/ssml_text.h"

using namespace sayrel::speechd;

namespace {

std::vector<ModuleSettings> reading_modes() {
  std::vector<ModuleSettings> modes;
  for (PunctuationMode punctuation : {PunctuationMode::none, PunctuationMode::some,
                                      PunctuationMode::most, PunctuationMode::all}) {
    for (bool spelling : {false, true}) {
      ModuleSettings settings;
      settings.punctuation = punctuation;
      settings.spelling = spelling;
      settings.capitals = spelling ? CapitalMode::spell : CapitalMode::icon;
      modes.push_back(settings);
    }
  }
  return modes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<ModuleSettings> modes = reading_modes();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  for (const ModuleSettings& settings : modes) {
    std::vector<sayrel::textinput::SsmlPiece> pieces = sayrel::textinput::read_ssml(text);
    for (auto& piece : pieces) piece.text = spoken_text(sayrel::textinput::said_as(piece), settings);
    for (const auto& run : sayrel::textinput::runs_of(pieces)) {
      for (std::string_view sentence : sayrel::textinput::sentences_of(run.text)) (void)sentence;
    }
  }
  ModuleSettings settings;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) apply_setting(line, settings, error);
  key_text(text, settings);
  for (double range : {0.0, 0.5, 2.0}) shape_pho(text, range);
  shape_pho(text, 1, -1, {{1, 3}, {2}, {40, 2}});
  return 0;
}
