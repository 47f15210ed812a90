#include "textinput/sentence_split.h"

namespace sayrel::textinput {

namespace {

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::vector<std::string_view> sentences_of(std::string_view text) {
  std::vector<std::string_view> sentences;
  size_t start = 0;
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (ends_sentence(text[at]) && is_blank(text[at + 1])) {
      sentences.push_back(text.substr(start, at + 1 - start));
      start = at + 2;
      ++at;
    }
  }
  sentences.push_back(text.substr(start));
  return sentences;
}

}  // namespace sayrel::textinput
