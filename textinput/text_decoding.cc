#include "textinput/text_decoding.h"

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <stdexcept>

#include "textinput/byte_order_marks.h"

namespace sayrel::textinput {

namespace {

// ICU's "UTF-16" reads the byte order from the mark and drops it.
icu::UnicodeString decode_with(const char* converter_name, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer converter(ucnv_open(converter_name, &status));
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.getAlias(),
                          status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU cannot read ") + converter_name);
  return text;
}

}  // namespace

std::optional<TextEncoding> marked_encoding(std::string_view bytes) {
  if (starts_with_mark(bytes, kUtf8Mark)) return TextEncoding::kUtf8;
  if (starts_as_utf16(bytes)) return TextEncoding::kUtf16;
  return std::nullopt;
}

TextEncoding encoding_of(std::string_view bytes) {
  const auto* text = reinterpret_cast<const uint8_t*>(bytes.data());
  int64_t length = static_cast<int64_t>(bytes.size());
  for (int64_t i = 0; i < length;) {
    UChar32 c;
    // Moves i past the sequence itself, and sets c below zero for cut, overlong and surrogate
    // forms.
    U8_NEXT(text, i, length, c);
    if (c < 0) return TextEncoding::kWindows1252;
  }
  return TextEncoding::kUtf8;
}

icu::UnicodeString decode_text(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      if (starts_with_mark(bytes, kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
      return icu::UnicodeString::fromUTF8(
          icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
    case TextEncoding::kUtf16:
      return decode_with("UTF-16", bytes);
    case TextEncoding::kWindows1252:
      break;
  }
  return decode_with("windows-1252", bytes);
}

}  // namespace sayrel::textinput
