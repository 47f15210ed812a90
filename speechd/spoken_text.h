// What the engine is given for each kind of message, in the reading modes of the settings:
// punctuation named, text spelt, capital letters announced, single characters and key
// names said as words.
#ifndef SAYREL_SPEECHD_SPOKEN_TEXT_H
#define SAYREL_SPEECHD_SPOKEN_TEXT_H

#include <string>

#include "speechd/module_settings.h"

namespace sayrel::speechd {

// The text of a SPEAK message (one piece between marks).
std::string spoken_text(const std::string& text, const ModuleSettings& settings);

// One character of a CHAR message, or of spelt text; an upper-case letter is announced as
// the capital mode says, "capital" before it for spell (icon: see wants_capital_icon).
std::string character_text(const std::string& character, const ModuleSettings& settings);
bool wants_capital_icon(const std::string& character, const ModuleSettings& settings);

// A KEY message: "a", "space", "shift_a", "control_alt_delete", "kp-enter".
std::string key_text(const std::string& key, const ModuleSettings& settings);

}  // namespace sayrel::speechd

#endif
