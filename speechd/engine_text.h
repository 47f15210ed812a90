// The module's one way from the server's UTF-8 text to the text the engine reads.
#ifndef SAYREL_SPEECHD_ENGINE_TEXT_H
#define SAYREL_SPEECHD_ENGINE_TEXT_H

#include <string>

#include "textinput/engine_text.h"

namespace sayrel::speechd {

// The text-input layer's conversion, as in the dialog and tarvox: accents, typographic
// punctuation and symbols become the engine's ASCII.
inline std::string engine_text(const std::string& utf8) { return textinput::to_engine_text(utf8); }

}  // namespace sayrel::speechd

#endif
