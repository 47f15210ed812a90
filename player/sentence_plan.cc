#include "player/sentence_plan.h"

#include <algorithm>
#include <string_view>

#include "player/phone_context.h"
#include "player/phone_map.h"
#include "player/rise_placement.h"

namespace sayrel::player {

namespace {

// The sentence's first sound is lengthened by a quarter: the voice starts it out of silence
// and, at its own length, the first word was often lost.
constexpr double kOnsetStretch = 1.25;

bool is_pause(const VoiceSegment& segment) { return std::string_view(segment.phone) == kPausePhone; }

double voice_pitch(double hz, const Prosody& prosody) {
  return std::clamp(hz * prosody.pitch_ratio, kMinPitchHz, kMaxPitchHz);
}

// Appends the phones of one phoneme; each target goes to the phone whose time it falls in.
void add_phoneme(std::vector<PhoTarget> targets, double milliseconds, const PhoneMapping& mapping,
                 double stretch, const Prosody& prosody, SentencePlan& plan) {
  double seconds = milliseconds / 1000 * stretch * prosody.duration_ratio;
  double first_seconds = mapping.second ? seconds * mapping.first_share : seconds;
  VoiceSegment first{mapping.first, first_seconds, {}};
  VoiceSegment second{mapping.second, seconds - first_seconds, {}};
  std::stable_sort(targets.begin(), targets.end(),
                   [](const PhoTarget& a, const PhoTarget& b) { return a.percent < b.percent; });
  for (const PhoTarget& target : targets) {
    double at = target.percent / 100 * seconds;
    double hz = voice_pitch(target.hz, prosody);
    if (mapping.second && at > first_seconds) {
      second.targets.push_back({at - first_seconds, hz});
    } else {
      first.targets.push_back({at, hz});
    }
  }
  plan.segments.push_back(std::move(first));
  if (mapping.second) plan.segments.push_back(std::move(second));
  plan.seconds += seconds;
}

// Where the engine's accents begin and end, from its own targets: a rise opens an accented
// syllable, a target at 90 % or later closes an accented word.
void mark_accent(const PhoPhoneme& phoneme, bool two_phones, SentencePlan& plan) {
  bool ends_word = ends_accented_word(phoneme);
  size_t first = plan.segments.size() - (two_phones ? 2 : 1);
  plan.segments[first].opens_accent = phoneme.targets.size() >= 2 && !ends_word;
  plan.segments.back().ends_word = ends_word;
}

struct TargetAt {
  double hz;
  double seconds;  // from the start of the sentence
};

// The pitch at the very start and end of the sentence: held level from the first target
// back to the start and from the last one on to the end.
void close_contour(SentencePlan& plan, const Prosody& prosody) {
  if (plan.segments.empty() || !is_pause(plan.segments.front())) {
    plan.segments.insert(plan.segments.begin(), {kPausePhone, 0, {}});
  }
  if (!is_pause(plan.segments.back())) plan.segments.push_back({kPausePhone, 0, {}});
  TargetAt first{voice_pitch(kDefaultPitchHz, prosody), plan.seconds};
  TargetAt last{first.hz, 0};
  bool found = false;
  double start = 0;
  for (const VoiceSegment& segment : plan.segments) {
    for (const VoiceTarget& target : segment.targets) {
      if (!found) first = {target.hz, start + target.seconds};
      last = {target.hz, start + target.seconds};
      found = true;
    }
    start += segment.seconds;
  }
  if (!found || first.seconds > 0) plan.segments.front().targets.insert(
      plan.segments.front().targets.begin(), {0, first.hz});
  VoiceSegment& end = plan.segments.back();
  if (!found || last.seconds < plan.seconds) end.targets.push_back({end.seconds, last.hz});
}

// An unknown phoneme: the error, or with `lenient` a warning and true.
bool tell_unknown(const PhoPhoneme& phoneme, bool lenient, std::string& error,
                  WarningList& warnings) {
  std::string fault =
      "line " + std::to_string(phoneme.line) + ": unknown phoneme \"" + phoneme.name + "\"";
  if (!lenient) {
    error = fault;
    return false;
  }
  warnings.add(fault + ", spoken as silence");
  return true;
}

}  // namespace

bool check_phoneme_names(const PhoSentence& sentence, bool lenient, std::string& error,
                         WarningList& warnings) {
  for (const PhoPhoneme& phoneme : sentence) {
    if (find_phone_mapping(phoneme.name) == nullptr && !tell_unknown(phoneme, lenient, error, warnings))
      return false;
  }
  return true;
}

bool SentencePlan::voiced() const {
  return std::any_of(segments.begin(), segments.end(),
                     [](const VoiceSegment& segment) { return !is_pause(segment); });
}

bool plan_sentence(const PhoSentence& sentence, const Prosody& prosody, bool lenient,
                   SentencePlan& plan, std::string& error, WarningList& warnings,
                   const PlanChoices& choices) {
  plan = SentencePlan();
  std::vector<double> milliseconds;
  if (choices.contextual_phones) {
    milliseconds = milliseconds_in_context(sentence, choices.rules);
  } else {
    for (const PhoPhoneme& phoneme : sentence) milliseconds.push_back(phoneme.milliseconds);
  }
  // The phones are chosen from the engine's own targets, which mark the accents; the voice
  // is given the pitch with the rises moved.
  std::vector<std::vector<PhoTarget>> pitched;
  if (choices.rises_on_vowels) pitched = targets_with_rises_on_vowels(sentence);
  std::vector<const PhoneMapping*> mappings = mappings_in_context(sentence, choices.rules);
  // Reserved, since a long sentence's segments would otherwise be held twice over as they grow.
  size_t segments = sentence.size() + 2;
  for (const PhoneMapping* mapping : mappings) segments += mapping != nullptr && mapping->second != nullptr;
  plan.segments.reserve(segments);
  plan.line_starts.reserve(sentence.size());
  bool onset = true;
  for (size_t i = 0; i < sentence.size(); ++i) {
    const PhoPhoneme& phoneme = sentence[i];
    const PhoneMapping* mapping =
        choices.contextual_phones ? mappings[i] : find_phone_mapping(phoneme.name);
    if (mapping == nullptr) {
      if (!tell_unknown(phoneme, lenient, error, warnings)) return false;
      mapping = phone_mapping(Phone::kPause);
    }
    bool first_sound = onset && mapping != phone_mapping(Phone::kPause);
    if (first_sound) onset = false;
    double stretch = first_sound && choices.onset_stretch ? kOnsetStretch : 1.0;
    plan.line_starts.push_back({phoneme.line, plan.seconds});
    add_phoneme(choices.rises_on_vowels ? std::move(pitched[i]) : phoneme.targets, milliseconds[i],
                *mapping, stretch, prosody, plan);
    if (mapping->second == nullptr && opens_onset_cluster(sentence, i)) {
      plan.segments.back().opens_cluster_with_next = true;
    }
    mark_accent(sentence[i], mapping->second != nullptr, plan);
  }
  close_contour(plan, prosody);
  return true;
}

namespace {

// The plan's targets in time order, their times from the start of the sentence.
std::vector<VoiceTarget> contour_of(const SentencePlan& plan) {
  std::vector<VoiceTarget> contour;
  contour.reserve(plan.segments.size());
  double start = 0;
  for (const VoiceSegment& segment : plan.segments) {
    for (const VoiceTarget& target : segment.targets)
      contour.push_back({start + target.seconds, target.hz});
    start += segment.seconds;
  }
  return contour;
}

// The pitch of the contour at `seconds`: linear between its targets, level before the first
// and after the last, as the voice takes it.
double pitch_at(const std::vector<VoiceTarget>& contour, double seconds) {
  auto after = std::lower_bound(contour.begin(), contour.end(), seconds,
                                [](const VoiceTarget& target, double at) { return target.seconds < at; });
  if (after == contour.end()) return contour.empty() ? kDefaultPitchHz : contour.back().hz;
  if (after == contour.begin() || after->seconds <= std::prev(after)->seconds) return after->hz;
  const VoiceTarget& before = *std::prev(after);
  double share = (seconds - before.seconds) / (after->seconds - before.seconds);
  return before.hz + share * (after->hz - before.hz);
}

}  // namespace

PlanCutter::PlanCutter(const SentencePlan& plan, PhoneCuts phone_cuts, bool opening)
    : plan_(plan), phone_cuts_(phone_cuts == PhoneCuts::made), contour_(contour_of(plan)) {
  starts_.reserve(plan.segments.size());
  double time = 0;
  for (const VoiceSegment& segment : plan.segments) {
    starts_.push_back(time);
    time += segment.seconds;
  }
  last_ = plan.segments.size() - 1;
  cuttable_ = opening || plan.segments.size() > kWholePlanPhones ? last_ : 0;
}

// Its times come from the segments' own starts, so that a piece is the same whichever
// pieces came before it.
PlanPiece PlanCutter::piece_of(size_t first, double head, size_t last, double tail) const {
  PlanPiece piece;
  piece.start = starts_[first] + head;
  piece.end = starts_[last] + tail;
  std::vector<VoiceSegment>& segments = piece.plan.segments;
  // Room for the pauses that may close it, so that the segments are made in place once.
  segments.reserve(last - first + 3);
  for (size_t i = first; i <= last; ++i) {
    const VoiceSegment& whole = plan_.segments[i];
    double from = i == first ? head : 0;
    double to = i == last ? tail : whole.seconds;
    // The segment but for its targets, which are those within the piece (room for one more,
    // the piece's opening or closing target).
    VoiceSegment& segment = segments.emplace_back(VoiceSegment{
        whole.phone, to - from, {}, whole.opens_cluster_with_next, whole.opens_accent, whole.ends_word});
    segment.targets.reserve(whole.targets.size() + 1);
    for (const VoiceTarget& target : whole.targets) {
      if (target.seconds >= from && target.seconds <= to)
        segment.targets.push_back({target.seconds - from, target.hz});
    }
    piece.plan.seconds += to - from;
  }
  // A piece cut at a phone is closed by pauses of no length, as a sentence is.
  if (!is_pause(segments.front())) segments.insert(segments.begin(), {kPausePhone, 0, {}});
  if (!is_pause(segments.back())) segments.push_back({kPausePhone, 0, {}});
  std::vector<VoiceTarget>& opening = segments.front().targets;
  if (opening.empty() || opening.front().seconds > 0)
    opening.insert(opening.begin(), {0, pitch_at(contour_, piece.start)});
  VoiceSegment& closing = segments.back();
  if (closing.targets.empty() || closing.targets.back().seconds < closing.seconds)
    closing.targets.push_back({closing.seconds, pitch_at(contour_, piece.end)});
  return piece;
}

bool PlanCutter::next(PlanPiece& piece) {
  if (done_) return false;
  // After a cut at a phone the piece begins with the neighbours before it, rendered along.
  size_t from = head_ == 0 && first_ > kContextPhones ? first_ - kContextPhones : first_;
  if (first_ == stretch_first_) from = first_;
  double from_head = from == first_ ? head_ : 0;
  for (; at_ < cuttable_; ++at_) {
    size_t i = at_;
    const VoiceSegment& segment = plan_.segments[i];
    bool at_pause = i > stretch_first_ && i - stretch_first_ >= kPiecePhones && is_pause(segment) &&
                    segment.seconds >= kShortestCutPause;
    if (at_pause) {
      double middle = segment.seconds / 2;
      piece = piece_of(from, from_head, i, middle);
      piece.keep_start = piece_start_;
      piece.keep_end = piece.end;
      piece_start_ = piece.end;
      first_ = stretch_first_ = i;
      head_ = middle;
      ++at_;
      return true;
    }
    if (phone_cuts_ && i - first_ >= longest_ && i + kContextPhones < last_) {
      // Cut before segment i, the neighbours after it rendered along.
      piece = piece_of(from, from_head, i + kContextPhones, plan_.segments[i + kContextPhones].seconds);
      piece.keep_start = piece_start_;
      piece.keep_end = starts_[i];
      piece_start_ = starts_[i];
      first_ = i;
      head_ = 0;
      longest_ = std::min(2 * longest_, kLongestPiecePhones);
      ++at_;
      return true;
    }
  }
  piece = piece_of(from, from_head, last_, plan_.segments.back().seconds);
  piece.end = plan_.seconds;
  piece.keep_start = piece_start_;
  piece.keep_end = plan_.seconds;
  done_ = true;
  return true;
}

bool plan_opening_piece(const PhoSentence& sentence, const Prosody& prosody,
                        const PlanChoices& choices, PlanPiece& piece, std::vector<LineStart>& lines) {
  if (sentence.size() <= kWholePlanPhones) return false;
  PhoSentence first(sentence.begin(), sentence.begin() + kOpeningPhonemes);
  SentencePlan opening;
  std::string error;
  WarningList warnings;  // told when the whole sentence was checked
  if (!plan_sentence(first, prosody, true, opening, error, warnings, choices) ||
      opening.segments.size() <= kOpeningMargin)
    return false;
  double alike = 0;  // the time up to which the opening is planned as in the whole
  for (size_t i = 0; i + kOpeningMargin < opening.segments.size(); ++i) alike += opening.segments[i].seconds;
  PlanCutter cutter(opening, PhoneCuts::made, true);
  if (!cutter.next(piece) || piece.end >= alike) return false;
  std::vector<VoiceTarget> contour = contour_of(opening);
  bool followed = std::any_of(contour.begin(), contour.end(), [&](const VoiceTarget& target) {
    return target.seconds > piece.end && target.seconds < alike;
  });
  if (!followed) return false;
  for (const LineStart& line : opening.line_starts)
    if (line.seconds < piece.keep_end) lines.push_back(line);
  return true;
}

std::vector<PlanPiece> plan_pieces(const SentencePlan& plan, PhoneCuts phone_cuts) {
  std::vector<PlanPiece> pieces;
  PlanCutter cutter(plan, phone_cuts);
  for (PlanPiece piece; cutter.next(piece);) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace sayrel::player
