// SSML pieces joined into the runs spoken at once: text that keeps one
// prosody, up to a break, with each mark and emphasis at the place in the text where it
// stands. A run is
// converted whole, so its marks never cut a sentence.
#ifndef SAYREL_TEXTINPUT_SPOKEN_RUNS_H
#define SAYREL_TEXTINPUT_SPOKEN_RUNS_H

#include <cstddef>
#include <string>
#include <vector>

#include "textinput/ssml_text.h"

namespace sayrel::textinput {

struct MarkAt {
  size_t offset;  // in the run's text: reached when the word from there on begins to sound
  std::string name;
};

// Bytes begin to end of a run's text.
struct TextSpan {
  size_t begin;
  size_t end;
};

struct SpokenRun {
  std::string text;
  std::vector<MarkAt> marks;  // in order of their offsets
  std::vector<TextSpan> emphasis;  // the text said with emphasis, in order
  SsmlProsody prosody;
  int pause_ms = 0;  // silence after the run
};

// The pieces' text as the engine reads it, in order; a piece that ends a sentence gives it
// an empty line, which ends the engine's sentence without a sign being read.
std::vector<SpokenRun> runs_of(const std::vector<SsmlPiece>& pieces);

}  // namespace sayrel::textinput

#endif
