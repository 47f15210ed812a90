#include "player/phone_context.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

// Word error rates below are pocketsphinx's on the tuning set of bench/intelligibility, each
// the mean of its eight runs a few cents apart, with every choice here in place: 16.0 %.

// The engine drops every r that no vowel follows, but most of its A: and O: are American
// "ar" and "or" (car, park; door, warm, morning): 19.8 % without the r given back.
// A: after w is the plain vowel of was, want, wash; before r the r is already there.
constexpr PhoneMapping kPlainA{"A:", "aa", nullptr, 1.0};
// The British broad A of BATH words (after, class, path, dance, example) is the American's
// "ae": before f, s, T and n, and before m when p follows. Father and calm keep theirs.
// 18.1 % -> 17.1 % on the tuning set, 17.4 % -> 14.4 % on the check set.
constexpr PhoneMapping kBathA{"A:", "ae", nullptr, 1.0};
// O: before l is the r-less vowel of all, call, small; before k, z and t mostly that of
// walk, because, water, bought (17.9 % with the r after A: and O: everywhere).
constexpr PhoneMapping kPlainO{"O:", "ao", nullptr, 1.0};
// Before a pause the engine's schwa is mostly an unstressed -er (mother, supper, corner),
// which the American voice says r-coloured: 16.2 % without it, and 13.8 % against
// 13.3 % on the check set. Not "axr": its diphones sound worse; "ah" for every schwa doubled
// the errors. So is a schwa that ends an accented word inside the sentence (butter, water,
// farmer, sailor), while the schwas of "the" and "a" end no accented word: 16.3 % -> 15.7 %
// on the tuning set, 13.9 % -> 13.5 % on the check set. Not next to an r (Sarah, a linking r).
constexpr PhoneMapping kFinalSchwa{"@", "er", nullptr, 1.0};

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The engine closes the pitch of each accented word with a target at 90 % or later of the
// word's last phoneme.
bool ends_accented_word(const PhoPhoneme& phoneme) {
  return std::any_of(phoneme.targets.begin(), phoneme.targets.end(),
                     [](const PhoTarget& target) { return target.percent >= 90; });
}

// Beyond the sentence's ends lies silence.
std::string_view name_at(const PhoSentence& sentence, size_t index) {
  return index < sentence.size() ? std::string_view(sentence[index].name) : std::string_view("_");
}

}  // namespace

const PhoneMapping* mapping_in_context(const PhoSentence& sentence, size_t index) {
  std::string_view name = name_at(sentence, index);
  std::string_view before = index == 0 ? std::string_view("_") : name_at(sentence, index - 1);
  std::string_view after = name_at(sentence, index + 1);
  if (name == "A:" && (is_one_of(after, {"f", "s", "T", "n"}) ||
                       (after == "m" && name_at(sentence, index + 2) == "p"))) {
    return &kBathA;
  }
  if (name == "A:" && (before == "w" || after == "r")) return &kPlainA;
  if (name == "O:" && is_one_of(after, {"l", "k", "z", "t", "r"})) return &kPlainO;
  if (name == "@" && (after == "_" || (before != "r" && after != "r" &&
                                        ends_accented_word(sentence[index])))) {
    return &kFinalSchwa;
  }
  return find_phone_mapping(name);
}
