// The byte order marks that name a text's encoding at its start. Header only: the
// decoder and the programs, which read files before any decoding, both ask.
#pragma once

#include <string_view>

namespace sayrel::textinput {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

inline bool starts_with_mark(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// UTF-16 in either byte order. Its characters hold NUL bytes, so such a text is read whole
// rather than up to its first NUL byte, and is cut into sentences only once decoded.
inline bool starts_as_utf16(std::string_view bytes) {
  return starts_with_mark(bytes, "\xFF\xFE") || starts_with_mark(bytes, "\xFE\xFF");
}

}  // namespace sayrel::textinput
