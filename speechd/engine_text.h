// The module's one way from the server's UTF-8 text to the text the engine reads.
#ifndef SAYREL_SPEECHD_ENGINE_TEXT_H
#define SAYREL_SPEECHD_ENGINE_TEXT_H

#include <string>

// The text-input layer's conversion belongs here once it is there; until then the engine
// reads the bytes as they come, which is exact for ASCII.
inline std::string engine_text(const std::string& utf8) { return utf8; }

#endif
