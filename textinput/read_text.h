// Text as the engine is to read it: the UTF-8 layer (engine_text.h) makes it ASCII, and the
// reading layer (reading_rules.h) puts what the engine would misread into words. What the
// dialog, tarvox and sd_sayrel hand to the engine, unless the user asks for the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "textinput/sentence_split.h"

namespace sayrel::textinput {

std::string text_to_read(std::string_view bytes);

// text_to_read for a text that comes in pieces of any size, read up to the last line end of
// each, so that only a piece and the line it leaves begun are held. A line longer than
// kLongestLine is cut after its last blank within it (or at kLongestLine), and each part is
// read as a line of its own. A run-on sentence is then handed on in parts that each end as a
// sentence (sentence_split.h), so that its first sound comes after its opening clause, not
// after the engine has converted its longest sentence; what tarvox reads, from a file or a
// pipe alike.
class LinesToRead {
 public:
  static constexpr size_t kLongestLine = 1 << 16;

  // Appends to `out` what the complete lines of `bytes` read as.
  void add(std::string_view bytes, std::string& out);
  // The rest, once the text has ended.
  void finish(std::string& out);

 private:
  void hand_on(std::string& out);

  std::string line_;  // the line begun and not yet ended
  std::string read_;  // lines read, to be cut in parts
  RunOnInParts parts_;
};

// A whole text as LinesToRead reads it when it comes in pieces (a UTF-16 text, whose line
// ends are two bytes, made 7-bit first).
std::string whole_text_to_read(std::string_view bytes);

}  // namespace sayrel::textinput
