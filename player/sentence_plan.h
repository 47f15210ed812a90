// Turns one ".pho" sentence into what the diphone voice is given: its phones with durations
// in seconds and pitch targets, the ratios applied, and shaped so the voice renders it whole.
#ifndef SAYREL_PLAYER_SENTENCE_PLAN_H
#define SAYREL_PLAYER_SENTENCE_PLAN_H

#include <string>
#include <vector>

#include "player/pho_text.h"
#include "player/phone_context.h"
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
  RuleVoices rules = RuleVoices::kDiphone;  // the kind of voice whose context rules apply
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

// Whether every phoneme's name is one the voice knows, as plan_sentence asks: false with the
// first unknown one as the error, or when lenient is set true with a warning for each.
bool check_phoneme_names(const PhoSentence& sentence, bool lenient, std::string& error,
                         WarningList& warnings);

// A long sentence is rendered piece by piece, so that its first sound comes after its first
// piece and a play holds one piece's samples, not the sentence's. Each piece is a plan of its
// own, cut in the middle of a pause inside the sentence, with the pitch the whole contour has
// there as its first or last target; `start` and `end` are its times in the sentence.
// A stretch without such a pause is cut at a phone boundary instead: its piece's plan then
// holds kContextPhones phones of its neighbours on each side as well, so that the voice
// joins its units there as in the whole, and only the sound between `keep_start` and
// `keep_end` is kept.
struct PlanPiece {
  SentencePlan plan;
  double start = 0;
  double end = 0;
  double keep_start = 0;
  double keep_end = 0;
};

// The plan in pieces: a plan of up to kWholePlanPhones phones is one piece. A longer one is
// made of stretches that meet in the middle of its pauses of at least kShortestCutPause
// seconds (once a stretch holds kPiecePhones phones), each rendered on its own, so that the
// voice's pitch periods and filter start afresh there; a piece that ends at such a pause is
// then the same samples whether or not the plan around it is cut. A stretch longer than
// kLongestPiecePhones is cut at phones as well, the first piece of the plan already after
// kFirstPiecePhones phones and each next one twice as long, so that the first sound comes
// soon.
constexpr size_t kWholePlanPhones = 400;
constexpr double kShortestCutPause = 0.1;
constexpr size_t kPiecePhones = 24;
constexpr size_t kFirstPiecePhones = 2 * kPiecePhones;
constexpr size_t kLongestPiecePhones = 160;
constexpr size_t kContextPhones = 8;
// Whether the stretches are cut at phones too; without, each stretch is one piece, as the
// plan would sound if nothing were cut but where the voice starts afresh anyway.
enum class PhoneCuts { made, none };
// Hands out a plan's pieces one at a time, so that a play holds one piece besides the plan.
// The plan must outlive the cutter.
class PlanCutter {
 public:
  // `opening`: the plan is the opening of a longer one, cut as that one is.
  explicit PlanCutter(const SentencePlan& plan, PhoneCuts phone_cuts = PhoneCuts::made,
                      bool opening = false);
  // The next piece; false once the whole plan is handed out.
  bool next(PlanPiece& piece);

 private:
  // The segments [first, last] from `head` seconds into the first to `tail` into the last.
  PlanPiece piece_of(size_t first, double head, size_t last, double tail) const;

  const SentencePlan& plan_;
  bool phone_cuts_;
  std::vector<VoiceTarget> contour_;  // every target, its time from the sentence's start
  std::vector<double> starts_;        // of each segment in the sentence
  size_t last_ = 0;
  size_t cuttable_ = 0;  // segments before it may end a piece
  size_t at_ = 0;        // the next segment looked at
  size_t first_ = 0;     // the first segment of the next piece
  double head_ = 0;      // seconds of first_ already in the piece before
  size_t stretch_first_ = 0;  // the segment the stretch under way begins in
  size_t longest_ = kFirstPiecePhones;  // phones of the next piece cut at a phone
  double piece_start_ = 0;
  bool done_ = false;
};

// A sentence of more than kWholePlanPhones phonemes has its first piece planned from its first
// kOpeningPhonemes alone, so that it sounds before the whole sentence is planned: the rules
// of the plan look a few phonemes around, so the opening's plan is the whole's up to
// kOpeningMargin segments before its end. False when the first piece does not end before
// that, or no pitch target follows it there: then the whole plan is waited for. The lines
// that start in the piece, as in the whole plan, are appended to `lines`.
constexpr size_t kOpeningPhonemes = 160;
constexpr size_t kOpeningMargin = 64;
bool plan_opening_piece(const PhoSentence& sentence, const Prosody& prosody,
                        const PlanChoices& choices, PlanPiece& piece, std::vector<LineStart>& lines);

// All the pieces at once.
std::vector<PlanPiece> plan_pieces(const SentencePlan& plan, PhoneCuts phone_cuts = PhoneCuts::made);

}  // namespace sayrel::player

#endif
