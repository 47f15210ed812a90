// The user's bytes as Unicode text. Valid UTF-8 is read as UTF-8, which is
// what Linux desktops and terminals write; anything else is taken for a legacy
// 8-bit file and read as Windows-1252, the superset of Latin-1 that English
// word processors and mailers wrote. A byte order mark at the start names the
// encoding outright: UTF-8, or UTF-16 in either byte order (what some editors
// save as "Unicode").
#pragma once

#include <unicode/unistr.h>

#include <optional>
#include <string_view>

namespace sayrel::textinput {

enum class TextEncoding { kUtf8, kWindows1252, kUtf16 };

// The encoding the text's byte order mark names, if it starts with one.
std::optional<TextEncoding> marked_encoding(std::string_view bytes);

// The encoding of the whole text: one byte sequence that is not UTF-8 (an
// overlong form, a surrogate, a stray continuation byte, a sequence cut short)
// makes it a legacy file.
TextEncoding encoding_of(std::string_view bytes);

// Every byte sequence has characters in each encoding: the five bytes
// Windows-1252 leaves unassigned become C1 controls, and what is not UTF-16 (an
// odd last byte, a lone surrogate) becomes U+FFFD. A byte order mark is dropped.
icu::UnicodeString decode_text(std::string_view bytes, TextEncoding encoding);

}  // namespace sayrel::textinput
