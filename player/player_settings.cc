#include "player/player_settings.h"

#include <algorithm>
#include <charconv>

namespace sayrel::player {

namespace {

// What the engine can render, whatever a configuration file asks for.
constexpr float kRatioFloor = 0.01f;
constexpr float kRatioCeiling = 100.0f;
constexpr int32_t kFrequencyFloor = 4000;
constexpr int32_t kFrequencyCeiling = 96000;

// The shortest digits that read back as the same float, so 0.2f prints as 0.2. to_chars writes no
// terminating zero; the returned pointer marks the end.
std::string number_text(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string number_text(int32_t value) { return std::to_string(value); }

// Takes value into field when it lies within low and high; the bounds are read under the
// same lock, since the limits may change meanwhile.
template <typename Value>
bool set_within(std::mutex& guard, Value value, const Value& low, const Value& high,
                const char* what, Value& field, std::string& error) {
  std::lock_guard<std::mutex> lock(guard);
  // Written as a negated range test because NaN fails both comparisons and is refused this way;
  // testing for value < low or value > high would let it through.
  if (!(value >= low && value <= high)) {
    error = std::string(what) + " " + number_text(value) + " is outside " + number_text(low) +
            " to " + number_text(high);
    return false;
  }
  field = value;
  return true;
}

// Takes the field by reference so that the copy is made once the lock is held, not while the
// argument is passed.
template <typename Value>
Value read_under(std::mutex& guard, const Value& field) {
  std::lock_guard<std::mutex> lock(guard);
  return field;
}

// NaN clamps to the floor, so a nonsense bound can never disable the check.
float bounded_ratio(float value) {
  // std::clamp would hand NaN back unchanged. Here 0 gives 0.01 and 500 gives 100.
  return value >= kRatioFloor ? std::min(value, kRatioCeiling) : kRatioFloor;
}

}  // namespace

// voice_freq_ reads database_, so database_ must stay declared before it in the class.
PlayerSettings::PlayerSettings()
    : database_(database_at(default_database_index())), voice_freq_(database_->rate) {}

bool PlayerSettings::set_database(std::string_view id, std::string& error) {
  const VoiceDatabase* database = database_at(database_index(id));
  if (database == nullptr) {
    error = "unknown database \"" + std::string(id) + "\"";
    return false;
  }
  // Only the pointer changes; the output frequency keeps its value.
  std::lock_guard<std::mutex> lock(guard_);
  database_ = database;
  return true;
}

// The reference is to the database itself, not to the field, so a later set_database does not
// change what the caller holds.
const VoiceDatabase& PlayerSettings::database() const { return *read_under(guard_, database_); }

bool PlayerSettings::set_pitch_ratio(float ratio, std::string& error) {
  return set_within(guard_, ratio, limits_.pitch_min, limits_.pitch_max, "pitch ratio",
                    pitch_ratio_, error);
}

float PlayerSettings::pitch_ratio() const { return read_under(guard_, pitch_ratio_); }

bool PlayerSettings::set_duration_ratio(float ratio, std::string& error) {
  return set_within(guard_, ratio, limits_.time_min, limits_.time_max, "duration ratio",
                    duration_ratio_, error);
}

float PlayerSettings::duration_ratio() const { return read_under(guard_, duration_ratio_); }

bool PlayerSettings::set_voice_freq(int32_t frequency, std::string& error) {
  return set_within(guard_, frequency, limits_.voice_min, limits_.voice_max, "voice frequency",
                    voice_freq_, error);
}

int32_t PlayerSettings::voice_freq() const { return read_under(guard_, voice_freq_); }

bool PlayerSettings::set_volume_ratio(float ratio, std::string& error) {
  return set_within(guard_, ratio, 0.0f, kMaxVolumeRatio, "volume ratio", volume_ratio_, error);
}

float PlayerSettings::volume_ratio() const { return read_under(guard_, volume_ratio_); }

bool PlayerSettings::set_limits(RatioLimits limits, std::string& error) {
  limits.pitch_min = bounded_ratio(limits.pitch_min);
  limits.pitch_max = bounded_ratio(limits.pitch_max);
  limits.time_min = bounded_ratio(limits.time_min);
  limits.time_max = bounded_ratio(limits.time_max);
  limits.voice_min = std::clamp(limits.voice_min, kFrequencyFloor, kFrequencyCeiling);
  limits.voice_max = std::clamp(limits.voice_max, kFrequencyFloor, kFrequencyCeiling);
  // Must come before the clamps below, since std::clamp is undefined when its low bound exceeds
  // its high one. A refusal leaves the old limits and values in force.
  if (limits.pitch_min > limits.pitch_max || limits.time_min > limits.time_max ||
      limits.voice_min > limits.voice_max) {
    error = "a minimum of the limits exceeds its maximum";
    return false;
  }
  std::lock_guard<std::mutex> lock(guard_);
  limits_ = limits;
  // Keeps each value within its limits: a pitch ratio of 1 becomes 2 under limits of 2 to 4.
  pitch_ratio_ = std::clamp(pitch_ratio_, limits.pitch_min, limits.pitch_max);
  duration_ratio_ = std::clamp(duration_ratio_, limits.time_min, limits.time_max);
  voice_freq_ = std::clamp(voice_freq_, limits.voice_min, limits.voice_max);
  return true;
}

PlaySettings PlayerSettings::for_play() const {
  // One lock for all fields, so a play never mixes values from before and after a set_limits call.
  std::lock_guard<std::mutex> lock(guard_);
  return {database_, {pitch_ratio_, duration_ratio_}, voice_freq_, volume_ratio_};
}

PlayerSettings& player_settings() {
  static PlayerSettings settings;
  return settings;
}

}  // namespace sayrel::player
