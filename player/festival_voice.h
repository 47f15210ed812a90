// Speaks sentence plans with Festival's diphone engine, in this process. Festival keeps one
// interpreter whose collector scans the stack of the thread that started it, so one thread
// starts it once and makes every call.
#ifndef SAYREL_PLAYER_FESTIVAL_VOICE_H
#define SAYREL_PLAYER_FESTIVAL_VOICE_H

#include <cstdint>
#include <string>
#include <vector>

#include "player/database_registry.h"
#include "player/sentence_plan.h"
#include "player/warning_list.h"

class FestivalVoice {
 public:
  // Makes the database's voice the one that speaks, starting Festival on the first call;
  // false when the voice cannot be loaded.
  bool select(const VoiceDatabase& database, std::string& error);
  // The sentence's sound at rate, exactly as long as the plan says; what Festival reports
  // on the way becomes warnings instead of noise on the standard streams.
  bool render(const SentencePlan& plan, int32_t rate, std::vector<int16_t>& samples,
              std::string& error, WarningList& warnings);

 private:
  const VoiceDatabase* selected_ = nullptr;
};

#endif
