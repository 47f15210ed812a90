#include "textinput/text_decoding.h"

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <stdexcept>

namespace sayrel::textinput {

namespace {

icu::UnicodeString decode_windows_1252(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer converter(ucnv_open("windows-1252", &status));
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.getAlias(),
                          status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU cannot read Windows-1252");
  return text;
}

}  // namespace

TextEncoding encoding_of(std::string_view bytes) {
  const auto* text = reinterpret_cast<const uint8_t*>(bytes.data());
  int64_t length = static_cast<int64_t>(bytes.size());
  for (int64_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(text, i, length, c);
    if (c < 0) return TextEncoding::kWindows1252;
  }
  return TextEncoding::kUtf8;
}

icu::UnicodeString decode_text(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8)
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
  return decode_windows_1252(bytes);
}

}  // namespace sayrel::textinput
