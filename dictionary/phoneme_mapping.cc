#include "dictionary/phoneme_mapping.h"

#include <cstring>

#include "dictionary/arpabet_phone.h"
#include "dictionary/spelling_alignment.h"

namespace sayrel::dictionary {

namespace {

struct NamePair {
  const char* arpabet;
  const char* internal;
};

constexpr NamePair kConsonants[] = {
    {"B", "b"},  {"CH", "ch"}, {"D", "d"},  {"DH", "dh"}, {"F", "f"},   {"G", "g"},
    {"HH", "h"}, {"JH", "j"},  {"K", "k"},  {"L", "l"},   {"M", "m"},   {"N", "n"},
    {"NG", "ng"}, {"P", "p"},  {"R", "r"},  {"S", "s"},   {"SH", "sh"}, {"T", "t"},
    {"TH", "th"}, {"V", "v"},  {"W", "w"},  {"Y", "y"},   {"Z", "z"},   {"ZH", "zh"}};

// Vowels whose name depends neither on stress nor on spelling.
constexpr NamePair kPlainVowels[] = {{"AE", "aa"}, {"AW", "ou"}, {"AY", "ie"}, {"EY", "ai"},
                                     {"IY", "ee"}, {"OW", "oa"}, {"OY", "oi"}, {"UW", "uu"}};

// EH, IH and UH before an r that ends the vowel's stretch: the context rules
// make air, eer and oor of these followed by r.
constexpr NamePair kVowelsBeforeFinalR[] = {{"EH", "ai"}, {"IH", "ee"}, {"UH", "uu"}};
// The British vowels that ARPAbet has no symbol for.
constexpr NamePair kBritishVowels[] = {{"OH", "o"}, {"EA", "air"}, {"IA", "eer"}, {"UA", "oor"}};

constexpr NamePair kShortVowels[] = {{"EH", "e"}, {"IH", "i"}, {"UH", "oo"}};

template <size_t n>
const char* find_name(const NamePair (&pairs)[n], const std::string& arpabet) {
  for (const NamePair& pair : pairs)
    if (arpabet == pair.arpabet) return pair.internal;
  return nullptr;
}

// The AA of hot and cough, spelled with an o, is the vowel of hot; the AA of
// cause and the AO of thought, law and broad are the long vowel of thought;
// the AA of father, calm and laugh is the broad A; the AO of dog and off is
// the vowel of hot.
// The au of laugh and aunt, before gh or n, is the broad A; the a of a
// closing ll is the vowel of thought (firewall).
const char* aa_name(const std::string& spelling, const std::string& after) {
  bool broad_au = after.compare(0, 2, "gh") == 0 || after.compare(0, 1, "n") == 0;
  bool closing_ll = after.compare(0, 2, "ll") == 0 && (after.size() == 2 || !std::strchr("aeiouy", after[2]));
  if ((spelling == "au" && !broad_au) || spelling == "aw" || (spelling == "a" && closing_ll)) return "aw";
  return spelling.find('o') != std::string::npos ? "o" : "ar";
}

const char* ao_name(const std::string& spelling) { return spelling == "o" || spelling == "ou" ? "o" : "aw"; }

class PhoneMapper {
 public:
  PhoneMapper(const std::string& headword, const std::vector<std::string>& phones)
      : headword_(headword), spans_(align_spelling(headword, phones)) {
    for (const std::string& phone : phones) split_.push_back(split_phone(phone));
  }

  std::vector<Phone> map() const {
    std::vector<Phone> mapped;
    for (size_t i = 0; i < split_.size(); ++i) mapped.push_back(map_one(i));
    return mapped;
  }

 private:
  Phone map_one(size_t i) const {
    const SplitPhone& phone = split_[i];
    if (phone.stress == '\0') {
      const char* consonant = find_name(kConsonants, phone.base);
      if (!consonant) throw_unknown(i);
      return {consonant, false};
    }
    const char* vowel = vowel_name(i);
    if (!vowel) throw_unknown(i);
    return {vowel, phone.stress == '1'};
  }

  const char* vowel_name(size_t i) const {
    const std::string& base = split_[i].base;
    bool unstressed = split_[i].stress == '0';
    if (base == "AH") return unstressed ? "a" : "u";
    if (base == "ER") return unstressed ? "a" : "er";
    if (const char* british = find_name(kBritishVowels, base)) return british;
    if (base == "AA") return r_follows(i) ? "ar" : aa_name(spelling(i), headword_.substr(spans_[i].end));
    if (base == "AO") return r_follows(i) ? "aw" : ao_name(spelling(i));
    if (const char* long_vowel = find_name(kVowelsBeforeFinalR, base); long_vowel && final_r_follows(i))
      return long_vowel;
    if (const char* short_vowel = find_name(kShortVowels, base)) return short_vowel;
    return find_name(kPlainVowels, base);
  }

  std::string spelling(size_t i) const {
    return headword_.substr(spans_[i].begin, spans_[i].end - spans_[i].begin);
  }

  bool r_follows(size_t i) const { return i + 1 < split_.size() && split_[i + 1].base == "R"; }

  // An r that no vowel follows.
  bool final_r_follows(size_t i) const {
    return r_follows(i) && (i + 2 == split_.size() || split_[i + 2].stress == '\0');
  }

  [[noreturn]] void throw_unknown(size_t i) const {
    const SplitPhone& phone = split_[i];
    std::string written = phone.base + (phone.stress ? std::string(1, phone.stress) : "");
    throw ConversionError("unknown phone \"" + written + "\" in \"" + headword_ + "\"");
  }

  const std::string& headword_;
  std::vector<LetterSpan> spans_;
  std::vector<SplitPhone> split_;
};

}  // namespace

std::vector<Phone> map_phones(const std::string& headword, const std::vector<std::string>& phones) {
  return PhoneMapper(headword, phones).map();
}

std::string phone_text(const std::vector<Phone>& phones) {
  std::string text;
  for (const Phone& phone : phones) text += (text.empty() ? "" : " ") + phone.name;
  return text;
}

}  // namespace sayrel::dictionary
