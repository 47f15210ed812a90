// Where the voice is given the rise of an accent: the engine starts it on the first phoneme
// of the accented syllable, which is often a consonant the voice renders without a clear pitch.
#ifndef SAYREL_PLAYER_RISE_PLACEMENT_H
#define SAYREL_PLAYER_RISE_PLACEMENT_H

#include <vector>

#include "player/pho_text.h"

namespace sayrel::player {

// The sentence with the pitch targets of each stop, fricative or affricate that opens a
// syllable moved, at the same percentages, to the syllable's vowel (within three phonemes).
// A consonant with a target at 90 % or later ends an accented word and keeps its targets,
// and so does one with a single target. When an l comes between the consonant and the vowel,
// the rise's first target is left out, unless a pause inside the sentence comes just before.
PhoSentence with_rises_on_vowels(const PhoSentence& sentence);
// The same targets alone, one list a phoneme, so that a long sentence is not held twice.
std::vector<std::vector<PhoTarget>> targets_with_rises_on_vowels(const PhoSentence& sentence);

}  // namespace sayrel::player

#endif
