#include "dictionary/british_rules.h"

#include <cstring>

namespace sayrel::dictionary {

namespace {

bool is_vowel_letter(char c) { return std::strchr("aeiouy", c) != nullptr && c != '\0'; }
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool starts_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool one_of(const std::string& text, std::initializer_list<const char*> choices) {
  for (const char* choice : choices)
    if (text == choice) return true;
  return false;
}

// The vowel with stress, followed by an r and another vowel (sorry, various).
bool stressed_before_r_and_vowel(const SpelledPhones& word, size_t i) {
  return word.stressed(i) && word.base(i + 1) == "R" && word.vowel(i + 2);
}

// Endings after "or" or "ar" + r that leave the vowel before the r long
// (story, boring, memorial, storage; mary, caring, various).
bool keeps_long_vowel_before_r(const std::string& after_r) {
  if (after_r.size() >= 2 && after_r[0] == 'i' && is_vowel_letter(after_r[1])) return true;
  return one_of(after_r, {"y", "ies", "ied", "ier", "iest", "ying", "ing", "ings", "ed", "er", "ers", "age"});
}

// The vowel letter of an r-coloured vowel: its own letter, or the one before
// the r it was aligned with.
bool spelled_u_or_o(const std::string& headword, LetterSpan span) {
  if (span.empty()) return false;
  size_t letter = span.begin;
  if (headword[letter] == 'r' && letter > 0) --letter;
  return headword[letter] == 'u' || headword[letter] == 'o';
}

}  // namespace

// The source writes a t between vowels as the American flap, a d (thirty).
void keep_t_unflapped(SpelledPhones& word, const BritishContext&) {
  for (size_t i = 0; i < word.size(); ++i)
    if (word.base(i) == "D" && word.spelling(i) == "t") word.set(i, "T");
}

// The American r-coloured vowel before a vowel is a vowel and an r (every,
// general, around); stressed and spelled u or o, it is the vowel of cut
// (current, worry, borough), except where a stem ending in the vowel of fur
// takes an ending (occurring, blurred); otherwise it keeps its r (referral).
void keep_r_before_vowel(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    if (word.base(i) != "ER" || !word.vowel(i + 1)) continue;
    bool stem_with_ending = false;
    for (const char* ending : {"rring", "rred", "rrer", "rrers"})
      stem_with_ending = stem_with_ending || ends_with(headword, ending);
    char stress = word.stress(i);
    if (stress == '0' || stress == '2')
      word.set(i, "AH0");
    else
      word.set(i, !stem_with_ending && spelled_u_or_o(headword, word.span(i)) ? "AH1" : "ER1");
    word.insert(i + 1, "R");
  }
}

// The stressed a of a BATH word is the broad A: (class, after, dancing).
void broad_a_in_bath_words(SpelledPhones& word, const BritishContext& context) {
  const std::string& headword = word.headword();
  StemMatch stem = find_bath_stem(headword, context.bath_stems, context.headwords);
  if (!stem.found) return;
  for (size_t i = 0; i < word.size(); ++i) {
    LetterSpan span = word.span(i);
    if (word.base(i) == "AE" && word.stressed(i) && !span.empty() && span.begin >= stem.begin &&
        span.end <= stem.end)
      word.set(i, std::string("AA") + word.stress(i));
  }
}

// A stressed a after w is the vowel of hot (was, what, want, watch, quality),
// or qu, but not before an r or a closing l (war, walk, wall), at the end of
// the word (schwa), in water, nor after the u of gu (guava).
void lot_after_w(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  if (headword.find("water") != std::string::npos) return;
  for (size_t i = 1; i < word.size(); ++i) {
    bool w_or_qu = word.spelling(i - 1) == "w" || (word.spelling(i - 1) == "u" && word.span(i - 1).begin > 0 &&
                                                  headword[word.span(i - 1).begin - 1] == 'q');
    if (!w_or_qu || !word.stressed(i) || word.spelling(i) != "a") continue;
    if (word.span(i).end == headword.size()) continue;  // schwa, Ottawa
    if (!one_of(word.base(i), {"AH", "AA", "AO"}) || word.base(i + 1) == "R") continue;
    std::string after = word.letters_after(i);
    size_t ls = 0;
    while (ls < 2 && ls < after.size() && after[ls] == 'l') ++ls;
    if (ls > 0 && (ls == after.size() || !is_vowel_letter(after[ls]))) continue;
    word.set(i, std::string("OH") + word.stress(i));
  }
}

// The endings -ary, -ory and -ery after the stress are weak (library,
// dictionary, category, strawberry): @ r i, not the American full vowel.
void weak_ary_ory_ery(SpelledPhones& word, const BritishContext&) {
  size_t end = word.size();
  if (end > 0 && one_of(word.base(end - 1), {"Z", "D"})) --end;
  if (end < 3 || word.base(end - 1) != "IY" || word.base(end - 2) != "R") return;
  size_t vowel = end - 3;
  if (!one_of(word.base(vowel), {"EH", "AO", "AA"}) || word.stress(vowel) == '1') return;
  for (size_t i = 0; i < vowel; ++i)
    if (word.stress(i) == '1') {
      word.set(vowel, "AH0");
      return;
    }
}

// A stressed o before r and a vowel is the vowel of hot (sorry, orange,
// origin, majority, warrant), except before the endings that keep it long
// (story, boring, memorial).
void lot_before_r_and_vowel(SpelledPhones& word, const BritishContext&) {
  for (size_t i = 0; i + 2 < word.size(); ++i) {
    if (!one_of(word.base(i), {"AA", "AO"}) || !stressed_before_r_and_vowel(word, i)) continue;
    bool spelled_short = word.spelling(i) == "o" || (word.spelling(i) == "a" && i > 0 && word.base(i - 1) == "W");
    std::string after = word.letters_after(i);
    if (!spelled_short || !starts_with(after, "r")) continue;
    if (!starts_with(after, "rr") && keeps_long_vowel_before_r(after.substr(1))) continue;
    word.set(i, std::string("OH") + word.stress(i));
  }
}

// Before r and a vowel the source has short vowels where British English has
// the vowels of square, near and cure (various, period, during), and e where
// a spelled a is short (marry, character, paris).
void centring_vowel_before_r(SpelledPhones& word, const BritishContext&) {
  for (size_t i = 0; i + 2 < word.size(); ++i) {
    // Secondary stress is left alone: rereading is a prefix before a vowel.
    if (!stressed_before_r_and_vowel(word, i) || word.stress(i) != '1') continue;
    std::string base = word.base(i);
    std::string spelling = word.spelling(i);
    std::string stress(1, word.stress(i));
    std::string after = word.letters_after(i);
    if (base == "EH" && spelling == "a") {
      std::string after_r = starts_with(after, "r") ? after.substr(1) : after;
      if (after_r == "ily") continue;  // necessarily, customarily: British e
      bool square = !starts_with(after, "rr") &&
                    (keeps_long_vowel_before_r(after_r) || one_of(after_r, {"ent", "ents", "ah", "ea", "eas"}));
      word.set(i, (square ? "EA" : "AE") + stress);
    } else if (base == "EH" && one_of(spelling, {"ai", "ea", "ae", "ay", "ei"})) {
      word.set(i, "EA" + stress);
    } else if ((base == "IH" || base == "IY") && spelling.find('e') != std::string::npos) {
      word.set(i, "IA" + stress);
    } else if (base == "UH") {
      word.set(i, "UA" + stress);
    }
  }
}

// New, due, student, Tuesday: a u after t, d, n or th is said with a y
// before it, as after s or z that a vowel comes before when the u ends the
// stem (assume, resume, pursue).
void yod_after_t_d_n(SpelledPhones& word, const BritishContext&) {
  for (size_t i = 1; i < word.size(); ++i) {
    if (!one_of(word.base(i), {"UW", "UH"})) continue;
    std::string spelling = word.spelling(i);
    bool spelled_u = (spelling.find('u') != std::string::npos || starts_with(spelling, "ew")) &&
                     spelling.find("ou") == std::string::npos && spelling.find("oo") == std::string::npos;
    if (!spelled_u) continue;
    std::string before = word.base(i - 1);
    bool after_t_d_n = one_of(before, {"T", "D", "N", "TH"});
    std::string after = word.letters_after(i);
    bool stem_u = spelling == "ue" ||
                  (spelling == "u" && after.size() >= 2 && !is_vowel_letter(after[0]) && after[1] == 'e');
    bool after_s_z = one_of(before, {"S", "Z"}) && i >= 2 && word.vowel(i - 2) &&
                     word.stress(i) == '1' && stem_u;
    if (after_t_d_n || after_s_z) {
      word.insert(i, "Y");
      ++i;
    }
  }
}

// The -gure of figure and configure has no y before its weak vowel.
void no_yod_in_figure(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    bool spelled_gur = word.spelling(i - 1) == "g" && headword.compare(word.span(i - 1).begin, 3, "gur") == 0;
    if (word.base(i - 1) == "G" && word.base(i) == "Y" && word.phone(i + 1) == "ER0" && !word.vowel(i + 2) &&
        spelled_gur) {
      word.erase(i);
      return;
    }
  }
}

// The weak vowel spelled i, and that of the endings -es, -ed, -et and -age,
// is I in British English where the source has a schwa (animal, america;
// classes, wanted, basket, passage).
void weak_i_for_schwa(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word.phone(i) != "AH0") continue;
    std::string spelling = word.spelling(i);
    std::string rest = spelling.empty() ? "" : headword.substr(word.span(i).begin);
    bool weak_ending = (spelling == "e" && one_of(rest, {"es", "ed", "et", "ets"})) ||
                       (spelling == "a" && one_of(rest, {"age", "ages"}));
    // Before a stressed syllable the engine's context rules would make the I
    // of an open syllable i: (applications, university), so the schwa stays.
    size_t next = i + 1;
    while (next < word.size() && !word.vowel(next)) ++next;
    bool before_stress = next < word.size() && word.stressed(next);
    if ((spelling == "i" && !before_stress) || weak_ending) word.set(i, "IH0");
  }
}

// Place names in -ham after a consonant end in a weak @ m without the h
// (Birmingham, Nottingham).
void weak_ham_ending(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  size_t n = word.size();
  if (n < 4 || !ends_with(headword, "ham") || headword.size() < 4 || is_vowel_letter(headword[headword.size() - 4]))
    return;
  if (word.base(n - 3) != "HH" || word.base(n - 1) != "M" || !one_of(word.base(n - 2), {"AE", "AH"}) ||
      word.stress(n - 2) == '1')
    return;
  word.erase(n - 3);
  word.set(n - 3, "AH0");
}

// The ending -dent is weak after the stress (president, resident).
void weak_ent_ending(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  size_t n = word.size();
  if (!ends_with(headword, "dent") || n < 4) return;
  if (word.base(n - 4) == "D" && word.phone(n - 3) == "EH2" && word.base(n - 2) == "N" && word.base(n - 1) == "T")
    word.set(n - 3, "AH0");
}

// A final r-coloured vowel has no stress of its own (descriptor, amateur).
void unstressed_final_er(SpelledPhones& word, const BritishContext&) {
  size_t n = word.size();
  size_t last = n > 0 && word.base(n - 1) == "Z" ? n - 2 : n - 1;
  if (n > 1 && last < n && word.phone(last) == "ER2") word.set(last, "ER0");
}

// A final unstressed a after two syllables is a schwa, not the source's AA
// (Africa; not grandma).
void final_a_as_schwa(SpelledPhones& word, const BritishContext&) {
  const std::string& headword = word.headword();
  if (word.size() == 0) return;
  size_t last = word.size() - 1;
  if (word.phone(last) != "AA0" || word.spelling(last) != "a" || !ends_with(headword, "a")) return;
  size_t vowels_before = 0;
  for (size_t i = 0; i < last; ++i) vowels_before += word.vowel(i);
  if (vowels_before >= 2) word.set(last, "AH0");
}

// The prefixes un- and up- before a word keep the full vowel of cut
// (unknown, unset, update, upgrade); until and unless are no such words.
void full_vowel_in_un_and_up(SpelledPhones& word, const BritishContext& context) {
  const std::string& headword = word.headword();
  if (word.size() < 3 || word.phone(0) != "AH0" || word.vowel(2) || one_of(headword, {"until", "unless", "unto"}))
    return;
  bool prefix = (starts_with(headword, "un") && word.base(1) == "N") ||
                (starts_with(headword, "up") && word.base(1) == "P");
  if (prefix && headword.size() >= 5 && context.headwords.count(headword.substr(2))) word.set(0, "AH2");
}

void apply_british_rules(const std::string& headword, std::vector<std::string>* phones,
                         const BritishContext& context) {
  SpelledPhones word(headword, phones);
  static constexpr BritishRule kRules[] = {
      keep_t_unflapped,      keep_r_before_vowel, broad_a_in_bath_words,  lot_after_w,
      weak_ary_ory_ery,      lot_before_r_and_vowel, yod_after_t_d_n,    centring_vowel_before_r,
      no_yod_in_figure,      weak_i_for_schwa,      weak_ham_ending,       weak_ent_ending,     unstressed_final_er,    final_a_as_schwa,
      full_vowel_in_un_and_up};
  for (BritishRule rule : kRules) rule(word, context);
}

}  // namespace sayrel::dictionary
