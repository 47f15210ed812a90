#include "textinput/say_as.h"

#include <cctype>
#include <vector>

namespace sayrel::textinput {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Each digit a word of its own; what lies between digit runs becomes a short pause when
// pauses is set (the groups of a telephone number), else stays.
std::string digit_by_digit(const std::string& text, bool pauses) {
  std::string out;
  bool any_digit = false;
  bool in_gap = false;
  for (char c : text) {
    if (is_digit(c)) {
      if (in_gap && pauses) out += ", ";
      in_gap = false;
      any_digit = true;
      out += c;
      out += ' ';
    } else if (pauses) {
      if (c == '+' && !any_digit) out += "plus ";
      in_gap = any_digit;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ordinal(int day) {
  int last = day % 10;
  const char* suffix = (day / 10) % 10 == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(day) + suffix;
}

}  // namespace

std::string date_words(const std::string& date, const std::string& format) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  std::vector<std::string> fields;
  for (size_t at = 0; at < date.size();) {
    if (!is_digit(date[at])) {
      ++at;
      continue;
    }
    size_t start = at;
    while (at < date.size() && is_digit(date[at])) ++at;
    fields.push_back(date.substr(start, at - start));
  }
  std::string order = format;
  if (order.empty()) order = !fields.empty() && fields[0].size() == 4 ? "ymd" : "mdy";
  if (fields.empty() || fields.size() != order.size() || fields.size() > 3) return date;
  int day = 0, month = 0;
  std::string year;
  for (size_t i = 0; i < order.size(); ++i) {
    if (fields[i].size() > 4) return date;
    int value = std::stoi(fields[i]);
    switch (order[i]) {
      case 'd': day = value; break;
      case 'm': month = value; break;
      case 'y': year = fields[i]; break;
      default: return date;
    }
  }
  if (order.find('d') != std::string::npos && (day < 1 || day > 31)) return date;
  if (order.find('m') != std::string::npos && (month < 1 || month > 12)) return date;
  std::string words;
  if (month > 0) words = kMonths[month - 1];
  if (day > 0) words += (words.empty() ? "the " : " ") + ordinal(day);
  if (!year.empty()) words += (words.empty() ? "" : ", ") + year;
  return " " + words + " ";
}

std::string said_as(const SsmlPiece& piece) {
  switch (piece.say_as) {
    case SayAs::characters: {
      std::string out;
      for (char c : piece.text) {
        // A blank before each character but the first, never inside a UTF-8 sequence.
        if (!out.empty() && (static_cast<unsigned char>(c) & 0xC0) != 0x80) out += ' ';
        out += c;
      }
      return out;
    }
    case SayAs::digits:
      return digit_by_digit(piece.text, false);
    case SayAs::telephone:
      return digit_by_digit(piece.text, true);
    case SayAs::date:
      return date_words(piece.text, piece.say_as_format);
    case SayAs::words:
      break;
  }
  return piece.text;
}

}  // namespace sayrel::textinput
