#include "dictionary/data_lists.h"

#include <fstream>
#include <sstream>

#include "dictionary/conversion_error.h"
#include "dictionary/phoneme_mapping.h"

namespace sayrel::dictionary {

namespace {

struct ListLine {
  std::string where;  // "path:number", for messages
  std::vector<std::string> fields;
};

std::vector<ListLine> read_list(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw ConversionError("cannot read " + path);
  std::vector<ListLine> lines;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    // Counted before blank lines are dropped, so messages give the line's true place in the file.
    ++number;
    std::istringstream words(line.substr(0, line.find('#')));
    ListLine parsed{path + ":" + std::to_string(number), {}};
    for (std::string word; words >> word;) parsed.fields.push_back(word);
    if (!parsed.fields.empty()) lines.push_back(parsed);
  }
  // getline ends the loop on a read error as well as at the end; without this a list cut short
  // would pass for a whole one.
  if (file.bad()) throw ConversionError("cannot read " + path);
  return lines;
}

bool is_word(const std::string& text) {
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || c == '\'')) return false;
  return !text.empty();
}

[[noreturn]] void refuse(const ListLine& line, const std::string& what) {
  throw ConversionError(line.where + ": " + what);
}

}  // namespace

BathStems read_bath_stems(const std::string& path) {
  BathStems stems;
  for (const ListLine& line : read_list(path)) {
    if (line.fields.size() != 1 || !is_word(line.fields[0])) refuse(line, "expected one lower-case word");
    stems.stems.push_back(line.fields[0]);
  }
  return stems;
}

Overrides read_overrides(const std::string& path) {
  Overrides overrides;
  for (const ListLine& line : read_list(path)) {
    if (line.fields.size() < 2 || !is_word(line.fields[0])) refuse(line, "expected a lower-case word and its phones");
    std::vector<std::string> phones(line.fields.begin() + 1, line.fields.end());
    try {
      // A trial run whose result is dropped: an unknown phone is reported here with its line in
      // the list.
      map_phones(line.fields[0], phones);
    } catch (const ConversionError& error) {
      refuse(line, error.what());
    }
    if (!overrides.emplace(line.fields[0], phones).second) refuse(line, "\"" + line.fields[0] + "\" is listed twice");
  }
  return overrides;
}

Homographs read_homographs(const std::string& path) {
  Homographs homographs;
  for (const ListLine& line : read_list(path)) {
    const auto& fields = line.fields;
    // The length and digit tests come before stoi, which could otherwise throw or overflow: "12"
    // passes, "1" is too small and "100" too long.
    bool variant_ok = fields.size() == 2 && fields[1].size() <= 2 &&
                      fields[1].find_first_not_of("0123456789") == std::string::npos && std::stoi(fields[1]) >= 2;
    if (!variant_ok || !is_word(fields[0])) refuse(line, "expected a lower-case word and a variant of 2 or more");
    if (!homographs.emplace(fields[0], std::stoi(fields[1])).second)
      refuse(line, "\"" + fields[0] + "\" is listed twice");
  }
  return homographs;
}

}  // namespace sayrel::dictionary
