#include "speechd/pho_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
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

Line read_line(const std::string& text) {
  Line line{text, "", -1, {}};
  if (text.empty() || text[0] == ';' || text[0] == '#') return line;
  std::istringstream fields(text);
  Line phoneme{text, "", -1, {}};
  if (!(fields >> phoneme.name >> phoneme.milliseconds)) return line;
  // A line that does not read cleanly is left as it is, for the player to judge.
  std::vector<std::string> rest;
  for (std::string field; fields >> field;) rest.push_back(field);
  if (rest.size() % 2 != 0) return line;
  for (size_t i = 0; i < rest.size(); i += 2) {
    char* end = nullptr;
    double hz = std::strtod(rest[i + 1].c_str(), &end);
    if (*end != '\0') return line;
    phoneme.targets.push_back({rest[i], hz});
  }
  return phoneme;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::string write_line(const Line& line) {
  if (line.milliseconds < 0) return line.text;
  std::string text = line.name + "\t" + number(line.milliseconds);
  for (const Target& target : line.targets) text += "\t" + target.position + " " + number(target.hz);
  return text;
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
  std::istringstream in(pho);
  for (std::string text; std::getline(in, text);) lines.push_back(read_line(text));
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
    out += write_line(line) + "\n";
  }
  // A text that ends in no pause gets one, so that the break is heard all the same.
  if (closing == lines.size() && closing_pause >= 0) out += "_\t" + number(closing_pause) + "\n";
  return out;
}

}  // namespace sayrel::speechd
