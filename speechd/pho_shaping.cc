#include "speechd/pho_shaping.h"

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

}  // namespace

std::string shape_pho(const std::string& pho, double range_ratio, double closing_pause) {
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
