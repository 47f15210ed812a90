// Turns one ".pho" sentence into what the diphone voice is given: its phones with durations
// in seconds and pitch targets, the ratios applied, and shaped so the voice renders it whole.
#ifndef SAYREL_PLAYER_SENTENCE_PLAN_H
#define SAYREL_PLAYER_SENTENCE_PLAN_H

#include <string>
#include <vector>

#include "player/pho_text.h"
#include "player/warning_list.h"

namespace sayrel::player {

struct VoiceTarget {
  double seconds;  // from the start of its segment
  double hz;
};

struct VoiceSegment {
  const char* phone;
  double seconds;
  std::vector<VoiceTarget> targets;  // in time order
  bool opens_cluster_with_next = false;  // this phone and the next begin one syllable
  bool opens_accent = false;  // the engine's pitch rise of an accented syllable begins here
  bool ends_word = false;     // the engine closes an accented word's pitch here
};

// Starts and ends with a pause and carries targets at its very start and end: the voice
// leaves out sound outside its first and last target, and breaks without them.
struct LineStart {
  int line;        // the phoneme's line in the ".pho" text, from 1
  double seconds;  // from the start of the sentence
};

struct SentencePlan {
  std::vector<VoiceSegment> segments;
  double seconds = 0;  // the sum of the durations
  std::vector<LineStart> line_starts;  // one for each phoneme, in order
  bool voiced() const;  // false when it is all pause
};

// The rendering choices of the player a voice takes: each was measured on the voice it is
// kept for.
struct PlanChoices {
  bool contextual_phones = true;  // the phones and lengths the neighbours call for
  bool rises_on_vowels = true;    // a rise moved from the consonant to its vowel
  bool onset_stretch = true;      // the sentence's first sound lengthened
};

struct Prosody {
  double pitch_ratio = 1;
  double duration_ratio = 1;
};

// The pitch range the voice is given (Flite gives up at 0 Hz) and the pitch a sentence
// without targets is spoken at. The engine's contour is passed on as it is: by the
// intelligibility benchmark, halving its range, widening it by half, a monotone, a floor at
// 85 Hz or the whole contour 13 % higher or lower were no better than leaving it alone
// (with Flite, 13 % lower gave 16.6 % against 16.0 %).
constexpr double kMinPitchHz = 30;
constexpr double kMaxPitchHz = 400;
constexpr double kDefaultPitchHz = 100;

// Builds the plan. An unknown phoneme name becomes a pause with a warning when lenient is set;
// otherwise it gives false and an error.
bool plan_sentence(const PhoSentence& sentence, const Prosody& prosody, bool lenient,
                   SentencePlan& plan, std::string& error, WarningList& warnings,
                   const PlanChoices& choices = {});

}  // namespace sayrel::player

#endif
