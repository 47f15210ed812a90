// The SSML of a SPEAK command as plain text cut at its marks: tags are dropped, entities
// decoded, and each <mark name="..."/> ends the piece of text spoken before it.
#ifndef SAYREL_SPEECHD_SSML_TEXT_H
#define SAYREL_SPEECHD_SSML_TEXT_H

#include <string>
#include <vector>

namespace sayrel::speechd {

struct SsmlPiece {
  std::string text;  // UTF-8, as the message had it
  std::string mark;  // the mark reached once text is spoken; empty after the last piece
};

// At least one piece; false with an error for an unclosed tag or comment, an unknown or
// unterminated entity, or a mark without a name.
bool read_ssml(const std::string& ssml, std::vector<SsmlPiece>& pieces, std::string& error);

}  // namespace sayrel::speechd

#endif
