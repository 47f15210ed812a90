// Any ".pho" text through the player's reader, each sentence it accepts planned for each voice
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

// One voice for each database, each loaded once and kept to the end.
std::vector<FliteVoice>& voices() {
  static auto* voices = [] {
    auto* started = new std::vector<FliteVoice>(static_cast<size_t>(database_count()));
    for (int i = 0; i < database_count(); ++i) {
      std::string error;
      if (!(*started)[static_cast<size_t>(i)].select(*database_at(i), error)) __builtin_trap();
    }
    return started;
  }();
  return *voices;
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
      for (int v = 0; v < database_count(); ++v) {
        for (bool lenient : {false, true}) {
          SentencePlan plan;
          WarningList warnings;
          // The lenient plan is the strict one where both exist, so it alone is rendered.
          if (plan_sentence(sentence, kProsodies[i], lenient, plan, error, warnings,
                            database_at(v)->choices) &&
              lenient && plan.seconds <= kMaxRenderedSeconds) {
            voices()[static_cast<size_t>(v)].render(plan, kRates[i], samples, warnings);
          }
          warnings.text();
        }
      }
    }
  }
  return 0;
}
