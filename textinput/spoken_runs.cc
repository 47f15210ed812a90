#include "textinput/spoken_runs.h"

namespace sayrel::textinput {

std::vector<SpokenRun> runs_of(const std::vector<SsmlPiece>& pieces) {
  std::vector<SpokenRun> runs(1);
  for (const SsmlPiece& piece : pieces) {
    SpokenRun* run = &runs.back();
    bool holds_something = !run->text.empty() || !run->marks.empty();
    if (holds_something && !(run->prosody == piece.prosody)) run = &runs.emplace_back();
    run->prosody = piece.prosody;
    if (piece.emphasis && !piece.text.empty())
      run->emphasis.push_back({run->text.size(), run->text.size() + piece.text.size()});
    run->text += piece.text;
    if (piece.ends_sentence) run->text += "\n\n";
    if (!piece.mark.empty()) run->marks.push_back({run->text.size(), piece.mark});
    if (piece.pause_ms > 0) {
      run->pause_ms += piece.pause_ms;
      runs.emplace_back().prosody = piece.prosody;
    }
  }
  if (runs.size() > 1 && runs.back().text.empty() && runs.back().marks.empty()) runs.pop_back();
  return runs;
}

}  // namespace sayrel::textinput
