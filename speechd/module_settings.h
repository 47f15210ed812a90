// The voice settings that the server sends with SET, and what they become for the player:
// rate, pitch, pitch range and volume from -100 to 100 (0 the voice as it is), and the
// reading modes.
#ifndef SAYREL_SPEECHD_MODULE_SETTINGS_H
#define SAYREL_SPEECHD_MODULE_SETTINGS_H

#include <string>

namespace sayrel::speechd {

enum class PunctuationMode { none, some, most, all };
enum class CapitalMode { none, spell, icon };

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

  // rate 100 speaks four times as fast, -100 four times as slowly.
  float duration_ratio() const;
  // 100 an octave higher, -100 an octave lower.
  float pitch_ratio() const;
  // How far the pitch strays from its middle: 0 at -100 (a monotone), twice as far at 100.
  double pitch_range_ratio() const;
  // Silence at -100, twice as loud at 100.
  float volume_ratio() const;
};

// Takes one "name=value" line of a SET block into settings. Names the module does not use
// are passed over; false with an error for a line without "=" or a value out of place.
bool apply_setting(const std::string& line, ModuleSettings& settings, std::string& error);

}  // namespace sayrel::speechd

#endif
