// Rule symbols (two-letter upper-case and one-letter lower-case phoneme codes,
// a blank after each spoken word) and their translation into the engine's
// internal phoneme names; and the spoken result, into which everything said
// for the current token is appended.
#pragma once

#include <string>

namespace tarvox {

struct PhonemeMapEntry {
  const char* name;  // the rule symbol
  const char* phonemes;
};
extern const PhonemeMapEntry phoneme_map[];

// Translates `symbols` and appends them to the spoken result.
void say(const char* symbols);
// Empties the spoken result for the next token.
void clear_spoken_result();
// What was said since the last clear; valid until the next say or clear.
const char* spoken_result();

}  // namespace tarvox
