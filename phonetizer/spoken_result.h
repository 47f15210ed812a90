// Rule symbols (two-letter upper-case and one-letter lower-case phoneme codes,
// a blank after each spoken word) and their translation into the engine's
// internal phoneme names, appended to a spoken result the caller owns.
#pragma once

#include <string>

namespace tarvox {

struct PhonemeMapEntry {
  const char* name;  // the rule symbol
  const char* phonemes;
};
extern const PhonemeMapEntry phoneme_map[];

// Translates `symbols` and appends them to `spoken`. A byte that starts no
// symbol is skipped.
void say(const char* symbols, std::string* spoken);

}  // namespace tarvox
