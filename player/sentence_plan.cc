#include "player/sentence_plan.h"

#include <algorithm>
#include <string_view>

#include "player/phone_context.h"
#include "player/phone_map.h"
#include "player/rise_placement.h"

namespace sayrel::player {

namespace {

// The sentence's first sound is lengthened by a quarter, so its first word is not lost:
// 18.1 % -> 17.4 % on the tuning set, 17.4 % -> 17.0 % on the check set.
constexpr double kOnsetStretch = 1.25;

bool is_pause(const VoiceSegment& segment) { return std::string_view(segment.phone) == kPausePhone; }

double voice_pitch(double hz, const Prosody& prosody) {
  return std::clamp(hz * prosody.pitch_ratio, kMinPitchHz, kMaxPitchHz);
}

// Appends the phones of one phoneme; each target goes to the phone whose time it falls in.
void add_phoneme(const PhoPhoneme& phoneme, double milliseconds, const PhoneMapping& mapping,
                 double stretch, const Prosody& prosody, SentencePlan& plan) {
  double seconds = milliseconds / 1000 * stretch * prosody.duration_ratio;
  double first_seconds = mapping.second ? seconds * mapping.first_share : seconds;
  VoiceSegment first{mapping.first, first_seconds, {}};
  VoiceSegment second{mapping.second, seconds - first_seconds, {}};
  std::vector<PhoTarget> targets = phoneme.targets;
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

}  // namespace

bool SentencePlan::voiced() const {
  return std::any_of(segments.begin(), segments.end(),
                     [](const VoiceSegment& segment) { return !is_pause(segment); });
}

bool plan_sentence(const PhoSentence& sentence, const Prosody& prosody, bool lenient,
                   SentencePlan& plan, std::string& error, WarningList& warnings) {
  plan = SentencePlan();
  std::vector<double> milliseconds = milliseconds_in_context(sentence);
  // The phones are chosen from the engine's own targets, which mark the accents; the voice
  // is given the pitch with the rises moved.
  PhoSentence pitched = with_rises_on_vowels(sentence);
  bool onset = true;
  for (size_t i = 0; i < sentence.size(); ++i) {
    const PhoPhoneme& phoneme = pitched[i];
    const PhoneMapping* mapping = mapping_in_context(sentence, i);
    if (mapping == nullptr) {
      std::string fault =
          "line " + std::to_string(phoneme.line) + ": unknown phoneme \"" + phoneme.name + "\"";
      if (!lenient) {
        error = fault;
        return false;
      }
      warnings.add(fault + ", spoken as silence");
      mapping = find_phone_mapping("_");
    }
    bool first_sound = onset && std::string_view(mapping->first) != kPausePhone;
    if (first_sound) onset = false;
    add_phoneme(phoneme, milliseconds[i], *mapping, first_sound ? kOnsetStretch : 1.0, prosody,
                plan);
    if (mapping->second == nullptr && opens_onset_cluster(sentence, i)) {
      plan.segments.back().opens_cluster_with_next = true;
    }
  }
  close_contour(plan, prosody);
  return true;
}

namespace {

// The plan's targets in time order, from the start of the sentence.
std::vector<TargetAt> contour_of(const SentencePlan& plan) {
  std::vector<TargetAt> contour;
  double start = 0;
  for (const VoiceSegment& segment : plan.segments) {
    for (const VoiceTarget& target : segment.targets)
      contour.push_back({target.hz, start + target.seconds});
    start += segment.seconds;
  }
  return contour;
}

// The pitch of the contour at `seconds`: linear between its targets, level before the first
// and after the last, as the voice takes it.
double pitch_at(const std::vector<TargetAt>& contour, double seconds) {
  auto after = std::lower_bound(contour.begin(), contour.end(), seconds,
                                [](const TargetAt& target, double at) { return target.seconds < at; });
  if (after == contour.end()) return contour.empty() ? kDefaultPitchHz : contour.back().hz;
  if (after == contour.begin() || after->seconds <= std::prev(after)->seconds) return after->hz;
  const TargetAt& before = *std::prev(after);
  double share = (seconds - before.seconds) / (after->seconds - before.seconds);
  return before.hz + share * (after->hz - before.hz);
}

// The segments [first, last] as a plan, the pause at `first` kept from `head` seconds into
// it and the one at `last` up to `tail` seconds.
PlanPiece piece_of(const SentencePlan& plan, const std::vector<TargetAt>& contour, size_t first,
                   double head, size_t last, double tail, double start) {
  PlanPiece piece;
  piece.start = start;
  for (size_t i = first; i <= last; ++i) {
    VoiceSegment segment = plan.segments[i];
    double from = i == first ? head : 0;
    double to = i == last ? tail : segment.seconds;
    segment.targets.clear();
    for (const VoiceTarget& target : plan.segments[i].targets) {
      if (target.seconds >= from && target.seconds <= to)
        segment.targets.push_back({target.seconds - from, target.hz});
    }
    segment.seconds = to - from;
    piece.plan.segments.push_back(std::move(segment));
    piece.plan.seconds += to - from;
  }
  piece.end = start + piece.plan.seconds;
  // A piece cut at a phone is closed by pauses of no length, as a sentence is.
  std::vector<VoiceSegment>& segments = piece.plan.segments;
  if (!is_pause(segments.front())) segments.insert(segments.begin(), {kPausePhone, 0, {}});
  if (!is_pause(segments.back())) segments.push_back({kPausePhone, 0, {}});
  std::vector<VoiceTarget>& opening = piece.plan.segments.front().targets;
  if (opening.empty() || opening.front().seconds > 0)
    opening.insert(opening.begin(), {0, pitch_at(contour, start)});
  VoiceSegment& closing = piece.plan.segments.back();
  if (closing.targets.empty() || closing.targets.back().seconds < closing.seconds)
    closing.targets.push_back({closing.seconds, pitch_at(contour, piece.end)});
  return piece;
}

}  // namespace

std::vector<PlanPiece> plan_pieces(const SentencePlan& plan) {
  std::vector<PlanPiece> pieces;
  std::vector<TargetAt> contour = contour_of(plan);
  std::vector<double> starts;  // of each segment in the sentence
  double time = 0;
  for (const VoiceSegment& segment : plan.segments) {
    starts.push_back(time);
    time += segment.seconds;
  }
  size_t first = 0;
  double head = 0;
  double piece_start = 0;
  size_t last = plan.segments.size() - 1;
  size_t cuttable = plan.segments.size() > kWholePlanPhones ? last : 0;
  for (size_t i = 0; i < cuttable; ++i) {
    const VoiceSegment& segment = plan.segments[i];
    bool at_pause = i > first && i - first >= kPiecePhones && is_pause(segment) &&
                    segment.seconds >= kShortestCutPause;
    if (at_pause) {
      double middle = segment.seconds / 2;
      pieces.push_back(piece_of(plan, contour, first, head, i, middle, piece_start));
      pieces.back().keep_start = pieces.back().start;
      pieces.back().keep_end = pieces.back().end;
      piece_start = pieces.back().end;
      first = i;
      head = middle;
    } else if (i - first >= kLongestPiecePhones && i + kContextPhones < last) {
      // Cut before segment i, the neighbours on both sides rendered along.
      size_t from = first > kContextPhones ? first - kContextPhones : 0;
      double from_head = from == first ? head : 0;
      PlanPiece piece = piece_of(plan, contour, from, from_head, i + kContextPhones,
                                 plan.segments[i + kContextPhones].seconds,
                                 starts[from] + from_head);
      piece.keep_start = piece_start;
      piece.keep_end = starts[i];
      pieces.push_back(std::move(piece));
      piece_start = starts[i];
      first = i;
      head = 0;
    }
  }
  size_t from = first > kContextPhones && head == 0 && first > 0 ? first - kContextPhones : first;
  double from_head = from == first ? head : 0;
  pieces.push_back(piece_of(plan, contour, from, from_head, last, plan.segments.back().seconds,
                            starts[from] + from_head));
  pieces.back().end = plan.seconds;
  pieces.back().keep_start = piece_start;
  pieces.back().keep_end = plan.seconds;
  return pieces;
}

}  // namespace sayrel::player
