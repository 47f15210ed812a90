#include "speechd/pho_shaping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace sayrel::speechd {

namespace {

struct Target {
  std::string position;
  double hz;
};

struct Line {
  std::string text;  // as it came, for lines that are not phonemes
  std::string name;
  double milliseconds = -1;  // < 0: not a phoneme line
  std::vector<Target> targets;
};

// The whitespace that separates a line's fields.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_separator(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !is_separator(text[end])) ++end;
    if (end > at) fields.push_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

// The whole field as a number; false when it is not one.
bool read_number(std::string_view field, double& value) {
  std::string text(field);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// Read field by field, without a stream: the module shapes every sentence before its first
// sound, and a stream's making per line cost more than the rest of the shaping.
Line read_line(std::string_view text) {
  Line line{std::string(text), "", -1, {}};
  if (text.empty() || text[0] == ';' || text[0] == '#') return line;
  std::vector<std::string_view> fields = fields_of(text);
  Line phoneme{line.text, "", -1, {}};
  // A line that does not read cleanly is left as it is, for the player to judge.
  if (fields.size() < 2 || fields.size() % 2 != 0 || !read_number(fields[1], phoneme.milliseconds))
    return line;
  phoneme.name = std::string(fields[0]);
  for (size_t i = 2; i < fields.size(); i += 2) {
    double hz = 0;
    if (!read_number(fields[i + 1], hz)) return line;
    phoneme.targets.push_back({std::string(fields[i]), hz});
  }
  return phoneme;
}

// Rounded to a whole number as printf's "%.0f" rounds it; whole numbers, as the engine
// writes them, without printf.
void append_number(double value, std::string& out) {
  char text[32];
  auto whole = static_cast<long long>(value);
  if (static_cast<double>(whole) == value && !std::signbit(value) && std::abs(value) < 1e15) {
    out.append(text, std::to_chars(text, text + sizeof text, whole).ptr);
    return;
  }
  int length = std::snprintf(text, sizeof text, "%.0f", value);
  out.append(text, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

void append_line(const Line& line, std::string& out) {
  if (line.milliseconds < 0) {
    out += line.text;
  } else {
    out += line.name;
    out += '\t';
    append_number(line.milliseconds, out);
    for (const Target& target : line.targets) {
      out += '\t';
      out += target.position;
      out += ' ';
      append_number(target.hz, out);
    }
  }
  out += '\n';
}

void emphasise(Line& line, double middle) {
  if (line.name == "_") return;
  line.milliseconds *= kEmphasisLength;
  for (Target& target : line.targets) {
    if (target.hz > 0 && std::log(target.hz) > middle)
      target.hz = std::exp(middle + kEmphasisRange * (std::log(target.hz) - middle));
  }
}

// A word the engine gave no accent gets one on its first sound, shaped as the engine's
// accents are (from the middle up to the text's highest pitch within the first 30 %), for
// the emphasis to raise; in a text with no accent at all there is none to copy.
void accent_unaccented(std::vector<Line>& lines, const LineSpan& word, double middle) {
  double highest = 0;
  for (const Line& line : lines) {
    for (const Target& target : line.targets) highest = std::max(highest, target.hz);
  }
  if (highest <= 0 || std::log(highest) <= middle) return;
  size_t first = static_cast<size_t>(word.first) - 1;
  size_t end = std::min(lines.size(), static_cast<size_t>(word.end) - 1);
  Line* sound = nullptr;
  for (size_t i = first; i < end; ++i) {
    for (const Target& target : lines[i].targets) {
      if (target.hz > 0 && std::log(target.hz) > middle) return;
    }
    if (sound == nullptr && lines[i].milliseconds >= 0 && lines[i].name != "_") sound = &lines[i];
  }
  if (sound != nullptr) sound->targets = {{"0", std::exp(middle)}, {"30", highest}};
}

bool is_emphasised(int32_t line, const std::vector<LineSpan>& emphasised) {
  return std::any_of(emphasised.begin(), emphasised.end(),
                     [&](const LineSpan& span) { return line >= span.first && line < span.end; });
}

}  // namespace

std::string shape_pho(const std::string& pho, double range_ratio, double closing_pause,
                      const std::vector<LineSpan>& emphasised) {
  std::vector<Line> lines;
  for (size_t at = 0; at < pho.size();) {
    size_t end = std::min(pho.find('\n', at), pho.size());
    lines.push_back(read_line(std::string_view(pho).substr(at, end - at)));
    at = end + 1;
  }
  double log_sum = 0;
  int targets = 0;
  for (const Line& line : lines) {
    for (const Target& target : line.targets) {
      if (target.hz > 0) {
        log_sum += std::log(target.hz);
        ++targets;
      }
    }
  }
  double middle = targets > 0 ? log_sum / targets : 0;
  for (const LineSpan& word : emphasised) {
    if (word.first >= 1 && word.end > word.first) accent_unaccented(lines, word, middle);
  }
  size_t closing = lines.size();  // the text's last pause that ends a sentence
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].name == "_" && lines[i + 1].text == "#") closing = i;
  }
  std::string out;
  out.reserve(pho.size() + 16);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    if (range_ratio != 1) {
      for (Target& target : line.targets) {
        if (target.hz > 0) {
          target.hz = std::exp(middle + range_ratio * (std::log(target.hz) - middle));
        }
      }
    }
    if (line.milliseconds >= 0 && is_emphasised(static_cast<int32_t>(i + 1), emphasised))
      emphasise(line, middle);
    bool ends_sentence = i + 1 < lines.size() && lines[i + 1].text == "#";
    if (ends_sentence && line.name == "_" && line.milliseconds > kLongestSentencePause) {
      line.milliseconds = kLongestSentencePause;
    }
    if (i == closing && closing_pause >= 0) line.milliseconds = closing_pause;
    append_line(line, out);
  }
  // A text that ends in no pause gets one, so that the break is heard all the same.
  if (closing == lines.size() && closing_pause >= 0) append_line({"", "_", closing_pause, {}}, out);
  return out;
}

}  // namespace sayrel::speechd
