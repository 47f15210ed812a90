#include "speechd/sentence_split.h"

#include <algorithm>

namespace sayrel::speechd {

namespace {

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }
bool ends_clause(char c) { return c == ',' || c == ';' || c == ':'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Where the opening clause of a run-on sentence ends (its blank), or npos.
size_t opening_end(std::string_view sentence) {
  size_t reach = std::min(sentence.size() - 1, kLongestOpeningBytes);
  for (size_t at = kOpeningBytes; at < reach; ++at) {
    if (ends_clause(sentence[at]) && is_blank(sentence[at + 1])) return at + 1;
  }
  for (size_t at = reach; at > kOpeningBytes; --at) {
    if (is_blank(sentence[at])) return at;
  }
  return std::string_view::npos;
}

void add_sentence(std::string_view sentence, std::vector<std::string_view>& sentences) {
  size_t blank = sentence.size() > kRunOnBytes ? opening_end(sentence) : std::string_view::npos;
  if (blank == std::string_view::npos) {
    sentences.push_back(sentence);
    return;
  }
  sentences.push_back(sentence.substr(0, blank));
  sentences.push_back(sentence.substr(blank + 1));
}

}  // namespace

std::vector<std::string_view> sentences_of(std::string_view text) {
  std::vector<std::string_view> sentences;
  size_t start = 0;
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (ends_sentence(text[at]) && is_blank(text[at + 1])) {
      add_sentence(text.substr(start, at + 1 - start), sentences);
      start = at + 2;
      ++at;
    }
  }
  add_sentence(text.substr(start), sentences);
  return sentences;
}

}  // namespace sayrel::speechd
