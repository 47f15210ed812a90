// Any ".pho" text through the player's reader, and each sentence it accepts
// planned for the voice at the ordinary ratios and at the extreme ones.
#include <cstdint>
#include <string>
#include <vector>

#include "player/pho_text.h"
#include "player/sentence_plan.h"

namespace {

const Prosody kProsodies[] = {{1, 1}, {0.01, 100}, {100, 0.01}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<PhoSentence> sentences;
  std::string error;
  if (!read_pho_text(text.c_str(), sentences, error)) return 0;
  for (const PhoSentence& sentence : sentences) {
    for (const Prosody& prosody : kProsodies) {
      for (bool lenient : {false, true}) {
        SentencePlan plan;
        WarningList warnings;
        plan_sentence(sentence, prosody, lenient, plan, error, warnings);
        warnings.text();
      }
    }
  }
  return 0;
}
