/*
 * Collects bytes up to and including a newline, so an unterminated last line still counts as a
 * line.
 */
#include "phonetizer/text_lines.h"

namespace tarvox {

bool read_whole_line(FILE* input, std::string* line) {
  line->clear();
  int c;
  while ((c = std::getc(input)) != EOF) {
    line->push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line->empty();
}

}  // namespace tarvox
