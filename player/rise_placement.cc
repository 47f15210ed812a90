#include "player/rise_placement.h"

#include <algorithm>
#include <string_view>

#include "player/phone_context.h"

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

}  // namespace

PhoSentence with_rises_on_vowels(const PhoSentence& sentence) {
  PhoSentence moved = sentence;
  for (size_t i = 0; i + 1 < moved.size(); ++i) {
    if (!opens_a_rise(moved[i])) continue;
    size_t vowel = i + 1;
    while (vowel < moved.size() && vowel < i + kVowelReach && !is_vowel(moved[vowel].name)) {
      ++vowel;
    }
    if (vowel >= moved.size() || !is_vowel(moved[vowel].name)) continue;
    std::vector<PhoTarget>& targets = moved[vowel].targets;
    targets.insert(targets.end(), moved[i].targets.begin(), moved[i].targets.end());
    std::stable_sort(targets.begin(), targets.end(),
                     [](const PhoTarget& a, const PhoTarget& b) { return a.percent < b.percent; });
    moved[i].targets.clear();
  }
  return moved;
}
