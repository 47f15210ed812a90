// The syllables, words and phrases of a sentence plan, inferred from its phones and the
// engine's accents, for a voice whose models ask for them. The ".pho" text names no words:
// a phrase runs from pause to pause; a syllable holds one vowel, taking the consonant before
// its vowel (or an onset cluster) and leaving the rest to the syllable before; a word begins
// with each accented syllable and runs to the accent's end, and each unaccented syllable
// outside such a word is a word of its own (mostly the short words between accents).
#ifndef SAYREL_PLAYER_SYLLABLE_STRUCTURE_H
#define SAYREL_PLAYER_SYLLABLE_STRUCTURE_H

#include <string_view>
#include <vector>

#include "player/sentence_plan.h"

namespace sayrel::player {

struct SegmentPlace {
  int phrase = -1;  // all three -1 for a pause
  int word = -1;
  int syllable = -1;
};

struct SyllableShape {
  bool accented = false;  // the engine's pitch rises on it
  bool stressed = false;  // accented, or with a full vowel
};

struct SentenceStructure {
  std::vector<SegmentPlace> places;  // one for each segment of the plan
  std::vector<SyllableShape> syllables;
};

// Whether a phone of the voices' US phone set is a vowel.
bool is_voice_vowel(std::string_view phone);

SentenceStructure infer_structure(const SentencePlan& plan);

}  // namespace sayrel::player

#endif
