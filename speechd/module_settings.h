// The voice settings that the server sends with SET, and what they become for the player:
// rate, pitch, pitch range and volume from -100 to 100 (0 the voice as it is), and the
// reading modes.
#ifndef SAYREL_SPEECHD_MODULE_SETTINGS_H
#define SAYREL_SPEECHD_MODULE_SETTINGS_H

#include <string>
#include <vector>

namespace sayrel::speechd {

enum class PunctuationMode { none, some, most, all };
enum class CapitalMode { none, spell, icon };

// The speeds at rate 100 and -100, as factors of the voice's own.
constexpr float kFastest = 2.5f;
constexpr float kSlowest = 0.4f;
// The module's level at volume 0: speech as loud as espeak-ng's, its peaks within 1 dB of
// espeak-ng's once the module's limiter has kept them under its ceiling.
constexpr float kModuleGain = 2.2f;

struct ModuleSettings {
  int rate = 0;
  int pitch = 0;
  int pitch_range = 0;
  int volume = 0;
  PunctuationMode punctuation = PunctuationMode::none;
  std::string punctuation_some;  // empty: our own choice of signs
  std::string punctuation_most;
  bool spelling = false;
  CapitalMode capitals = CapitalMode::none;
  std::string voice;  // the server's names: a voice type, a language, a voice of ours
  std::string language;
  std::string synthesis_voice;

  // rate 100 speaks kFastest times as fast, -100 at kSlowest times the speed.
  float duration_ratio() const;
  // 100 an octave higher, -100 an octave lower.
  float pitch_ratio() const;
  // How far the pitch strays from its middle: 0 at -100 (a monotone), twice as far at 100.
  double pitch_range_ratio() const;
  // Silence at -100, kModuleGain at 0, twice that at 100.
  float volume_ratio() const;
};

// The log lines for the requests of a SET that the module cannot follow: a language other
// than English, which is spoken in English (as stock modules keep their voice when they
// have none for a language, and the server's LanguageDefaultModule picks another module),
// and a voice name that is not among the player's voices, for which the voice of the voice
// type speaks (kal16 without one).
std::vector<std::string> unfollowed_requests(const ModuleSettings& before,
                                             const ModuleSettings& after,
                                             const std::vector<std::string>& voices);

// Takes one "name=value" line of a SET block into settings. Names the module does not use
// are passed over; false with an error for a line without "=" or a value out of place.
bool apply_setting(const std::string& line, ModuleSettings& settings, std::string& error);

}  // namespace sayrel::speechd

#endif
