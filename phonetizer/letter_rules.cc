#include "phonetizer/letter_rules.h"
#include "phonetizer/letter_rules_testing.h"

#include <cstring>

#include "phonetizer/diagnostics.h"
#include "phonetizer/spoken_result.h"
#include "phonetizer/table_lookup.h"

namespace tarvox {

namespace {

enum class Fit { kFits, kFails, kUnknownElement };

bool is_upper_case_letter(char c) { return c >= 'A' && c <= 'Z'; }

bool is_voiced_consonant(char c) { return c != '\0' && std::strchr("BDVGJLMNRWZ", c); }

bool is_front_vowel(char c) { return c == 'E' || c == 'I' || c == 'Y'; }

bool is_literal_element(char element) {
  return (element >= 'A' && element <= 'Z') || (element >= 'a' && element <= 'z') ||
         element == '\'' || element == ' ';
}

// In front of the chunk there is nothing; the terminator stands for it, since
// no element accepts it, so a left scan stops at the chunk's start.
char char_at(const char* chunk, int index) { return index < 0 ? '\0' : chunk[index]; }

Fit fit_if(bool condition) { return condition ? Fit::kFits : Fit::kFails; }

Fit fits_one_character(char element, char c) {
  switch (element) {
    case '^':
      return fit_if(is_consonant_letter(c));
    case '.':
      return fit_if(is_voiced_consonant(c));
    case '+':
      return fit_if(is_front_vowel(c));
    default:
      return is_literal_element(element) ? fit_if(element == c) : Fit::kUnknownElement;
  }
}

// Takes one element of either context, moving `index` by `step` (-1 to the
// left, +1 to the right) past what the element takes.
Fit take_element(char element, const char* chunk, int step, int* index) {
  switch (element) {
    case '#':
      if (!is_vowel_letter(char_at(chunk, *index))) return Fit::kFails;
      while (is_vowel_letter(char_at(chunk, *index))) *index += step;
      return Fit::kFits;
    case ':':
      while (is_consonant_letter(char_at(chunk, *index))) *index += step;
      return Fit::kFits;
    default: {
      Fit fit = fits_one_character(element, char_at(chunk, *index));
      if (fit == Fit::kFits) *index += step;
      return fit;
    }
  }
}

// The length of the suffix standing at `text`, or 0 when none is there. Each
// character is looked at only when the one before it belongs to a suffix, so
// the terminator ends the look.
int suffix_length(const char* text) {
  if (text[0] == 'E') {
    if (text[1] == 'L' && text[2] == 'Y') return 3;
    if (text[1] == 'R' || text[1] == 'S' || text[1] == 'D') return 2;
    return 1;
  }
  if (text[0] == 'I' && text[1] == 'N' && text[2] == 'G') return 3;
  return 0;
}

const LetterRule* rule_list_for(char c) {
  return letter_rule_lists[is_upper_case_letter(c) ? c - 'A' + 1 : 0];
}

}  // namespace

bool is_vowel_letter(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

bool is_consonant_letter(char c) { return is_upper_case_letter(c) && !is_vowel_letter(c); }

bool left_context_matches(const char* pattern, const char* chunk, int i) {
  for (int k = static_cast<int>(std::strlen(pattern)) - 1; k >= 0; --k) {
    switch (take_element(pattern[k], chunk, -1, &i)) {
      case Fit::kFits:
        break;
      case Fit::kFails:
        return false;
      case Fit::kUnknownElement:
        diagnose("Bad char in left rule: '%c'\n", pattern[k]);
        return false;
    }
  }
  return true;
}

bool right_context_matches(const char* pattern, const char* chunk, int j) {
  for (const char* element = pattern; *element; ++element) {
    if (*element == '%') {
      int length = suffix_length(chunk + j);
      if (length == 0) return false;
      j += length;
      continue;
    }
    switch (take_element(*element, chunk, +1, &j)) {
      case Fit::kFits:
        break;
      case Fit::kFails:
        return false;
      case Fit::kUnknownElement:
        diagnose("Bad char in right rule:'%c'\n", *element);
        return false;
    }
  }
  return true;
}

int find_letter_rule(const char* chunk, int position, const LetterRule* list,
                     std::string* spoken) {
  if (chunk[position] == '\0') return position;
  for (const LetterRule* rule = list; rule->match; ++rule) {
    // A match longer than the rest of the chunk differs at its terminator.
    if (!begins_with(chunk + position, rule->match)) continue;
    int length = static_cast<int>(std::strlen(rule->match));
    if (!left_context_matches(rule->left, chunk, position - 1)) continue;
    if (!right_context_matches(rule->right, chunk, position + length)) continue;
    say(rule->output, spoken);
    return position + length;
  }
  diagnose("Error: Can't find rule for: '%c' in \"%s\"\n", chunk[position], chunk);
  return position + 1;
}

void apply_letter_rules(const char* chunk, std::string* spoken) {
  if (chunk[0] == '\0') return;
  int position = 1;
  while (chunk[position] != '\0')
    position = find_letter_rule(chunk, position, rule_list_for(chunk[position]), spoken);
}

}  // namespace tarvox
