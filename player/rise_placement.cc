#include "player/rise_placement.h"

#include <algorithm>

#include "player/phone_class.h"
#include "player/phone_context.h"

namespace sayrel::player {

namespace {

// The voice renders no clear pitch on a stop or a fricative, so a rise that the engine puts
// on an accented syllable's obstruent is heard only if it moves to the vowel.
// How far ahead the vowel may lie: s, t and r of "street" come before theirs.
constexpr size_t kVowelReach = 3;

Phone phone_at(const PhoSentence& sentence, size_t index) {
  return phone_of(sentence[index].name);
}

bool opens_a_rise(const PhoPhoneme& phoneme) {
  return in(kObstruents, phone_of(phoneme.name)) && phoneme.targets.size() >= 2 &&
         !ends_accented_word(phoneme);
}

bool follows_inner_pause(const PhoSentence& sentence, size_t index) {
  if (index == 0 || phone_at(sentence, index - 1) != Phone::kPause) return false;
  return std::any_of(sentence.begin(), sentence.begin() + index, [](const PhoPhoneme& phoneme) {
    return phone_of(phoneme.name) != Phone::kPause;
  });
}

// A low start on an l in the onset makes the l a word of its own (please heard as "we"):
// without it the l keeps the pitch before it and the voice rises through it into the vowel.
// After a pause inside the sentence there is no pitch before it to keep, so the low start stays.
bool rises_through_l(const PhoSentence& sentence, size_t consonant, size_t vowel) {
  if (follows_inner_pause(sentence, consonant)) return false;
  return std::any_of(sentence.begin() + consonant + 1, sentence.begin() + vowel,
                     [](const PhoPhoneme& phoneme) { return phone_of(phoneme.name) == Phone::kL; });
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
    while (vowel < sentence.size() && vowel < i + kVowelReach &&
           !is_vowel(phone_at(sentence, vowel))) {
      ++vowel;
    }
    if (vowel >= sentence.size() || !is_vowel(phone_at(sentence, vowel))) continue;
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
