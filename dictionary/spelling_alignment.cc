#include "dictionary/spelling_alignment.h"

#include <cstring>
#include <limits>

#include "dictionary/arpabet_phone.h"

namespace sayrel::dictionary {

namespace {

// The letters that may spell each phone.
struct PhoneLetters {
  const char* phone;
  const char* letters;
};

constexpr PhoneLetters kPhoneLetters[] = {
    {"B", "b"},    {"CH", "ct"},   {"D", "dt"},   {"DH", "t"},   {"F", "fpg"},  {"G", "gx"},
    {"HH", "hwj"}, {"JH", "jgd"},  {"K", "ckqxg"}, {"L", "l"},   {"M", "m"},    {"N", "n"},
    {"NG", "n"},   {"P", "p"},     {"R", "r"},    {"S", "scxzt"}, {"SH", "sct"}, {"T", "td"},
    {"TH", "t"},   {"V", "vfw"},   {"W", "wuo"},  {"Y", "yieuj"}, {"Z", "zsx"},  {"ZH", "sgzjt"},
    {"ER", "aeiouyr"}};

constexpr const char* kVowelLetters = "aeiouy";

bool is_vowel_phone(const std::string& phone) {
  return !phone.empty() && std::strchr("AEIOU", phone[0]) != nullptr;
}

// The letters that may spell a phone; none for what is not ARPAbet.
const char* letters_for(const std::string& base) {
  for (const PhoneLetters& entry : kPhoneLetters)
    if (base == entry.phone) return entry.letters;
  return is_vowel_phone(base) ? kVowelLetters : "";
}

bool spells(char letter, const char* letters) { return letter != '\0' && std::strchr(letters, letter) != nullptr; }

// A vowel letter, or a w or gh that ends a vowel's spelling (law, new, though).
bool in_vowel_run(const std::string& word, size_t i) {
  if (std::strchr(kVowelLetters, word[i])) return true;
  if (i == 0) return false;
  bool after_vowel = std::strchr(kVowelLetters, word[i - 1]) != nullptr;
  if (word[i] == 'w') return after_vowel;
  if (word[i] == 'g') return after_vowel && i + 1 < word.size() && word[i + 1] == 'h';
  return word[i] == 'h' && word[i - 1] == 'g' && i >= 2 && std::strchr(kVowelLetters, word[i - 2]);
}

// The costs of the steps of an alignment: a letter that spells its phone costs
// nothing; a letter spelling a second phone (x, the u of cute) little; a
// silent letter more; a phone with no fitting letter most.
enum Step { kMatch, kSecondPhone, kSilentLetter, kLoosePhone, kMismatch };
constexpr int kCost[] = {0, 1, 2, 4, 6};

}  // namespace

std::vector<LetterSpan> align_spelling(const std::string& headword,
                                       const std::vector<std::string>& phones) {
  std::vector<std::string> bases;
  std::vector<const char*> letters_of;
  for (const std::string& phone : phones) {
    bases.push_back(split_phone(phone).base);
    letters_of.push_back(letters_for(bases.back()));
  }
  const size_t letters = headword.size();
  const size_t count = bases.size();
  const int unreached = std::numeric_limits<int>::max() / 2;
  // cost[i][j]: the cheapest alignment of the first i letters with the first j phones.
  std::vector<std::vector<int>> cost(letters + 1, std::vector<int>(count + 1, unreached));
  std::vector<std::vector<Step>> step(letters + 1, std::vector<Step>(count + 1, kMatch));
  cost[0][0] = 0;
  for (size_t i = 0; i <= letters; ++i) {
    for (size_t j = 0; j <= count; ++j) {
      auto relax = [&](int from, Step how) {
        if (from + kCost[how] < cost[i][j]) {
          cost[i][j] = from + kCost[how];
          step[i][j] = how;
        }
      };
      // Of equal alignments the one whose phones take the earlier letters
      // wins (the o of gloucester, not its e): a silent letter is tried first.
      if (i > 0) relax(cost[i - 1][j], kSilentLetter);
      if (i > 0 && j > 0) relax(cost[i - 1][j - 1], spells(headword[i - 1], letters_of[j - 1]) ? kMatch : kMismatch);
      if (j > 0) relax(cost[i][j - 1], i > 0 && spells(headword[i - 1], letters_of[j - 1]) ? kSecondPhone : kLoosePhone);
    }
  }
  std::vector<LetterSpan> spans(count);
  for (size_t i = letters, j = count; i > 0 || j > 0;) {
    Step how = step[i][j];
    if (how == kSilentLetter) {
      --i;
      continue;
    }
    --j;
    if (how == kMatch || how == kMismatch) {
      spans[j] = {i - 1, i};
      --i;
    } else if (i > 0 && how == kSecondPhone) {
      spans[j] = {i - 1, i};
    }
  }
  // A vowel's span takes in the silent letters of its run.
  std::vector<bool> spoken(letters, false);
  for (const LetterSpan& span : spans)
    if (!span.empty()) spoken[span.begin] = true;
  auto silent_in_run = [&](size_t i) { return !spoken[i] && in_vowel_run(headword, i); };
  for (size_t j = 0; j < count; ++j) {
    LetterSpan& span = spans[j];
    if (span.empty() || !is_vowel_phone(bases[j]) || !in_vowel_run(headword, span.begin)) continue;
    while (span.begin > 0 && silent_in_run(span.begin - 1)) --span.begin;
    while (span.end < letters && silent_in_run(span.end)) ++span.end;
  }
  return spans;
}

}  // namespace sayrel::dictionary
