// One play request, checked in full before anything sounds, so that a fault in the text
// refuses the whole play, and planned: a long sentence on the player's thread, so that its
// first piece sounds before the whole sentence is planned.
#ifndef SAYREL_PLAYER_PLAY_JOB_H
#define SAYREL_PLAYER_PLAY_JOB_H

#include <cstdint>
#include <string>
#include <vector>

#include "player/mbrplay.h"
#include "player/player_settings.h"
#include "player/sentence_plan.h"
#include "player/warning_list.h"

namespace sayrel::player {

struct PlaySentence {
  SentencePlan plan;
  PhoSentence phonemes;  // of a sentence not planned yet
};

struct PlayJob {
  enum class Outcome { pending, ended, stopped, failed };

  std::vector<PlaySentence> sentences;
  uint32_t flags = 0;
  std::string file;  // the WAV file, with MBR_FLAG_TO_FILE
  MBR_CallerSink sink{};  // samples set: the sound goes to it, not to the card or a file
  PlaySettings settings{};
  MBR_Callback callback = nullptr;

  uint64_t sequence = 0;  // set when queued
  Outcome outcome = Outcome::pending;

  bool has(uint32_t flag) const { return (flags & flag) != 0; }
  bool caller_stopped() const { return sink.stopped != nullptr && sink.stopped(sink.context) != 0; }
  void report_line(int32_t line, int64_t sample) const {
    if (sink.line != nullptr) sink.line(sink.context, line, sample);
  }
  void notify(uint32_t flag, uint32_t code) const;
};

// Builds the job for MBR_Play's arguments; false with an error when it must be refused.
bool make_play_job(const char* text, uint32_t flags, const char* file, MBR_Callback callback,
                   const PlaySettings& settings, PlayJob& job, std::string& error,
                   WarningList& warnings);

}  // namespace sayrel::player

#endif
