// What the reading rules look at in a line: characters, words and numbers, and numbers as
// they are said. Positions are byte offsets into the line; a position at its end reads as
// NUL.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sayrel::textinput::reading {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_upper(c) || is_lower(c); }
// A look-up rather than comparisons: the scan asks it of nearly every byte of a text.
inline constexpr std::array<bool, 256> kLetterOrDigit = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = is_letter(static_cast<char>(c)) || is_digit(static_cast<char>(c));
  return table;
}();
inline bool is_alnum(char c) { return kLetterOrDigit[static_cast<unsigned char>(c)]; }
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether c is one of the signs in `signs` (never the NUL that ends them).
inline bool one_of(char c, const char* signs) {
  return c != '\0' && std::strchr(signs, c) != nullptr;
}

inline char at_or_nul(std::string_view line, size_t at) {
  return at < line.size() ? line[at] : '\0';
}
inline char before(std::string_view line, size_t at) { return at == 0 ? '\0' : line[at - 1]; }

template <typename InRun>
inline size_t run_of(std::string_view line, size_t at, InRun in_run) {
  size_t end = at;
  while (end < line.size() && in_run(line[end])) ++end;
  return end - at;
}

inline size_t digits_at(std::string_view line, size_t at) { return run_of(line, at, is_digit); }
inline size_t letters_at(std::string_view line, size_t at) { return run_of(line, at, is_letter); }
inline size_t blanks_at(std::string_view line, size_t at) { return run_of(line, at, is_blank); }

// Where a word or number may begin: not inside another one.
inline bool starts_word(std::string_view line, size_t at) { return !is_alnum(before(line, at)); }
// Where a word or number may end: "5km" ends at "m", "5km2" does not.
inline bool ends_word(std::string_view line, size_t end) {
  return !is_alnum(at_or_nul(line, end));
}

// A number starts where no digit, decimal point or separator of another one comes before.
bool starts_number(std::string_view line, size_t at);
// Whether only blanks follow `at`.
bool ends_line(std::string_view line, size_t at);

// The word that ends before the blanks before `at` ("Henry" for "VIII" in "Henry VIII").
std::string_view word_before(std::string_view line, size_t at);
// The word after the blanks at `at`.
std::string_view word_after(std::string_view line, size_t at);
bool equals_any(std::string_view word, std::initializer_list<const char*> words);
// Capitalised words that begin sentences rather than name someone or somewhere.
bool is_capitalised_function_word(std::string_view word);
bool is_capitalised(std::string_view word);
// A capitalised word that can be a name: "Smith", "Baker", not "The".
bool is_name(std::string_view word);
// Whether `word` (a part of `line`) begins its sentence: a capital there is no sign of a name.
bool begins_sentence(std::string_view line, std::string_view word);

// "0 2 oh" and the like: each digit on its own, `zero` for 0.
std::string digit_by_digit(std::string_view digits, const char* zero);

// A written number: its whole part without separators, and the digits after its point.
struct Number {
  size_t length = 0;
  std::string whole;
  std::string fraction;  // empty: no decimal point
};

// A number with an optional decimal point and thousands separators ("1,200"); none (length
// 0) when a second point follows (a version or an address, read by their own rules) or
// when it does not start a number.
Number number_at(std::string_view line, size_t at);
// "4 point 5", "3 point 1 4 1 5 9": the digits after the point one by one.
std::string spoken_number(const Number& number);
bool is_one(const Number& number);
// 1 → "1st", 12 → "12th", 22 → "22nd": the engine reads them as ordinals.
std::string ordinal(int n);
int value_of(std::string_view digits);

}  // namespace sayrel::textinput::reading
