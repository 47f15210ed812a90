// Whether the player's pieces of a long sentence meet at a pause without a trace: each
// ".pho" file's sentences that are rendered in pieces are rendered twice, cut at pauses and
// phones as a play cuts them, and with every stretch between the pauses whole; each piece
// that is a whole stretch must be the same samples in both. And whether the first piece a
// play plans from a long sentence's opening alone is the whole plan's first piece
// (build/bin/piece_joins FILE...).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/database_registry.h"
#include "player/flite_voice.h"
#include "player/flite_voice_testing.h"
#include "player/pho_text.h"
#include "player/sentence_plan.h"
#include "player/sentence_plan_testing.h"

namespace sayrel::bench {

namespace {

using namespace sayrel::player;

constexpr int32_t kRate = 16000;

struct Tally {
  size_t sentences = 0, cut = 0, pieces = 0, whole_stretches = 0, identical = 0, lengths_differ = 0;
  size_t openings = 0, openings_alike = 0;
};

void compare(FliteVoice& voice, const SentencePlan& plan, Tally& tally) {
  ++tally.sentences;
  if (plan.segments.size() <= kWholePlanPhones) return;
  ++tally.cut;
  WarningList warnings;
  PiecewiseSound whole = render_in_pieces(voice, plan, kRate, PhoneCuts::none, warnings);
  PiecewiseSound cut = render_in_pieces(voice, plan, kRate, PhoneCuts::made, warnings);
  tally.pieces += cut.kept.size();
  if (whole.samples.size() != cut.samples.size()) ++tally.lengths_differ;
  auto at = [](double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); };
  for (const auto& span : cut.kept) {
    if (std::find(whole.kept.begin(), whole.kept.end(), span) == whole.kept.end()) continue;
    ++tally.whole_stretches;
    size_t from = at(span.first), to = std::min(at(span.second), cut.samples.size());
    if (to <= whole.samples.size() &&
        std::equal(cut.samples.begin() + from, cut.samples.begin() + to, whole.samples.begin() + from))
      ++tally.identical;
  }
}

int run(int argc, char** argv) {
  FliteVoice voice;
  std::string error;
  const VoiceDatabase& database = *database_at(default_database_index());
  if (!voice.select(database, error)) {
    std::fprintf(stderr, "piece_joins: %s\n", error.c_str());
    return 1;
  }
  Tally tally;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i]);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<PhoSentence> sentences;
    if (!file || !read_pho_text(text.str().c_str(), sentences, error)) {
      std::fprintf(stderr, "piece_joins: cannot read %s %s\n", argv[i], error.c_str());
      return 1;
    }
    for (const PhoSentence& sentence : sentences) {
      SentencePlan plan;
      WarningList warnings;
      if (!plan_sentence(sentence, {}, true, plan, error, warnings, database.choices)) continue;
      compare(voice, plan, tally);
      PlanPiece opening, first;
      std::vector<LineStart> lines;
      if (!plan_opening_piece(sentence, {}, database.choices, opening, lines)) continue;
      ++tally.openings;
      PlanCutter(plan).next(first);
      auto whole_lines = std::count_if(plan.line_starts.begin(), plan.line_starts.end(),
                                       [&](const LineStart& line) { return line.seconds < first.keep_end; });
      if (same_piece(opening, first) && static_cast<size_t>(whole_lines) == lines.size()) ++tally.openings_alike;
    }
  }
  std::printf("%zu sentences, %zu rendered in pieces (%zu pieces); %zu pieces are whole stretches "
              "between pauses, %zu of them identical to the stretch rendered uncut; %zu "
              "sentences of another length; %zu first pieces planned from the opening, %zu of "
              "them the whole plan's\n",
              tally.sentences, tally.cut, tally.pieces, tally.whole_stretches, tally.identical,
              tally.lengths_differ, tally.openings, tally.openings_alike);
  return tally.identical == tally.whole_stretches && tally.lengths_differ == 0 &&
                 tally.openings == tally.openings_alike
             ? 0
             : 1;
}

}  // namespace

}  // namespace sayrel::bench

int main(int argc, char** argv) { return sayrel::bench::run(argc, argv); }
