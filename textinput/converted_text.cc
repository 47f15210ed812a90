#include "textinput/converted_text.h"

#include <unicode/translit.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "textinput/ascii_text.h"
#include "textinput/text_decoding.h"
#include "textinput/transliteration_rules.h"

namespace sayrel::textinput {

namespace {

// One transliterator a thread: built once, as compiling the rules takes a few
// milliseconds, and never shared, as ICU does not promise that it may be.
const icu::Transliterator& engine_text_transliterator() {
  thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::Transliterator> built(icu::Transliterator::createFromRules(
        "sayrel-engine-text", icu::UnicodeString::fromUTF8(engine_text_rules()), UTRANS_FORWARD,
        where, status));
    if (U_FAILURE(status))
      throw std::logic_error(std::string("the text-input rules do not compile: ") +
                             u_errorName(status) + " at rule " + std::to_string(where.line));
    return built;
  }();
  return *transliterator;
}

// Lines, each with its line end. ICU shifts the rest of the text at every
// replacement, so a long line is cut after its last blank within a few
// kilobytes, or else before a byte that starts a character: long pieces would
// cost time by the square of their length.
constexpr size_t kLongestPiece = 4096;

bool continues_a_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t piece_length(std::string_view bytes) {
  size_t line = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
  if (line <= kLongestPiece) return line;
  size_t blank = bytes.find_last_of(" \t", kLongestPiece - 1);
  if (blank != std::string_view::npos) return blank + 1;
  size_t end = kLongestPiece;
  // A run of four or more continuation bytes is no character anyway.
  for (int back = 0; back < 3 && continues_a_character(bytes[end]); ++back) --end;
  return end;
}

std::vector<std::string_view> pieces_of(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  while (!bytes.empty()) {
    size_t length = piece_length(bytes);
    pieces.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return pieces;
}

TextEncoding encoding_of_pieces(const std::vector<std::string_view>& pieces) {
  for (std::string_view piece : pieces)
    if (encoding_of(piece) != TextEncoding::kUtf8) return TextEncoding::kWindows1252;
  return TextEncoding::kUtf8;
}

}  // namespace

std::string converted_engine_text(std::string_view bytes) {
  std::optional<TextEncoding> marked = marked_encoding(bytes);
  if (marked == TextEncoding::kUtf16) {
    // Its line ends and ASCII are not single bytes: decoded whole first, it is read as UTF-8.
    std::string utf8;
    decode_text(bytes, *marked).toUTF8String(utf8);
    return converted_engine_text(utf8);
  }
  std::vector<std::string_view> pieces = pieces_of(bytes);
  TextEncoding encoding = marked ? *marked : encoding_of_pieces(pieces);
  const icu::Transliterator& transliterator = engine_text_transliterator();
  std::string engine_text;
  engine_text.reserve(bytes.size());
  for (std::string_view piece : pieces) {
    if (is_ascii(piece)) {
      engine_text += piece;
      continue;
    }
    icu::UnicodeString text = decode_text(piece, encoding);
    transliterator.transliterate(text);
    text.toUTF8String(engine_text);
  }
  return engine_text;
}

}  // namespace sayrel::textinput
