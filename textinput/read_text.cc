#include "textinput/read_text.h"

#include "textinput/engine_text.h"
#include "textinput/reading_rules.h"

namespace sayrel::textinput {

std::string text_to_read(std::string_view bytes) { return read_as_spoken(to_engine_text(bytes)); }

void LinesToRead::add(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == bytes.npos) {
      line_ += bytes;
      while (line_.size() > kLongestLine) {
        size_t blank = line_.find_last_of(" \t", kLongestLine - 1);
        size_t cut = blank == line_.npos ? kLongestLine : blank + 1;
        // Not inside a UTF-8 character (a run of four or more continuation bytes is none).
        for (int back = 0; back < 3 && (static_cast<unsigned char>(line_[cut]) & 0xC0) == 0x80;
             ++back)
          --cut;
        out += text_to_read(std::string_view(line_).substr(0, cut));
        line_.erase(0, cut);
      }
      return;
    }
    line_ += bytes.substr(0, end + 1);
    out += text_to_read(line_);
    line_.clear();
    bytes.remove_prefix(end + 1);
  }
}

void LinesToRead::finish(std::string& out) {
  out += text_to_read(line_);
  line_.clear();
}

}  // namespace sayrel::textinput
