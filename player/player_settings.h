// The player's settings: the selected database, the ratios and their limits. Read by
// every play, changed by the MBR_Set calls from any thread.
#ifndef SAYREL_PLAYER_PLAYER_SETTINGS_H
#define SAYREL_PLAYER_PLAYER_SETTINGS_H

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "player/database_registry.h"
#include "player/sentence_plan.h"

namespace sayrel::player {

constexpr float kMaxVolumeRatio = 8;

struct RatioLimits {
  float pitch_min = 0.2f;
  float pitch_max = 8.0f;
  float time_min = 0.2f;
  float time_max = 8.0f;
  int32_t voice_min = 8000;
  int32_t voice_max = 32000;
};

// What one play is made with.
struct PlaySettings {
  const VoiceDatabase* database;
  Prosody prosody;
  int32_t rate;  // of the output
  float volume_ratio;
};

class PlayerSettings {
 public:
  PlayerSettings();

  bool set_database(std::string_view id, std::string& error);
  const VoiceDatabase& database() const;

  bool set_pitch_ratio(float ratio, std::string& error);
  float pitch_ratio() const;
  bool set_duration_ratio(float ratio, std::string& error);
  float duration_ratio() const;
  bool set_voice_freq(int32_t frequency, std::string& error);
  int32_t voice_freq() const;
  // 0 to kMaxVolumeRatio, whatever the limits.
  bool set_volume_ratio(float ratio, std::string& error);
  float volume_ratio() const;

  bool set_limits(RatioLimits limits, std::string& error);

  PlaySettings for_play() const;

 private:
  mutable std::mutex guard_;
  const VoiceDatabase* database_;
  float pitch_ratio_ = 1;
  float duration_ratio_ = 1;
  int32_t voice_freq_;
  float volume_ratio_ = 1;
  RatioLimits limits_;
};

// The one set of settings of the process.
PlayerSettings& player_settings();

}  // namespace sayrel::player

#endif
