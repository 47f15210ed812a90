#include "textinput/ssml_pho.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "textinput/read_text.h"
#include "textinput/say_as.h"
#include "textinput/spoken_runs.h"
#include "textinput/ssml_text.h"

namespace sayrel::textinput {

namespace {

std::string whole(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// "name duration [position pitch]..." with the factors applied, or the line as it was when
// it is not such a line.
std::string scaled_line(const std::string& line, double duration_factor, double pitch_factor) {
  std::istringstream fields(line);
  std::string name;
  double milliseconds = 0;
  if (line.empty() || line[0] == ';' || line[0] == '#' || !(fields >> name >> milliseconds)) {
    return line;
  }
  std::string out = name + "\t" + whole(milliseconds * duration_factor);
  std::string position;
  double hz = 0;
  while (fields >> position >> hz) out += "\t" + position + " " + whole(hz * pitch_factor);
  return out;
}

// The text's last pause (the sentence's closing one) made milliseconds long, so that a break
// is the silence it asks for rather than added to the sentence's own; one is added when the
// text ends in no pause.
std::string ending_in_pause(const std::string& pho, int milliseconds) {
  std::vector<std::string> lines;
  std::istringstream in(pho);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t last = lines.size();
  while (last > 0 && (lines[last - 1].empty() || lines[last - 1][0] == '#')) --last;
  std::string pause = "_\t" + std::to_string(milliseconds);
  if (last > 0 && lines[last - 1].compare(0, 2, "_\t") == 0) {
    std::string rest = lines[last - 1].substr(lines[last - 1].find('\t', 2) == std::string::npos
                                                  ? lines[last - 1].size()
                                                  : lines[last - 1].find('\t', 2));
    lines[last - 1] = pause + rest;
  } else {
    lines.insert(lines.begin() + static_cast<long>(last), pause);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

std::string with_prosody(const std::string& pho, double rate, double pitch) {
  if (rate == 1 && pitch == 1) return pho;
  std::istringstream lines(pho);
  std::string out;
  for (std::string line; std::getline(lines, line);) out += scaled_line(line, 1 / rate, pitch) + "\n";
  return out;
}

std::string run_pho(const std::string& converted, const SpokenRun& run, bool ends_run) {
  std::string pho = with_prosody(converted, run.prosody.rate, run.prosody.pitch);
  return ends_run && run.pause_ms > 0 ? ending_in_pause(pho, run.pause_ms) : pho;
}

std::string pause_pho(const SpokenRun& run) {
  return run.pause_ms > 0 ? "_\t" + std::to_string(run.pause_ms) + "\n#\n" : std::string();
}

bool ssml_to_pho(const std::string& ssml, bool bytes, const PhoConversion& convert,
                 std::string& pho, std::string& error) {
  std::vector<SsmlPiece> pieces = read_ssml(ssml);
  for (SsmlPiece& piece : pieces) {
    piece.text = said_as(piece);
    if (!bytes) piece.text = text_to_read(piece.text);
  }
  for (const SpokenRun& run : runs_of(pieces)) {
    if (run.text.find_first_not_of(" \t\r\n") == std::string::npos) {
      pho += pause_pho(run);
      continue;
    }
    std::string converted;
    if (!convert(run.text, converted, error)) return false;
    pho += run_pho(converted, run, true);
  }
  return true;
}

}  // namespace sayrel::textinput
