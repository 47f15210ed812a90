// Speaks sentence plans with Flite's diphone synthesis and the voices compiled into its
// libraries, in this process. Flite reports a fatal error through one process-wide jump
// buffer and its remarks through one function, so one thread at a time renders: the player's.
#ifndef SAYREL_PLAYER_FLITE_VOICE_H
#define SAYREL_PLAYER_FLITE_VOICE_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "player/database_registry.h"
#include "player/sentence_plan.h"
#include "player/sound_sink.h"
#include "player/warning_list.h"

struct cst_voice_struct;

namespace sayrel::player {

class FliteVoice {
 public:
  // Makes the database's voice the one that speaks, loading it on its first use; false when
  // there is no such voice.
  bool select(const VoiceDatabase& database, std::string& error);
  // The plan's sound at rate, `length` samples long (the plan's length, rounded where it
  // falls in its sentence). What Flite remarks on the way becomes warnings; a plan it fails
  // on is silence of that length and a warning, so the rest keeps its time. Once stopped
  // (when given) holds, the synthesis gives up early and the samples are not to be used.
  // A voice that makes its sound at rate hands the first samples to ready (when given) as
  // they are made, the same as those of `samples`; once ready returns false the samples
  // are not to be used. A voice that fails after handing some over is silent for the rest.
  void render(const SentencePlan& plan, int32_t rate, size_t length, std::vector<int16_t>& samples,
              WarningList& warnings, const StopCheck& stopped = {},
              const SoundReady& ready = {});
  // The whole plan, as long as it says.
  void render(const SentencePlan& plan, int32_t rate, std::vector<int16_t>& samples,
              WarningList& warnings, const StopCheck& stopped = {}) {
    render(plan, rate, static_cast<size_t>(std::llround(plan.seconds * rate)), samples, warnings,
           stopped);
  }
  // The samples a piece of a sentence keeps (from keep_start to keep_end), without the
  // neighbours rendered along for context. A piece with no neighbour before it hands its
  // first samples to ready as render does.
  void render_kept(const PlanPiece& piece, int32_t rate, std::vector<int16_t>& samples,
                   WarningList& warnings, const StopCheck& stopped = {},
                   const SoundReady& ready = {});

 private:
  cst_voice_struct* voice_ = nullptr;
  std::vector<int16_t> sound_;  // the last sentence's sound at the voice's rate, kept so that
                                // its memory is had from the system once
  const VoiceDatabase* selected_ = nullptr;
};

}  // namespace sayrel::player

#endif
