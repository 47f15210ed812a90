// Any ".pho" text through the player's reader, each sentence it accepts planned for the voice
// at the ordinary ratios and at the extreme ones, and each plan rendered by Flite.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "player/database_registry.h"
#include "player/flite_voice.h"
#include "player/pho_text.h"
#include "player/sentence_plan.h"

using namespace sayrel::player;

namespace {

const Prosody kProsodies[] = {{1, 1}, {0.01, 100}, {100, 0.01}};
// Longer sentences only take longer to render, through the same code.
constexpr double kMaxRenderedSeconds = 4;
// The voice's own rate for the ordinary ratios, one that is resampled to for the others.
constexpr int32_t kRates[] = {16000, 22050, 22050};

FliteVoice& voice() {
  static FliteVoice* voice = [] {
    auto* started = new FliteVoice;
    std::string error;
    if (!started->select(*database_at(default_database_index()), error)) __builtin_trap();
    return started;
  }();
  return *voice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<PhoSentence> sentences;
  std::string error;
  if (!read_pho_text(text.c_str(), sentences, error)) return 0;
  std::vector<int16_t> samples;
  for (const PhoSentence& sentence : sentences) {
    for (size_t i = 0; i < std::size(kProsodies); ++i) {
      for (bool lenient : {false, true}) {
        SentencePlan plan;
        WarningList warnings;
        // The lenient plan is the strict one where both exist, so it alone is rendered.
        if (plan_sentence(sentence, kProsodies[i], lenient, plan, error, warnings) && lenient &&
            plan.seconds <= kMaxRenderedSeconds) {
          voice().render(plan, kRates[i], samples, warnings);
        }
        warnings.text();
      }
    }
  }
  return 0;
}
