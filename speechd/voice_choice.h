// Which of the player's voices speaks a message: the one the server names with
// synthesis_voice, else the one its voice type stands for. An unknown name falls back,
// since a screen reader must go on speaking (the session logs it, unfollowed_requests).
#ifndef SAYREL_SPEECHD_VOICE_CHOICE_H
#define SAYREL_SPEECHD_VOICE_CHOICE_H

#include <string>
#include <vector>

#include "facades/vkMbrola.h"
#include "speechd/module_settings.h"

namespace sayrel::speechd {

std::string chosen_voice(const ModuleSettings& settings, const std::vector<VoiceInfo>& voices);

// The answer to LIST VOICES: a voice a line, its name, language and gender.
std::string voice_list_reply(const std::vector<VoiceInfo>& voices);

}  // namespace sayrel::speechd

#endif
