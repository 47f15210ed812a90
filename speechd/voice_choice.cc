#include "speechd/voice_choice.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace sayrel::speechd {

namespace {

struct VoiceType {
  const char* type;  // as the server sends it, in lower case
  const char* voice;
};

// The server's voice types: the men and women each in turn, the children by their gender.
constexpr VoiceType kVoiceTypes[] = {
    {"male1", "kal16"},   {"male2", "rms"},     {"male3", "awb"},
    {"female1", "slt"},   {"female2", "slt"},   {"female3", "slt"},
    {"child_male", "kal16"}, {"child_female", "slt"},
};

constexpr const char* kDefaultVoice = "kal16";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool known(const std::string& name, const std::vector<VoiceInfo>& voices) {
  return std::any_of(voices.begin(), voices.end(),
                     [&](const VoiceInfo& voice) { return voice.name == name; });
}

}  // namespace

std::string chosen_voice(const ModuleSettings& settings, const std::vector<VoiceInfo>& voices) {
  std::string by_type = kDefaultVoice;
  std::string type = lower(settings.voice);
  for (const VoiceType& row : kVoiceTypes) {
    if (type == row.type) by_type = row.voice;
  }
  const std::string& named = settings.synthesis_voice;
  return !named.empty() && known(named, voices) ? named : by_type;
}

std::string voice_list_reply(const std::vector<VoiceInfo>& voices) {
  std::string reply;
  for (const VoiceInfo& voice : voices) reply += "200-" + voice.name + "\ten\t" + voice.gender + "\n";
  return reply + "200 OK VOICE LIST SENT\n";
}

}  // namespace sayrel::speechd
