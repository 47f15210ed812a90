// Signs people write in prose: bullets at a line start, "&", quotation marks, "/", "="
// and "+".
#include <cstring>
#include <optional>
#include <string>

#include "textinput/reading_rule_set.h"
#include "textinput/reading_scan.h"

namespace sayrel::textinput::reading {
namespace {

// ---------------------------------------------------------------- line-start bullets

bool bullet_sign(char c) { return c == '*' || c == '-' || c == ','; }

// "* tea", "- milk" and "• sugar" (which the UTF-8 layer makes ", sugar") at a line start.
std::optional<Rewrite> bullet(std::string_view line, size_t at, size_t) {
  if (blanks_at(line, 0) != at) return {};
  size_t blanks = blanks_at(line, at + 1);
  if (blanks == 0 || at + 1 + blanks == line.size()) return {};
  return Rewrite{1 + blanks, ""};
}

// ---------------------------------------------------------------- symbols in prose

bool starts_ampersand(char c) { return c == '&'; }

// "Tom & Jerry", "R&D".
std::optional<Rewrite> ampersand(std::string_view line, size_t at, size_t) {
  std::string words = "and";
  if (!is_blank(before(line, at)) && at > 0) words = " " + words;
  if (!is_blank(at_or_nul(line, at + 1)) && at + 1 < line.size()) words += " ";
  return Rewrite{1, words};
}

bool starts_quote(char c) { return c == '"' || c == '\''; }

// Whether a quotation mark at `at` can open a quotation: nothing but a blank or an opening
// bracket before it, a word after it.
bool can_open(std::string_view line, size_t at) {
  char c = before(line, at);
  return (c == '\0' || is_blank(c) || one_of(c, "([{\"'")) &&
         is_alnum(at_or_nul(line, at + 1));
}

bool can_close(std::string_view line, size_t at) {
  char c = before(line, at);
  char next = at_or_nul(line, at + 1);
  return (is_alnum(c) || one_of(c, ".,!?;:)")) && !is_alnum(next);
}

// The single quote that closes the one opening at `open`, or npos: an apostrophe such as
// "don't" or "the boys' toys" neither opens nor closes.
size_t closing_single_quote(std::string_view line, size_t open) {
  for (size_t at = line.find('\'', open + 1); at != line.npos; at = line.find('\'', at + 1)) {
    if (can_close(line, at)) return at;
  }
  return line.npos;
}

bool closes_single_quote(std::string_view line, size_t at) {
  for (size_t open = line.rfind('\'', at - 1); open != line.npos && open < at;
       open = open == 0 ? line.npos : line.rfind('\'', open - 1)) {
    if (can_open(line, open) && closing_single_quote(line, open) == at) return true;
  }
  return false;
}

// Words that lean on what follows them: no pause between "the" and a quoted name.
bool leans_forward(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  return equals_any(lower, {"a", "an", "the", "as", "of", "to", "in", "on", "for", "by",
                            "with", "and", "or", "from", "at", "this", "that", "its", "his",
                            "her", "their", "our", "your", "my", "is", "are", "be", "was",
                            "were", "called", "so-called"});
}

// A word before an opening mark that a pause may follow.
bool word_before_mark(std::string_view line, size_t at) {
  while (at > 0 && is_blank(line[at - 1])) --at;
  if (at == 0 || !is_alnum(line[at - 1])) return false;
  size_t start = at;
  while (start > 0 && (is_alnum(line[start - 1]) || line[start - 1] == '-')) --start;
  return !leans_forward(line.substr(start, at - start));
}

bool word_after_mark(std::string_view line, size_t at) {
  return is_alnum(at_or_nul(line, at + 1 + blanks_at(line, at + 1)));
}

// Quotation marks are not read out; a comma keeps the short pause where one opens or closes
// a phrase in mid-sentence (He said "hello" at noon → He said, hello, at noon). A double
// quote just after a number that opens nothing is left: it may be inches or seconds.
std::optional<Rewrite> quotation_mark(std::string_view line, size_t at, size_t) {
  bool opens = can_open(line, at);
  bool closes = !opens && can_close(line, at);
  if (line[at] == '\'') {
    bool paired = opens ? closing_single_quote(line, at) != line.npos
                        : closes && closes_single_quote(line, at);
    if (!paired) return {};
  } else if (!opens) {
    size_t quotes_before = 0;
    for (size_t i = 0; i < at; ++i) quotes_before += line[i] == '"';
    if (quotes_before % 2 == 0 && is_digit(before(line, at))) return {};
  }
  if (opens && word_before_mark(line, at)) return Rewrite{1, ", ", true};
  if (closes && is_alnum(before(line, at)) && word_after_mark(line, at)) return Rewrite{1, ","};
  return Rewrite{1, ""};
}

bool starts_slash(char c) { return c == '/'; }

bool all_capitals(std::string_view word) {
  for (char c : word)
    if (!is_upper(c)) return false;
  return !word.empty();
}

// "his/her" → "his or her"; "and/or", "TCP/IP" and "input/output" are said without the
// "or" only where one side is "and" or "or", or both are letters in capitals.
std::optional<Rewrite> slash_between_words(std::string_view line, size_t at, size_t) {
  size_t left_start = at;
  while (left_start > 0 && is_letter(line[left_start - 1])) --left_start;
  std::string_view left = line.substr(left_start, at - left_start);
  std::string_view right = line.substr(at + 1, letters_at(line, at + 1));
  if (left.empty() || right.empty() || !ends_word(line, at + 1 + right.size()) ||
      !starts_word(line, left_start) || at_or_nul(line, at + 1 + right.size()) == '/' ||
      before(line, left_start) == '/')
    return {};
  bool bare = equals_any(left, {"and", "or"}) || equals_any(right, {"and", "or"}) ||
              (all_capitals(left) && all_capitals(right));
  return Rewrite{1, bare ? " " : " or "};
}

bool starts_operator(char c) { return c == '=' || c == '+'; }

// "2+2=4", "x = y + 1": between numbers or names.
std::optional<Rewrite> operator_sign(std::string_view line, size_t at, size_t) {
  size_t left = at;
  while (left > 0 && is_blank(line[left - 1])) --left;
  size_t right = at + 1 + blanks_at(line, at + 1);
  if (left == 0 || !is_alnum(line[left - 1]) || !is_alnum(at_or_nul(line, right))) return {};
  if ((at - left) != (right - at - 1)) return {};  // "a= b" is no sum
  const char* words = line[at] == '=' ? "equals" : "plus";
  std::string spaced = at == left ? std::string(" ") + words + " " : words;
  return Rewrite{1, spaced};
}

}  // namespace

const ReadingRule kBulletRule = {"bullet", bullet_sign, bullet};
const ReadingRule kAmpersandRule = {"ampersand", starts_ampersand, ampersand};
const ReadingRule kQuotationMarkRule = {"quotation mark", starts_quote, quotation_mark};
const ReadingRule kSlashRule = {"slash", starts_slash, slash_between_words};
const ReadingRule kEqualsAndPlusRule = {"equals and plus", starts_operator, operator_sign};

}  // namespace sayrel::textinput::reading
