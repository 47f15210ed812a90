#include "textinput/sentence_split.h"

#include <algorithm>

namespace sayrel::textinput {

namespace {

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }
bool ends_clause(char c) { return c == ',' || c == ';' || c == ':'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Where a part of at least `shortest` and at most `longest` bytes of a run-on sentence ends
// (its blank), or npos.
size_t part_end(std::string_view sentence, size_t shortest, size_t longest) {
  size_t reach = std::min(sentence.size() - 1, longest);
  for (size_t at = shortest; at < reach; ++at) {
    if (ends_clause(sentence[at]) && is_blank(sentence[at + 1])) return at + 1;
  }
  for (size_t at = reach; at > shortest; --at) {
    if (is_blank(sentence[at])) return at;
  }
  return std::string_view::npos;
}

void add_sentence(std::string_view sentence, std::vector<std::string_view>& sentences) {
  for (bool opening = true; sentence.size() > kRunOnBytes; opening = false) {
    size_t blank = run_on_part_end(sentence, opening);
    if (blank == std::string_view::npos) break;
    sentences.push_back(sentence.substr(0, blank));
    sentence.remove_prefix(blank + 1);
  }
  sentences.push_back(sentence);
}

}  // namespace

size_t run_on_part_end(std::string_view sentence, bool opening) {
  return opening ? part_end(sentence, kOpeningBytes, kLongestOpeningBytes)
                 : part_end(sentence, kRunOnBytes / 2, kRunOnBytes);
}

std::vector<std::string_view> sentences_of(std::string_view text, RunOn run_on) {
  std::vector<std::string_view> sentences;
  auto add = [&](std::string_view sentence) {
    if (run_on == RunOn::in_parts) {
      add_sentence(sentence, sentences);
    } else {
      sentences.push_back(sentence);
    }
  };
  size_t start = 0;
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (ends_sentence(text[at]) && is_blank(text[at + 1])) {
      add(text.substr(start, at + 1 - start));
      start = at + 2;
      ++at;
    }
  }
  add(text.substr(start));
  return sentences;
}

// The text goes into the held sentence a span at a time: up to its end, or up to the byte
// that takes it over kRunOnBytes (which it never is between calls).
void RunOnInParts::add(std::string_view text, std::string& out) {
  size_t taken = 0;                             // bytes of `text` held or handed on
  size_t over = kRunOnBytes - sentence_.size();  // the byte of `text` that takes it over
  for (size_t at = 0; at < text.size(); ++at) {
    // Only a blank may end the sentence.
    for (size_t last = std::min(over, text.size() - 1); at < last && !is_blank(text[at]);) ++at;
    char c = text[at];
    bool ends = false;
    if (is_blank(c) && (at > taken || !sentence_.empty())) {
      char before = at > taken ? text[at - 1] : sentence_.back();
      ends = ends_sentence(before) || (c == '\n' && before == '\n');
    }
    if (ends) {
      out += sentence_;
      out.append(text, taken, at + 1 - taken);
      sentence_.clear();
      opening_ = true;
    } else if (at == over) {
      sentence_.append(text, taken, at + 1 - taken);
      cut_part(out);
    } else {
      continue;
    }
    taken = at + 1;
    over = taken + kRunOnBytes - sentence_.size();
  }
  sentence_.append(text, taken, std::string_view::npos);
}

void RunOnInParts::finish(std::string& out) {
  out += sentence_;
  sentence_.clear();
  opening_ = true;
}

// Without a blank within reach the part goes on as it is, and the next is sought after it.
void RunOnInParts::cut_part(std::string& out) {
  size_t blank = run_on_part_end(sentence_, opening_);
  opening_ = false;
  if (blank == std::string::npos) {
    out += sentence_;
    sentence_.clear();
    return;
  }
  out.append(sentence_, 0, blank);
  out += "\n\n";
  sentence_.erase(0, blank + 1);
}

}  // namespace sayrel::textinput
