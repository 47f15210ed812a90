#include "phonetizer/normalise.h"
#include "phonetizer/normalise_testing.h"

#include <cstddef>

#include "phonetizer/byte_classes.h"
#include "phonetizer/char_names.h"
#include "phonetizer/letter_rules.h"
#include "phonetizer/number_words.h"
#include "phonetizer/spoken_result.h"
#include "phonetizer/word_chunk.h"

namespace tarvox {

namespace {

struct Window {
  char current;
  char next1;
  char next2;
  char next3;
};

const char* the_token = "";
std::size_t read_position = 0;
Window window = {};

// Nothing is read once the terminating NUL has been.
char read_after(char previous) { return previous == '\0' ? '\0' : the_token[read_position++]; }

void fill_window(const char* text) {
  the_token = text;
  read_position = 0;
  window.current = the_token[read_position++];
  window.next1 = read_after(window.current);
  window.next2 = read_after(window.next1);
  window.next3 = read_after(window.next2);
}

bool is_word_byte(char c) { return is_letter_byte(c) || c == '\''; }

// Two's complement of the bits, computed without relying on how an
// out-of-range unsigned value converts.
std::int32_t as_signed(std::uint32_t bits) {
  if (bits <= INT32_MAX) return static_cast<std::int32_t>(bits);
  return static_cast<std::int32_t>(bits - 2147483648u) - INT32_MAX - 1;
}

struct DigitRun {
  std::int32_t value;
  char last_digit;
};

// Reads the digits at the window; too many for 32 bits wrap around.
DigitRun read_digit_run() {
  std::uint32_t value = 0;
  char last_digit = '\0';
  while (is_digit_byte(window.current)) {
    last_digit = window.current;
    value = value * 10u + static_cast<std::uint32_t>(last_digit - '0');
    advance_window();
  }
  return {as_signed(value), last_digit};
}

const char* ordinal_suffix(char last_digit) {
  switch (last_digit) {
    case '1': return "ST";
    case '2': return "ND";
    case '3': return "RD";
    default: return "TH";
  }
}

bool at_ordinal_suffix(char last_digit) {
  const char* suffix = ordinal_suffix(last_digit);
  return upper_case_byte(window.current) == suffix[0] &&
         upper_case_byte(window.next1) == suffix[1] && !is_letter_byte(window.next2) &&
         !is_digit_byte(window.next2);
}

const char* form_of(const NumberWord& word, bool ordinal) {
  return ordinal ? word.ordinal : word.cardinal;
}

// 1100 to 1999 are said in hundreds: eleven hundred to nineteen hundred ninety nine.
bool takes_scale(std::int32_t n, std::int32_t size) {
  if (n < size) return false;
  return size != 1000 || n <= 1099 || n >= 2000;
}

// Says the count of the scale's groups in n and the scale word, leaving the
// rest in n; true when no rest is left to say.
bool say_scale(std::int32_t* n, const NumberScale& scale, bool ordinal) {
  say_cardinal(*n / scale.size);
  *n %= scale.size;
  if (*n == 0) {
    say(form_of(scale.word, ordinal));
    return true;
  }
  say(scale.word.cardinal);
  if (scale.size > 100 && *n < 100) say(and_word.cardinal);
  return false;
}

// Only the last word of an ordinal takes its ordinal form.
void say_number_words(std::int32_t n, bool ordinal) {
  if (n < 0) {
    say(form_of(minus_word, ordinal));
    if (n == INT32_MIN) {
      say(form_of(infinity_word, ordinal));
      return;
    }
    n = -n;
  }
  for (const NumberScale* scale = number_scales; scale->size != 0; ++scale)
    if (takes_scale(n, scale->size) && say_scale(&n, *scale, ordinal)) return;
  if (n >= 20) {
    const std::int32_t tens = (n - 20) / 10;
    n %= 10;
    if (n == 0) {
      say(ordinal ? ordinal_tens[tens] : cardinal_tens[tens]);
      return;
    }
    say(cardinal_tens[tens]);
  }
  say(ordinal ? ordinal_units[n] : cardinal_units[n]);
}

}  // namespace

const char* normalise_text(const char* text) {
  clear_spoken_result();
  fill_window(text);
  while (window.current != '\0') {
    if (is_digit_byte(window.current))
      say_number();
    else if (is_word_byte(window.current))
      say_word();
    else if (window.current == '$' && is_digit_byte(window.next1))
      say_money();
    else
      say_other();
  }
  return spoken_result();
}

void advance_window() {
  window.current = window.next1;
  window.next1 = window.next2;
  window.next2 = window.next3;
  window.next3 = read_after(window.next3);
}

void say_number() {
  const DigitRun run = read_digit_run();
  if (at_ordinal_suffix(run.last_digit)) {
    say_ordinal(run.value);
    advance_window();
    advance_window();
    return;
  }
  say_cardinal(run.value);
  // Letters right behind a number are spelled: 10am, 11th.
  while (is_letter_byte(window.current)) {
    say_char_name(static_cast<unsigned char>(window.current));
    advance_window();
  }
}

void say_money() {
  advance_window();
  const std::int32_t value = read_digit_run().value;
  say_cardinal(value);
  say(value == 1 ? one_dollar_word : dollars_word);
}

void say_word() {
  WordChunk chunk;
  start_chunk(&chunk);
  do {
    add_to_chunk(&chunk, window.current, apply_letter_rules);
    advance_window();
  } while (is_word_byte(window.current));
  const char* text = close_chunk(&chunk);
  // Letters run together with digits are spelled: abc123.
  if (is_digit_byte(window.current)) {
    spell_letters(text);
    return;
  }
  if (chunk.letters == 1)
    say_char_name(static_cast<unsigned char>(text[1]));
  else
    apply_letter_rules(text);
  // A hyphen between letters only separates words; elsewhere it is named.
  if (window.current == '-' && is_letter_byte(window.next1)) advance_window();
}

void say_other() {
  if (!is_white_space_byte(window.current))
    say_char_name(static_cast<unsigned char>(window.current));
  advance_window();
}

void say_cardinal(std::int32_t n) { say_number_words(n, false); }

void say_ordinal(std::int32_t n) { say_number_words(n, true); }

void say_char_name(unsigned char byte) { say(char_names[byte & 0x7F]); }

void spell_letters(const char* chunk) {
  for (const char* c = chunk + 1; *c != '\0' && *c != ' '; ++c)
    say_char_name(static_cast<unsigned char>(*c));
}

}  // namespace tarvox
