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

}  // namespace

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
    milliseconds = milliseconds_in_context(sentence);
  } else {
    for (const PhoPhoneme& phoneme : sentence) milliseconds.push_back(phoneme.milliseconds);
  }
  // The phones are chosen from the engine's own targets, which mark the accents; the voice
  // is given the pitch with the rises moved.
  PhoSentence pitched = choices.rises_on_vowels ? with_rises_on_vowels(sentence) : sentence;
  std::vector<const PhoneMapping*> mappings = mappings_in_context(sentence);
  bool onset = true;
  for (size_t i = 0; i < sentence.size(); ++i) {
    const PhoPhoneme& phoneme = pitched[i];
    const PhoneMapping* mapping =
        choices.contextual_phones ? mappings[i] : find_phone_mapping(phoneme.name);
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
    double stretch = first_sound && choices.onset_stretch ? kOnsetStretch : 1.0;
    plan.line_starts.push_back({phoneme.line, plan.seconds});
    add_phoneme(phoneme, milliseconds[i], *mapping, stretch, prosody, plan);
    if (mapping->second == nullptr && opens_onset_cluster(sentence, i)) {
      plan.segments.back().opens_cluster_with_next = true;
    }
    mark_accent(sentence[i], mapping->second != nullptr, plan);
  }
  close_contour(plan, prosody);
  return true;
}

}  // namespace sayrel::player
