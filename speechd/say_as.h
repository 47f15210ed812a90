// The text of an SSML piece as it is to be read, before the engine: <say-as> characters and
// spell-out spelt, digits and telephone numbers digit by digit, a date in words, and the
// server's reading modes over all of it.
#ifndef SAYREL_SPEECHD_SAY_AS_H
#define SAYREL_SPEECHD_SAY_AS_H

#include <string>

#include "speechd/module_settings.h"
#include "speechd/ssml_text.h"

namespace sayrel::speechd {

std::string read_as(const SsmlPiece& piece, const ModuleSettings& settings);

// A date such as "2024-01-05" or "5/1/2024" in words ("January 5th, 2024"); format names the
// order of its fields ("ymd", "dmy", "mdy", "md", ...), else four digits first mean ymd and
// anything else mdy. Text that is no such date comes back as it was.
std::string date_words(const std::string& date, const std::string& format);

}  // namespace sayrel::speechd

#endif
