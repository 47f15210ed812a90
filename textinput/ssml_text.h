// SSML (a SPEAK command of speech-dispatcher, tarvox --ssml) as runs of plain text: tags are dropped, entities decoded, and
// each run carries what its elements ask (say-as, prosody, a break after it) and the mark
// reached once it is spoken. SSML that is not well formed is read as well as it can be, as
// other speech-dispatcher modules read it: unknown or unclosed elements are passed over,
// unknown entities are text as written, a "<" that opens no tag is a "<".
#ifndef SAYREL_TEXTINPUT_SSML_TEXT_H
#define SAYREL_TEXTINPUT_SSML_TEXT_H

#include <string>
#include <vector>

namespace sayrel::textinput {

// How <say-as interpret-as="..."> asks the text to be read.
enum class SayAs { words, characters, digits, telephone, date };

// The prosody of a run, as ratios of the voice set by the server (1: as it is).
struct SsmlProsody {
  double rate = 1;    // speed: 2 speaks twice as fast
  double pitch = 1;
  double volume = 1;
  bool operator==(const SsmlProsody& other) const {
    return rate == other.rate && pitch == other.pitch && volume == other.volume;
  }
};

struct SsmlPiece {
  std::string text;  // UTF-8, as the message had it
  std::string mark;  // the mark reached once text is spoken; empty for none
  SayAs say_as = SayAs::words;
  std::string say_as_format;  // the format attribute of a date ("dmy", "ymd", ...)
  SsmlProsody prosody;
  bool emphasis = false;  // inside <emphasis> of a level above "reduced"
  int pause_ms = 0;  // silence after text (and mark), from <break>
  bool ends_sentence = false;  // an <s> or <p> closes after text
};

// At least one piece.
std::vector<SsmlPiece> read_ssml(const std::string& ssml);

}  // namespace sayrel::textinput

#endif
