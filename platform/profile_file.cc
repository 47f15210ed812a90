/*
 * Looks up one entry by reading the file from its start on each call; nothing is cached between
 * calls. find_entry does the parsing and returns both value and line number, so that
 * profile_string and profile_line agree on which entry counts. Numbers are converted in a fixed
 * "C" locale.
 */
#include "platform/profile_file.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {
namespace {

constexpr const char* kBlanks = " \t\r\f\v";
// Windows reads an integer entry through a text buffer of this size.
constexpr size_t kIntegerBufferChars = 30;

std::string_view trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(kBlanks);
  // A text of blanks alone has no last character to cut at.
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 may have.
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

std::string_view without_quotes(std::string_view value) {
  // The size test keeps a lone quote from serving as both opening and closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

struct Entry {
  std::string value;
  int line;  // counted from 1
};

std::optional<Entry> find_entry(const std::string& file, const std::string& section,
                                const std::string& key) {
  std::ifstream in(file);
  bool in_section = false;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    std::string_view line = trimmed(text);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // A section line without "]" ends the current section and starts none. For "[ab]" close is
      // 3, so two characters from index 1 are taken.
      in_section = close != std::string_view::npos &&
                   same_name(trimmed(line.substr(1, close - 1)), section);
      continue;
    }
    // The first "=" divides the line, so a value may hold more of them: "a=b=c" gives key a and
    // value b=c.
    size_t equals = line.find('=');
    if (!in_section || equals == std::string_view::npos) continue;
    if (same_name(trimmed(line.substr(0, equals)), key)) {
      // Blanks go before the quotes, so blanks inside the quotes are kept.
      return Entry{std::string(without_quotes(trimmed(line.substr(equals + 1)))), number};
    }
  }
  return std::nullopt;
}

std::string cut_to(std::string text, size_t buffer_chars) {
  // One character is left for the NUL; the test for 0 keeps the unsigned subtraction from
  // wrapping.
  size_t room = buffer_chars == 0 ? 0 : buffer_chars - 1;
  if (text.size() > room) text.resize(room);
  return text;
}

locale_t c_locale() {
  // Made once at the first call and kept for the life of the process.
  static locale_t numbers = newlocale(LC_ALL_MASK, "C", nullptr);
  return numbers;
}

}  // namespace

std::string profile_string(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& fallback,
                           size_t buffer_chars) {
  std::optional<Entry> entry = find_entry(file, section, key);
  return cut_to(entry ? entry->value : fallback, buffer_chars);
}

int profile_line(const std::string& file, const std::string& section, const std::string& key) {
  std::optional<Entry> entry = find_entry(file, section, key);
  return entry ? entry->line : 0;
}

int32_t profile_int(const std::string& file, const std::string& section, const std::string& key,
                    int32_t fallback) {
  // An entry that is missing and one that is empty both arrive as empty text, so both take the
  // fallback.
  std::string text = profile_string(file, section, key, "", kIntegerBufferChars);
  if (text.empty()) return fallback;
  // strtoll stops at its own limits on overflow, so the clamps below also hold for longer numbers.
  long long value = strtoll_l(text.c_str(), nullptr, 10, c_locale());
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double decimal_from_text(const std::string& text) {
  return strtod_l(text.c_str(), nullptr, c_locale());
}

}  // namespace platform
