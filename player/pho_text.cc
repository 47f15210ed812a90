#include "player/pho_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace sayrel::player {

namespace {

// Into `fields`, which is kept from line to line so that its memory is had once.
void split_fields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r\f\v", at);
    if (at == std::string_view::npos) return;
    size_t end = line.find_first_of(" \t\r\f\v", at);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
}

// The whole field must be a number; from_chars keeps the reading independent of the locale.
bool to_number(std::string_view field, double& value) {
  const char* end = field.data() + field.size();
  auto [stop, fault] = std::from_chars(field.data(), end, value);
  // A number followed by other characters, such as "80ms", stops short of the end and is refused.
  return fault == std::errc() && stop == end;
}

std::string on_line(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

bool read_phoneme(const std::vector<std::string_view>& fields, int line, PhoPhoneme& phoneme,
                  std::string& error) {
  phoneme.name = std::string(fields[0]);
  phoneme.line = line;
  if (fields.size() < 2) {
    error = on_line(line, "\"" + phoneme.name + "\" has no duration");
    return false;
  }
  // Name and duration make two fields and each target adds two, so "a 80 50 120" has four and "a
  // 80 50" is refused. The loop below relies on this when it reads fields[i + 1].
  if (fields.size() % 2 != 0) {
    error = on_line(line, "a pitch target lacks its pitch");
    return false;
  }
  if (!to_number(fields[1], phoneme.milliseconds)) {
    error = on_line(line, "cannot read the duration \"" + std::string(fields[1]) + "\"");
    return false;
  }
  // from_chars also reads "nan", which fails every comparison; negating the in-range test refuses
  // it.
  if (!(phoneme.milliseconds >= 0 && phoneme.milliseconds <= kMaxPhonemeMilliseconds)) {
    error = on_line(line, "the duration " + std::string(fields[1]) + " ms is outside 0 to 60000");
    return false;
  }
  for (size_t i = 2; i < fields.size(); i += 2) {
    PhoTarget target;
    if (!to_number(fields[i], target.percent) || !to_number(fields[i + 1], target.hz)) {
      error = on_line(line, "cannot read the pitch target \"" + std::string(fields[i]) + " " +
                                std::string(fields[i + 1]) + "\"");
      return false;
    }
    if (!(target.percent >= 0 && target.percent <= 100)) {
      error = on_line(line, "the target position " + std::string(fields[i]) +
                                " % is outside 0 to 100");
      return false;
    }
    // With no upper limit here, infinity would pass the first comparison.
    if (!(target.hz > 0 && std::isfinite(target.hz))) {
      error = on_line(line, "the pitch " + std::string(fields[i + 1]) + " Hz is not a positive number");
      return false;
    }
    phoneme.targets.push_back(target);
  }
  return true;
}

}  // namespace

bool read_pho_text(const char* text, std::vector<PhoSentence>& sentences, std::string& error) {
  sentences.clear();
  if (text == nullptr) {
    error = "no text to play";
    return false;
  }
  std::string_view rest(text);
  PhoSentence sentence;
  std::vector<std::string_view> fields;
  for (int line = 1; !rest.empty(); ++line) {
    // Room for the lines up to the sentence's end, since a long sentence would otherwise be
    // held twice over as it grows.
    if (sentence.capacity() == 0) {
      std::string_view lines = rest.substr(0, rest.find("\n#"));
      sentence.reserve(static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1);
    }
    size_t end = rest.find('\n');
    std::string_view fields_text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    split_fields(fields_text, fields);
    if (fields.empty() || fields[0][0] == ';') continue;
    if (fields[0] == "#") {
      if (!sentence.empty()) sentences.push_back(std::move(sentence));
      sentence.clear();
      continue;
    }
    PhoPhoneme phoneme;
    if (!read_phoneme(fields, line, phoneme, error)) return false;
    sentence.push_back(std::move(phoneme));
  }
  if (!sentence.empty()) sentences.push_back(std::move(sentence));
  return true;
}

}  // namespace sayrel::player
