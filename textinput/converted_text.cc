#include "textinput/converted_text.h"

#include <unicode/translit.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "textinput/ascii_text.h"
#include "textinput/text_decoding.h"
#include "textinput/text_pieces.h"
#include "textinput/transliteration_rules.h"

namespace sayrel::textinput {

namespace {

// One transliterator, built once, as compiling the rules takes a few milliseconds, and
// used by one thread at a time (converted_engine_text holds its lock), as ICU does not
// promise that it may be shared. Not one a thread: the leak checker crashed at exit on the
// thread-local storage of this loaded library.
std::mutex transliterator_guard;

const icu::Transliterator& engine_text_transliterator() {
  static std::unique_ptr<icu::Transliterator> transliterator = [] {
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

}  // namespace

std::string converted_engine_text(std::string_view bytes) {
  std::optional<TextEncoding> marked = marked_encoding(bytes);
  if (marked == TextEncoding::kUtf16) {
    // Its line ends and ASCII are not single bytes: decoded whole first, it is read as UTF-8.
    std::string utf8;
    decode_text(bytes, *marked).toUTF8String(utf8);
    return converted_engine_text(utf8);
  }
  std::lock_guard<std::mutex> lock(transliterator_guard);
  const icu::Transliterator& transliterator = engine_text_transliterator();
  std::string engine_text;
  engine_text.reserve(bytes.size());
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, text_piece_length(bytes));
    bytes.remove_prefix(piece.size());
    if (is_ascii(piece)) {
      engine_text += piece;
      continue;
    }
    icu::UnicodeString text = decode_text(piece, marked ? *marked : encoding_of(piece));
    transliterator.transliterate(text);
    text.toUTF8String(engine_text);
  }
  return engine_text;
}

}  // namespace sayrel::textinput
