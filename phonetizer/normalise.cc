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

// Nothing is read once the terminating NUL has been.
char read_after(Normaliser* n, char previous) {
  return previous == '\0' ? '\0' : n->token[n->read_position++];
}

void fill_window(Normaliser* n, const char* text) {
  n->token = text;
  n->read_position = 0;
  Window& window = n->window;
  window.current = n->token[n->read_position++];
  window.next1 = read_after(n, window.current);
  window.next2 = read_after(n, window.next1);
  window.next3 = read_after(n, window.next2);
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
DigitRun read_digit_run(Normaliser* n) {
  std::uint32_t value = 0;
  char last_digit = '\0';
  while (is_digit_byte(n->window.current)) {
    last_digit = n->window.current;
    value = value * 10u + static_cast<std::uint32_t>(last_digit - '0');
    advance_window(n);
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

bool at_ordinal_suffix(const Window& window, char last_digit) {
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
bool say_scale(std::int32_t* n, const NumberScale& scale, bool ordinal, std::string* spoken) {
  say_cardinal(*n / scale.size, spoken);
  *n %= scale.size;
  if (*n == 0) {
    say(form_of(scale.word, ordinal), spoken);
    return true;
  }
  say(scale.word.cardinal, spoken);
  if (scale.size > 100 && *n < 100) say(and_word.cardinal, spoken);
  return false;
}

// Only the last word of an ordinal takes its ordinal form.
void say_number_words(std::int32_t n, bool ordinal, std::string* spoken) {
  if (n < 0) {
    say(form_of(minus_word, ordinal), spoken);
    if (n == INT32_MIN) {
      say(form_of(infinity_word, ordinal), spoken);
      return;
    }
    n = -n;
  }
  for (const NumberScale* scale = number_scales; scale->size != 0; ++scale)
    if (takes_scale(n, scale->size) && say_scale(&n, *scale, ordinal, spoken)) return;
  if (n >= 20) {
    const std::int32_t tens = (n - 20) / 10;
    n %= 10;
    if (n == 0) {
      say(ordinal ? ordinal_tens[tens] : cardinal_tens[tens], spoken);
      return;
    }
    say(cardinal_tens[tens], spoken);
  }
  say(ordinal ? ordinal_units[n] : cardinal_units[n], spoken);
}

}  // namespace

const char* normalise_text(Normaliser* normaliser, const char* text) {
  normaliser->spoken.clear();
  fill_window(normaliser, text);
  const Window& window = normaliser->window;
  while (window.current != '\0') {
    if (is_digit_byte(window.current))
      say_number(normaliser);
    else if (is_word_byte(window.current))
      say_word(normaliser);
    else if (window.current == '$' && is_digit_byte(window.next1))
      say_money(normaliser);
    else
      say_other(normaliser);
  }
  return normaliser->spoken.c_str();
}

void advance_window(Normaliser* normaliser) {
  Window& window = normaliser->window;
  window.current = window.next1;
  window.next1 = window.next2;
  window.next2 = window.next3;
  window.next3 = read_after(normaliser, window.next3);
}

void say_number(Normaliser* normaliser) {
  const Window& window = normaliser->window;
  std::string* spoken = &normaliser->spoken;
  const DigitRun run = read_digit_run(normaliser);
  if (at_ordinal_suffix(window, run.last_digit)) {
    say_ordinal(run.value, spoken);
    advance_window(normaliser);
    advance_window(normaliser);
    return;
  }
  say_cardinal(run.value, spoken);
  // Letters right behind a number are spelled: 10am, 11th.
  while (is_letter_byte(window.current)) {
    say_char_name(static_cast<unsigned char>(window.current), spoken);
    advance_window(normaliser);
  }
}

void say_money(Normaliser* normaliser) {
  advance_window(normaliser);
  const std::int32_t value = read_digit_run(normaliser).value;
  say_cardinal(value, &normaliser->spoken);
  say(value == 1 ? one_dollar_word : dollars_word, &normaliser->spoken);
}

void say_word(Normaliser* normaliser) {
  const Window& window = normaliser->window;
  std::string* spoken = &normaliser->spoken;
  WordChunk chunk;
  start_chunk(&chunk);
  do {
    add_to_chunk(&chunk, window.current);
    advance_window(normaliser);
    // A chunk goes to the rules at its 126th letter, whatever follows.
    if (chunk_full(&chunk)) {
      apply_letter_rules(close_chunk(&chunk), spoken);
      start_chunk(&chunk);
    }
  } while (is_word_byte(window.current));
  const char* text = close_chunk(&chunk);
  // The letters of the last chunk run together with digits are spelled: abc123.
  if (is_digit_byte(window.current)) {
    spell_letters(text, spoken);
    return;
  }
  // A word of exactly 126 letters leaves an empty last chunk: its blanks still go through
  // the rules, which end a word part there.
  if (chunk.letters == 1)
    say_char_name(static_cast<unsigned char>(text[1]), spoken);
  else
    apply_letter_rules(text, spoken);
  // A hyphen between letters only separates words; elsewhere it is named.
  if (window.current == '-' && is_letter_byte(window.next1)) advance_window(normaliser);
}

void say_other(Normaliser* normaliser) {
  const Window& window = normaliser->window;
  if (!is_white_space_byte(window.current))
    say_char_name(static_cast<unsigned char>(window.current), &normaliser->spoken);
  advance_window(normaliser);
}

void say_cardinal(std::int32_t n, std::string* spoken) { say_number_words(n, false, spoken); }

void say_ordinal(std::int32_t n, std::string* spoken) { say_number_words(n, true, spoken); }

void say_char_name(unsigned char byte, std::string* spoken) { say(char_names[byte & 0x7F], spoken); }

void spell_letters(const char* chunk, std::string* spoken) {
  for (const char* c = chunk + 1; *c != '\0' && *c != ' '; ++c)
    say_char_name(static_cast<unsigned char>(*c), spoken);
}

}  // namespace tarvox
