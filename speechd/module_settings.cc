#include "speechd/module_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sayrel::speechd {

namespace {

constexpr int kLeast = -100;
constexpr int kMost = 100;

bool read_number(const std::string& name, const std::string& value, int& number,
                 std::string& error) {
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(value.c_str(), &end, 10);
  // strtol reads "" as 0 with end at the terminator, so emptiness needs its own test. "50x" stops
  // at the x, and "NULL" at its first letter, so numbers have no default to fall back on. errno is
  // cleared beforehand because strtol sets it on overflow but does not reset it.
  if (value.empty() || *end != '\0' || errno != 0 || read < kLeast || read > kMost) {
    error = name + " needs a whole number from -100 to 100, not \"" + value + "\"";
    return false;
  }
  number = static_cast<int>(read);
  return true;
}

template <typename Mode, size_t count>
bool read_mode(const std::string& name, const std::string& value,
               const std::pair<const char*, Mode> (&names)[count], Mode& mode,
               std::string& error) {
  for (const auto& known : names) {
    if (value == known.first) {
      mode = known.second;
      return true;
    }
  }
  error = "unknown " + name + " \"" + value + "\"";
  return false;
}

constexpr std::pair<const char*, PunctuationMode> kPunctuationModes[] = {
    {"none", PunctuationMode::none},
    {"some", PunctuationMode::some},
    {"most", PunctuationMode::most},
    {"all", PunctuationMode::all}};
constexpr std::pair<const char*, CapitalMode> kCapitalModes[] = {
    {"none", CapitalMode::none}, {"spell", CapitalMode::spell}, {"icon", CapitalMode::icon}};
constexpr std::pair<const char*, bool> kSpellingModes[] = {{"on", true}, {"off", false}};

}  // namespace

// Speeds from 0.4 to 2.5 times the voice's own, as a screen reader's users know them from
// espeak-ng: at -100, -50, 50 and 100 a sentence lasts within 15 % of espeak-ng's time.
float ModuleSettings::duration_ratio() const {
  return rate >= 0 ? std::pow(kFastest, -rate / 100.0f) : std::pow(kSlowest, rate / 100.0f);
}
float ModuleSettings::pitch_ratio() const { return std::pow(2.0f, pitch / 100.0f); }
double ModuleSettings::pitch_range_ratio() const { return 1 + pitch_range / 100.0; }
float ModuleSettings::volume_ratio() const { return kModuleGain * (1 + volume / 100.0f); }

namespace {

// "en", "en-GB", "EN_us"; an empty language is the module's own.
bool is_english(const std::string& language) {
  if (language.empty()) return true;
  if (language.size() < 2 || std::tolower(static_cast<unsigned char>(language[0])) != 'e' ||
      std::tolower(static_cast<unsigned char>(language[1])) != 'n') {
    return false;
  }
  return language.size() == 2 || language[2] == '-' || language[2] == '_';
}

bool is_known_voice(const std::string& name, const std::vector<std::string>& voices) {
  return name.empty() || std::find(voices.begin(), voices.end(), name) != voices.end();
}

}  // namespace

std::vector<std::string> unfollowed_requests(const ModuleSettings& before,
                                             const ModuleSettings& after,
                                             const std::vector<std::string>& voices) {
  std::vector<std::string> lines;
  if (after.language != before.language && !is_english(after.language)) {
    lines.push_back("cannot speak the language \"" + after.language + "\": English is spoken");
  }
  if (after.synthesis_voice != before.synthesis_voice &&
      !is_known_voice(after.synthesis_voice, voices)) {
    lines.push_back("no voice \"" + after.synthesis_voice + "\": the voice type's voice speaks");
  }
  return lines;
}

bool apply_setting(const std::string& line, ModuleSettings& settings, std::string& error) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || equals == 0) {
    error = "a setting needs the form name=value, not \"" + line + "\"";
    return false;
  }
  std::string name = line.substr(0, equals);
  std::string value = line.substr(equals + 1);
  // NULL leaves a text setting to the module's default.
  bool unset = value == "NULL";
  if (name == "rate") return read_number(name, value, settings.rate, error);
  if (name == "pitch") return read_number(name, value, settings.pitch, error);
  if (name == "pitch_range") return read_number(name, value, settings.pitch_range, error);
  if (name == "volume") return read_number(name, value, settings.volume, error);
  if (name == "punctuation_mode") {
    if (unset) value = "none";
    return read_mode(name, value, kPunctuationModes, settings.punctuation, error);
  }
  if (name == "spelling_mode") {
    if (unset) value = "off";
    return read_mode(name, value, kSpellingModes, settings.spelling, error);
  }
  if (name == "cap_let_recogn") {
    if (unset) value = "none";
    return read_mode(name, value, kCapitalModes, settings.capitals, error);
  }
  // A name that matches nothing leaves the pointer null, and the line still counts as taken.
  std::string* text = name == "punctuation_some"   ? &settings.punctuation_some
                      : name == "punctuation_most" ? &settings.punctuation_most
                      : name == "voice"            ? &settings.voice
                      : name == "language"         ? &settings.language
                      : name == "synthesis_voice"  ? &settings.synthesis_voice
                                                   : nullptr;
  // For the two punctuation lists, empty means the built-in signs.
  if (text != nullptr) *text = unset ? "" : value;
  return true;
}

}  // namespace sayrel::speechd
