#include "textinput/reading_scan.h"

namespace sayrel::textinput::reading {
namespace {

// "1,200" and "1,000,000": groups of three after a first of one to three.
size_t separated_whole(std::string_view line, size_t at, std::string* whole) {
  size_t first = digits_at(line, at);
  if (first == 0) return at;
  size_t end = at + first;
  *whole = std::string(line.substr(at, first));
  if (first > 3 || line[at] == '0') return end;  // "0,100" is two numbers
  while (at_or_nul(line, end) == ',' && digits_at(line, end + 1) == 3) {
    *whole += line.substr(end + 1, 3);
    end += 4;
  }
  return end;
}

}  // namespace

bool starts_number(std::string_view line, size_t at) {
  char c = before(line, at);
  if (is_alnum(c)) return false;
  if ((c == '.' || c == ',') && is_digit(before(line, at - 1))) return false;
  return !(c == '.' && at >= 1);  // ".5" is read from the point on
}

bool ends_line(std::string_view line, size_t at) { return at + blanks_at(line, at) == line.size(); }

std::string_view word_before(std::string_view line, size_t at) {
  size_t end = at;
  while (end > 0 && is_blank(line[end - 1])) --end;
  if (end == at) return {};
  size_t start = end;
  while (start > 0 && is_letter(line[start - 1])) --start;
  if (start > 0 && is_alnum(line[start - 1])) return {};
  return line.substr(start, end - start);
}

std::string_view word_after(std::string_view line, size_t at) {
  size_t start = at + blanks_at(line, at);
  if (start == at) return {};
  return line.substr(start, letters_at(line, start));
}

bool equals_any(std::string_view word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

bool is_capitalised_function_word(std::string_view word) {
  return equals_any(word, {"The", "A", "An", "It", "He", "She", "We", "They", "I", "You",
                           "This", "That", "These", "Those", "There", "Then", "In", "On",
                           "At", "But", "And", "So", "If", "When", "His", "Her", "Our",
                           "My", "Its", "Their", "As", "For", "To", "Of", "By", "With"});
}

bool is_capitalised(std::string_view word) {
  if (word.size() < 2 || !is_upper(word[0])) return false;
  for (size_t i = 1; i < word.size(); ++i)
    if (!is_lower(word[i])) return false;
  return true;
}

bool is_name(std::string_view word) {
  return is_capitalised(word) && !is_capitalised_function_word(word);
}

bool begins_sentence(std::string_view line, std::string_view word) {
  size_t start = static_cast<size_t>(word.data() - line.data());
  while (start > 0 && is_blank(line[start - 1])) --start;
  return start == 0 || one_of(line[start - 1], ".!?\"(");
}

std::string digit_by_digit(std::string_view digits, const char* zero) {
  std::string spoken;
  for (char d : digits) {
    if (!spoken.empty()) spoken += ' ';
    if (d == '0') {
      spoken += zero;
    } else {
      spoken += d;
    }
  }
  return spoken;
}

// A written number: its whole part without separators, and the digits after its point.


Number number_at(std::string_view line, size_t at) {
  Number number;
  if (!starts_number(line, at)) return number;
  size_t end = separated_whole(line, at, &number.whole);
  if (end == at) return number;
  if (at_or_nul(line, end) == '.' && is_digit(at_or_nul(line, end + 1))) {
    size_t fraction = digits_at(line, end + 1);
    number.fraction = std::string(line.substr(end + 1, fraction));
    end += 1 + fraction;
    if (at_or_nul(line, end) == '.' && is_digit(at_or_nul(line, end + 1))) return Number();
  }
  if (at_or_nul(line, end) == ',' && is_digit(at_or_nul(line, end + 1))) return Number();
  number.length = end - at;
  return number;
}

std::string spoken_number(const Number& number) {
  if (number.fraction.empty()) return number.whole;
  return number.whole + " point " + digit_by_digit(number.fraction, "0");
}

bool is_one(const Number& number) { return number.whole == "1" && number.fraction.empty(); }

std::string ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

int value_of(std::string_view digits) {
  int value = 0;
  for (char d : digits) value = value * 10 + (d - '0');
  return value;
}


}  // namespace sayrel::textinput::reading
