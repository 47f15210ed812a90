// A plan's sound made piece by piece as a play makes it, held whole, for the checks that
// compare ways of cutting it.
#ifndef SAYREL_PLAYER_FLITE_VOICE_TESTING_H
#define SAYREL_PLAYER_FLITE_VOICE_TESTING_H

#include <cstdint>
#include <utility>
#include <vector>

#include "player/flite_voice.h"
#include "player/sentence_plan.h"

namespace sayrel::player {

struct PiecewiseSound {
  std::vector<int16_t> samples;
  std::vector<std::pair<double, double>> kept;  // each piece's times in the plan
};

inline PiecewiseSound render_in_pieces(FliteVoice& voice, const SentencePlan& plan, int32_t rate,
                                       PhoneCuts cuts, WarningList& warnings) {
  PiecewiseSound sound;
  std::vector<int16_t> piece_samples;
  for (const PlanPiece& piece : plan_pieces(plan, cuts)) {
    voice.render_kept(piece, rate, piece_samples, warnings);
    sound.samples.insert(sound.samples.end(), piece_samples.begin(), piece_samples.end());
    sound.kept.emplace_back(piece.keep_start, piece.keep_end);
  }
  return sound;
}

}  // namespace sayrel::player

#endif
