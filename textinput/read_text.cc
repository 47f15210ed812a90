#include "textinput/read_text.h"

#include "textinput/ascii_text.h"
#include "textinput/engine_text.h"
#include "textinput/reading_rules.h"

namespace sayrel::textinput {

namespace {

// Both layers, appended to `out`; ASCII, the usual text, goes straight to the reading layer.
void append_text_to_read(std::string_view bytes, std::string& out) {
  if (is_ascii(bytes)) {
    read_as_spoken(bytes, out);
  } else {
    read_as_spoken(to_engine_text(bytes), out);
  }
}

}  // namespace

std::string text_to_read(std::string_view bytes) {
  std::string out;
  append_text_to_read(bytes, out);
  return out;
}

std::string whole_text_to_read(std::string_view bytes) {
  LinesToRead lines;
  std::string out;
  if (is_ascii(bytes)) {
    lines.add(bytes, out);
  } else {
    lines.add(to_engine_text(bytes), out);
  }
  lines.finish(out);
  return out;
}

void LinesToRead::add(std::string_view bytes, std::string& out) {
  size_t last_end = bytes.rfind('\n');
  if (last_end != bytes.npos) {
    std::string_view lines = bytes.substr(0, last_end + 1);
    if (line_.empty()) {
      append_text_to_read(lines, read_);
    } else {
      line_ += lines;
      append_text_to_read(line_, read_);
      line_.clear();
    }
    bytes.remove_prefix(last_end + 1);
  }
  line_ += bytes;
  while (line_.size() > kLongestLine) {
    size_t blank = line_.find_last_of(" \t", kLongestLine - 1);
    size_t cut = blank == line_.npos ? kLongestLine : blank + 1;
    // Not inside a UTF-8 character (a run of four or more continuation bytes is none).
    for (int back = 0; back < 3 && (static_cast<unsigned char>(line_[cut]) & 0xC0) == 0x80; ++back)
      --cut;
    append_text_to_read(std::string_view(line_).substr(0, cut), read_);
    line_.erase(0, cut);
  }
  hand_on(out);
}

void LinesToRead::finish(std::string& out) {
  append_text_to_read(line_, read_);
  line_.clear();
  hand_on(out);
  parts_.finish(out);
}

void LinesToRead::hand_on(std::string& out) {
  parts_.add(read_, out);
  read_.clear();
}

}  // namespace sayrel::textinput
