#include "dictionary/cmudict_line.h"

#include <sstream>

namespace {

char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A NUL would end the headword early in the key file, where it would pass for another word.
bool is_kept_headword(const std::string& headword) {
  char first = headword[0];
  bool begins_well = (first >= 'a' && first <= 'z') || first == '\'';
  bool alternate = headword.back() == ')' && headword.find('(') != std::string::npos;
  return begins_well && !alternate && headword.find('\0') == std::string::npos;
}

}  // namespace

bool parse_cmudict_line(const std::string& line, SourceEntry* entry) {
  std::istringstream fields(line.substr(0, line.find('#')));
  std::string headword;
  if (!(fields >> headword)) return false;
  for (char& c : headword) c = to_lower(c);
  if (!is_kept_headword(headword)) return false;
  entry->headword = headword;
  entry->phones.clear();
  for (std::string phone; fields >> phone;) entry->phones.push_back(phone);
  return true;
}
