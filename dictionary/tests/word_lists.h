// The blank-separated words of a test's text, as the source dictionary and the
// pronunciations write their phones.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> words_of(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> parts;
  for (std::string word; words >> word;) parts.push_back(word);
  return parts;
}
