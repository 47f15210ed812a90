// The text of an SSML piece as <say-as> asks it to be read, before the engine: characters
// and spell-out one character a word, digits and telephone numbers digit by digit (the
// groups of a number with a short pause between them), a date in words.
#ifndef SAYREL_TEXTINPUT_SAY_AS_H
#define SAYREL_TEXTINPUT_SAY_AS_H

#include <string>

#include "textinput/ssml_text.h"

namespace sayrel::textinput {

std::string said_as(const SsmlPiece& piece);

// A date such as "2024-01-05" or "5/1/2024" in words ("January 5th, 2024"); format names the
// order of its fields ("ymd", "dmy", "mdy", "md", ...), else four digits first mean ymd and
// anything else mdy. Text that is no such date comes back as it was.
std::string date_words(const std::string& date, const std::string& format);

}  // namespace sayrel::textinput

#endif
