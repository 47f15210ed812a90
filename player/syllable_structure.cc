#include "player/syllable_structure.h"

#include <algorithm>
#include <iterator>

#include "player/phone_map.h"

namespace sayrel::player {

namespace {

bool is_pause(const VoiceSegment& segment) { return std::string_view(segment.phone) == kPausePhone; }

// The first segment of the syllable whose vowel is at next, after the vowel at previous.
size_t syllable_start(const SentencePlan& plan, size_t previous, size_t next) {
  const std::vector<VoiceSegment>& segments = plan.segments;
  for (size_t i = previous + 1; i <= next; ++i) {
    if (segments[i].opens_accent) return i;
  }
  for (size_t i = previous; i < next; ++i) {
    if (segments[i].ends_word) return i + 1;
  }
  if (next >= previous + 3 && segments[next - 2].opens_cluster_with_next) return next - 2;
  return next > previous + 1 ? next - 1 : next;
}

// Numbers the syllables of the phrase from first to last (its segments, no pause among them).
void add_phrase(const SentencePlan& plan, size_t first, size_t last, int phrase,
                SentenceStructure& structure, int& word) {
  std::vector<size_t> vowels;
  for (size_t i = first; i <= last; ++i) {
    if (is_voice_vowel(plan.segments[i].phone)) vowels.push_back(i);
  }
  std::vector<size_t> starts{first};
  for (size_t v = 1; v < vowels.size(); ++v) {
    starts.push_back(syllable_start(plan, vowels[v - 1], vowels[v]));
  }
  bool in_accented_word = false;
  for (size_t s = 0; s < starts.size(); ++s) {
    size_t end = s + 1 < starts.size() ? starts[s + 1] : last + 1;
    SyllableShape shape;
    bool ends_word = false;
    for (size_t i = starts[s]; i < end; ++i) {
      shape.accented = shape.accented || plan.segments[i].opens_accent;
      ends_word = ends_word || plan.segments[i].ends_word;
    }
    bool reduced = s < vowels.size() && std::string_view(plan.segments[vowels[s]].phone) == "ax";
    shape.stressed = shape.accented || !reduced;
    if (s == 0 || shape.accented || !in_accented_word) ++word;
    if (shape.accented) in_accented_word = true;
    if (ends_word) in_accented_word = false;
    int syllable = static_cast<int>(structure.syllables.size());
    structure.syllables.push_back(shape);
    for (size_t i = starts[s]; i < end; ++i) structure.places[i] = {phrase, word, syllable};
  }
}

}  // namespace

bool is_voice_vowel(std::string_view phone) {
  constexpr std::string_view kVowels[] = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh",
                                          "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
  return std::find(std::begin(kVowels), std::end(kVowels), phone) != std::end(kVowels);
}

SentenceStructure infer_structure(const SentencePlan& plan) {
  SentenceStructure structure;
  structure.places.resize(plan.segments.size());
  int phrase = -1;
  int word = -1;
  size_t i = 0;
  while (i < plan.segments.size()) {
    if (is_pause(plan.segments[i])) {
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < plan.segments.size() && !is_pause(plan.segments[last + 1])) ++last;
    add_phrase(plan, i, last, ++phrase, structure, word);
    i = last + 1;
  }
  return structure;
}

}  // namespace sayrel::player
