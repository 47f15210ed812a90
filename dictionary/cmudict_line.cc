#include "dictionary/cmudict_line.h"

#include <sstream>

namespace sayrel::dictionary {

namespace {

char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A NUL would end the headword early in the key file, where it would pass for another word.
bool is_kept_headword(const std::string& headword) {
  char first = headword[0];
  bool begins_well = (first >= 'a' && first <= 'z') || first == '\'';
  bool alternate = headword.back() == ')' && headword.find('(') != std::string::npos;
  return begins_well && !alternate && headword.find('\0') == std::string::npos;
}

// "word(n)" is the source's n-th pronunciation of word; 0 for a headword that
// is not written so.
int alternate_number(const std::string& headword) {
  size_t open = headword.find('(');
  if (open == std::string::npos || open == 0 || headword.back() != ')' || open + 2 >= headword.size()) return 0;
  int number = 0;
  for (size_t i = open + 1; i + 1 < headword.size(); ++i) {
    if (headword[i] < '0' || headword[i] > '9' || number > 1000) return 0;
    number = number * 10 + (headword[i] - '0');
  }
  return number >= 2 ? number : 0;
}

}  // namespace

bool parse_cmudict_variant(const std::string& line, SourceEntry* entry) {
  std::istringstream fields(line.substr(0, line.find('#')));
  std::string headword;
  if (!(fields >> headword)) return false;
  for (char& c : headword) c = to_lower(c);
  int alternate = alternate_number(headword);
  if (alternate) headword.erase(headword.find('('));
  if (!is_kept_headword(headword)) return false;
  entry->headword = headword;
  entry->variant = alternate ? alternate : 1;
  entry->phones.clear();
  for (std::string phone; fields >> phone;) entry->phones.push_back(phone);
  return true;
}

bool parse_cmudict_line(const std::string& line, SourceEntry* entry) {
  return parse_cmudict_variant(line, entry) && entry->variant == 1;
}

}  // namespace sayrel::dictionary
