// Which of the player's voices speaks a message: the one the server names with
// synthesis_voice, else the one its voice type stands for. An unknown name falls back,
// since a screen reader must go on speaking; the note says so for the log.
#ifndef SAYREL_SPEECHD_VOICE_CHOICE_H
#define SAYREL_SPEECHD_VOICE_CHOICE_H

#include <string>
#include <vector>

#include "facades/vkMbrola.h"
#include "speechd/module_settings.h"

namespace sayrel::speechd {

// The voice's name; note is empty unless the settings asked for a voice there is not.
std::string chosen_voice(const ModuleSettings& settings, const std::vector<VoiceInfo>& voices,
                         std::string& note);

// The answer to LIST VOICES: a voice a line, its name, language and gender.
std::string voice_list_reply(const std::vector<VoiceInfo>& voices);

}  // namespace sayrel::speechd

#endif
