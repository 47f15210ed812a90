// Reads MBROLA ".pho" text into sentences of phonemes, checking every value on the way so
// that nothing unreadable or out of range reaches the synthesis.
#ifndef SAYREL_PLAYER_PHO_TEXT_H
#define SAYREL_PLAYER_PHO_TEXT_H

#include <string>
#include <vector>

namespace sayrel::player {

struct PhoTarget {
  double percent;  // position within the phoneme, 0 to 100
  double hz;       // pitch, above 0
};

struct PhoPhoneme {
  std::string name;
  double milliseconds;  // 0 to kMaxPhonemeMilliseconds
  std::vector<PhoTarget> targets;
  int line;  // 1-based, for messages
};

// A sentence is what lies before a "#" line (or the end of the text); empty ones are dropped.
using PhoSentence = std::vector<PhoPhoneme>;

constexpr double kMaxPhonemeMilliseconds = 60000;

// Fills sentences from text; false with a message naming the line when a line cannot be read.
bool read_pho_text(const char* text, std::vector<PhoSentence>& sentences, std::string& error);

}  // namespace sayrel::player

#endif
