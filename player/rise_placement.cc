#include "player/rise_placement.h"

#include <algorithm>
#include <string_view>

#include "player/phone_context.h"

namespace sayrel::player {

namespace {

// The voice renders no clear pitch on a stop or a fricative, and the recogniser then misses
// the accented word's onset: with the rise on the vowel 14.6 % -> 13.8 % on the tuning set,
// 11.7 % -> 11.2 % on the check set. Only the stops' rises moved: 14.7 %; only the voiceless
// consonants': 14.2 %.
// How far ahead the vowel may lie: s, t and r of "street" come before theirs.
constexpr size_t kVowelReach = 3;

bool is_obstruent(std::string_view name) {
  constexpr std::string_view kObstruents[] = {"p", "t",  "k", "b", "d", "g", "f", "T", "s",
                                              "S", "h", "tS", "dZ", "v", "D", "z", "Z"};
  return std::find(std::begin(kObstruents), std::end(kObstruents), name) != std::end(kObstruents);
}

bool opens_a_rise(const PhoPhoneme& phoneme) {
  return is_obstruent(phoneme.name) && phoneme.targets.size() >= 2 &&
         !ends_accented_word(phoneme);
}

bool follows_inner_pause(const PhoSentence& sentence, size_t index) {
  if (index == 0 || sentence[index - 1].name != "_") return false;
  return std::any_of(sentence.begin(), sentence.begin() + index,
                     [](const PhoPhoneme& phoneme) { return phoneme.name != "_"; });
}

// With the rise's low start on the l of please, the word was heard as "we" (Please sign ->
// we sign). Without it the l keeps the pitch of what came before and the voice rises through
// it into the vowel: 10.0 % -> 9.7 % on the check set, 11.5 % either way on the tuning set.
// Not after a pause inside the sentence: "the fridge, please" was then heard as "boys"
// (5 errors more in 8 runs on the tuning set). With r, w and j as well as l: 12.2 % on the
// tuning set; the rise left on the consonant before an l: 11.8 %.
bool rises_through_l(const PhoSentence& sentence, size_t consonant, size_t vowel) {
  if (follows_inner_pause(sentence, consonant)) return false;
  return std::any_of(sentence.begin() + consonant + 1, sentence.begin() + vowel,
                     [](const PhoPhoneme& phoneme) { return phoneme.name == "l"; });
}

bool by_percent(const PhoTarget& a, const PhoTarget& b) { return a.percent < b.percent; }

}  // namespace

std::vector<std::vector<PhoTarget>> targets_with_rises_on_vowels(const PhoSentence& sentence) {
  std::vector<std::vector<PhoTarget>> moved;
  moved.reserve(sentence.size());
  for (const PhoPhoneme& phoneme : sentence) moved.push_back(phoneme.targets);
  for (size_t i = 0; i + 1 < sentence.size(); ++i) {
    // Only vowels take targets, so a consonant's are still its own here.
    if (!opens_a_rise(sentence[i])) continue;
    size_t vowel = i + 1;
    while (vowel < sentence.size() && vowel < i + kVowelReach && !is_vowel(sentence[vowel].name)) {
      ++vowel;
    }
    if (vowel >= sentence.size() || !is_vowel(sentence[vowel].name)) continue;
    std::vector<PhoTarget> rise = moved[i];
    std::stable_sort(rise.begin(), rise.end(), by_percent);
    if (rises_through_l(sentence, i, vowel)) rise.erase(rise.begin());
    std::vector<PhoTarget>& targets = moved[vowel];
    targets.insert(targets.end(), rise.begin(), rise.end());
    std::stable_sort(targets.begin(), targets.end(), by_percent);
    moved[i].clear();
  }
  return moved;
}

PhoSentence with_rises_on_vowels(const PhoSentence& sentence) {
  PhoSentence moved = sentence;
  std::vector<std::vector<PhoTarget>> targets = targets_with_rises_on_vowels(sentence);
  for (size_t i = 0; i < moved.size(); ++i) moved[i].targets = std::move(targets[i]);
  return moved;
}

}  // namespace sayrel::player
