#include "player/phone_context.h"

#include <algorithm>

#include "player/phone_context_testing.h"

namespace sayrel::player {

namespace {

using P = Phone;

constexpr PhoneClass kShortVowels =
    phones(P::kIH, P::kUH, P::kEH, P::kAE, P::kAH, P::kOH, P::kAX);
constexpr PhoneClass kLongVowels = kVowels & ~kShortVowels;
constexpr PhoneClass kHisses = phones(P::kS, P::kZ, P::kSH, P::kZH, P::kCH, P::kJH);
constexpr PhoneClass kVoicelessStops = phones(P::kP, P::kT, P::kK);

constexpr PhoneClass but(PhoneClass excluded) { return ~excluded; }

constexpr Test at(int offset, PhoneClass in, Mark mark = Mark::kNone, bool holds = true) {
  return {offset, in, mark, holds};
}
constexpr Test is(int offset, Mark mark) { return {offset, kAnyPhone, mark, true}; }
constexpr Test is_not(int offset, Mark mark) { return {offset, kAnyPhone, mark, false}; }

constexpr Length at_least(double milliseconds) { return {LengthChange::kFloor, milliseconds, 0}; }
constexpr Length at_most(double milliseconds) { return {LengthChange::kCap, milliseconds, 0}; }
constexpr Length lend(double milliseconds, double keep) {
  return {LengthChange::kLendToNext, milliseconds, keep};
}

constexpr Mark kRises = Mark::kRises;
constexpr Mark kOpensRise = Mark::kOpensRise;
constexpr Mark kEnds = Mark::kEndsAccentedWord;
constexpr Mark kAccented = Mark::kAccented;
constexpr Mark kWeakStart = Mark::kWeakWordStart;

constexpr PhoneMapping kPlainAa{"A:", "aa", nullptr, 1.0};
constexpr PhoneMapping kFlatA{"A:", "ae", nullptr, 1.0};
constexpr PhoneMapping kPlainAo{"O:", "ao", nullptr, 1.0};
constexpr PhoneMapping kPlainEh{"e@", "eh", nullptr, 1.0};
constexpr PhoneMapping kPlainIh{"I@", "ih", nullptr, 1.0};
constexpr PhoneMapping kPlainUh{"U@", "uh", nullptr, 1.0};
constexpr PhoneMapping kRoundOh{"Q", "ao", nullptr, 1.0};
constexpr PhoneMapping kWeakOh{"Q", "ah", nullptr, 1.0};
constexpr PhoneMapping kRColouredSchwa{"@", "er", nullptr, 1.0};
constexpr PhoneMapping kFullSchwa{"@", "ah", nullptr, 1.0};
constexpr PhoneMapping kTenseSchwa{"@", "iy", nullptr, 1.0};
constexpr PhoneMapping kWeakAe{"{", "eh", nullptr, 1.0};
constexpr PhoneMapping kFullAnd{"@", "eh", nullptr, 1.0};
constexpr PhoneMapping kReleasedT{"t", "t", kPausePhone, 0.4};
constexpr PhoneMapping kAffricatedT{"t", "ch", nullptr, 1.0};
constexpr PhoneMapping kAffricatedD{"d", "jh", nullptr, 1.0};

}  // namespace

const PhoneMapping kOwnMapping{"", "", nullptr, 1.0};

namespace {

// The mappings are tried in this order; the lengths come after them, the cap last.
const std::vector<ContextRule> kRules = {
    // The schwa after D that follows an accented vowel ends -ther (other, whether, further).
    {"schwa after DH after an accented vowel", phones(P::kAX),
     {at(-1, phones(P::kDH)), at(-2, kVowels, kEnds, false), is(-2, kAccented)}, &kRColouredSchwa,
     {}},
    // The schwa of "the" before a vowel ran into it; the American says "dh iy" there.
    {"schwa after DH before a vowel", phones(P::kAX),
     {at(-1, phones(P::kDH)), is_not(0, kEnds), at(1, kVowels)}, &kTenseSchwa, {}},
    // A schwa after D before an accented h takes the fuller "ah", which keeps the h heard.
    {"schwa after DH before a rising HH", phones(P::kAX),
     {at(-1, phones(P::kDH)), is_not(0, kEnds), at(1, phones(P::kHH), kRises)}, &kFullSchwa, {}},
    // The British broad A before f is the American's "ae" (after, staff).
    {"AA before F", phones(P::kAA), {at(1, phones(P::kF), kRises, false)}, &kFlatA, {}},
    // So it is before s, T and n in the same word (class, path, dance), but not in a weak "are".
    {"AA before S, TH or N", phones(P::kAA),
     {at(1, phones(P::kS, P::kTH, P::kN), kRises, false), is_not(0, kWeakStart)}, &kFlatA, {}},
    // And before m and p (example, sample).
    {"AA before M and P", phones(P::kAA),
     {at(1, phones(P::kM), kRises, false), at(2, phones(P::kP)), is_not(0, kWeakStart)}, &kFlatA,
     {}},
    // After w the A: is the plain vowel of was and want, with no r.
    {"AA after W", phones(P::kAA), {at(-1, phones(P::kW))}, &kPlainAa, {}},
    // Before an r the r is already there.
    {"AA before R", phones(P::kAA), {at(1, phones(P::kR))}, &kPlainAa, {}},
    // So a centring diphthong before r is its plain vowel (Mary, serious, during), for a
    // voice that says what it is given: "eh r r" is two r's there.
    {"EA before R", phones(P::kEA), {at(1, phones(P::kR))}, &kPlainEh, {}, RuleVoices::kStatistical},
    {"IA before R", phones(P::kIA), {at(1, phones(P::kR))}, &kPlainIh, {}, RuleVoices::kStatistical},
    {"UA before R", phones(P::kUA), {at(1, phones(P::kR))}, &kPlainUh, {}, RuleVoices::kStatistical},
    // O: before l or r is the r-less vowel of all and call, or has its r already.
    {"AO before L or R", phones(P::kAO), {at(1, phones(P::kL, P::kR))}, &kPlainAo, {}},
    // Unaccented before a t or T that opens no accent, and not after p, it is the au of auto
    // and authentication: the r-less vowel (not that of import, nor of "for" before "ten").
    {"unaccented AO before T or TH", phones(P::kAO),
     {at(1, phones(P::kT, P::kTH), kRises, false), is_not(0, kAccented),
      at(-1, but(phones(P::kP)))},
     &kPlainAo, {}},
    // Accented before k, z or t it is that of walk, because and water.
    {"accented AO before K, Z or T", phones(P::kAO),
     {at(1, phones(P::kK, P::kZ, P::kT)), is(0, kAccented)}, &kPlainAo, {}},
    // No word ends in a consonant and -rer: a schwa there is an "a" (extra, cobra).
    {"schwa after a consonant and R", phones(P::kAX),
     {at(-1, phones(P::kR)), at(-2, kConsonants)}, &kOwnMapping, {}},
    // Before a pause the schwa is mostly an unstressed -er, which the American says r-coloured.
    {"schwa before a pause", phones(P::kAX), {at(1, kPause)}, &kRColouredSchwa, {}},
    // After aU it is the -er of hour, flour and power.
    {"schwa after AW", phones(P::kAX), {at(-1, phones(P::kAW))}, &kRColouredSchwa, {}},
    // So is a schwa that ends an accented word inside the sentence (butter, water).
    {"schwa ending an accented word", phones(P::kAX),
     {at(-1, but(phones(P::kR))), at(1, but(phones(P::kR))), is(0, kEnds)}, &kRColouredSchwa,
     {}},
    // And one before the z or d that ends an accented word (letters, answered).
    {"schwa before a final Z or D", phones(P::kAX),
     {at(-1, but(phones(P::kR))), at(1, phones(P::kZ, P::kD), kEnds)}, &kRColouredSchwa, {}},
    // A schwa after a consonant before a vowel or D ends a word said with its r (water after).
    {"schwa before a vowel or DH", phones(P::kAX),
     {at(-1, kConsonants & but(phones(P::kR, P::kDH))), at(1, kVowels | phones(P::kDH))},
     &kRColouredSchwa, {}},
    // Before an r and a vowel it is the "er" of every and factory.
    {"schwa before R and a vowel", phones(P::kAX),
     {at(-1, kConsonants & but(phones(P::kR, P::kDH))), at(1, phones(P::kR)), at(2, kVowels)},
     &kRColouredSchwa, {}},
    // After an accented vowel and t or v, before an accent, it is -er (water boils, river).
    {"schwa after an accented vowel and T or V", phones(P::kAX),
     {at(-1, phones(P::kT, P::kV), kEnds, false), at(-2, kVowels, kEnds, false),
      is(-2, kAccented), at(1, kConsonants, kRises)},
     &kRColouredSchwa, {}},
    {"schwa after an accented vowel, a consonant and T or V", phones(P::kAX),
     {at(-1, phones(P::kT, P::kV), kEnds, false),
      at(-2, phones(P::kS, P::kK, P::kF, P::kP), kEnds, false), at(-3, kVowels, kEnds, false),
      is(-3, kAccented), at(1, kConsonants, kRises)},
     &kRColouredSchwa, {}},
    // After f and t within a word it is the -er of after.
    {"schwa after F and T", phones(P::kAX),
     {at(-2, phones(P::kF)), at(-1, phones(P::kT), kEnds, false)}, &kRColouredSchwa, {}},
    // A weak schwa opening a word before n and an alveolar stop (and, until) keeps its full
    // vowel, or it was heard as "of" or "in".
    {"weak schwa opening a word before N and D or T", phones(P::kAX),
     {is(0, kWeakStart), at(1, phones(P::kN)), at(2, phones(P::kD, P::kT))}, &kFullAnd, {}},
    // The schwa of "a" before a consonant, after a vowel or a pause, is heard as "a" in "ah".
    {"schwa after a vowel or pause before a consonant", phones(P::kAX),
     {is_not(0, kEnds), at(1, kConsonants), at(-1, kVowels | kPause)}, &kFullSchwa, at_least(60)},
    // So it is after the end of an accented word, but for the schwa of "the".
    {"schwa beginning a word before a consonant", phones(P::kAX),
     {is_not(0, kEnds), at(1, kConsonants), at(-1, but(phones(P::kDH)), kEnds)}, &kFullSchwa,
     at_least(60)},
    // The American t and d before r are affricated, close to "ch" and "jh" (train, dry).
    {"T before R", phones(P::kT), {at(1, phones(P::kR))}, &kAffricatedT, {}},
    {"D before R", phones(P::kD), {at(1, phones(P::kR))}, &kAffricatedD, {}},
    // The unaccented { that begins a word (at, as, an) is heard far better as "eh".
    {"weak AE", phones(P::kAE), {is(0, kWeakStart)}, &kWeakAe, {}},
    // And the t after it is released into a short silence instead of running on.
    {"T after a weak AE", phones(P::kT), {at(-1, phones(P::kAE), kWeakStart)}, &kReleasedT, {}},
    // Unaccented before a voiced continuant the LOT vowel is the American's weak "ah".
    {"unaccented OH before V, Z or M", phones(P::kOH),
     {at(1, phones(P::kV, P::kZ, P::kM)), is_not(0, kAccented)}, &kWeakOh, {}},
    // The LOT vowel before g is the American's "ao" (dog, log).
    {"OH before G", phones(P::kOH), {at(1, phones(P::kG))}, &kRoundOh, {}},
    // So it is before a voiceless fricative or NG (lost, across, off, long) in the American's
    // speech, as a statistical voice's speaker said it; kal16 says its own "aa" there.
    {"OH before F, TH, S or NG", phones(P::kOH), {at(1, phones(P::kF, P::kTH, P::kS, P::kNG))},
     &kRoundOh, {}, RuleVoices::kStatistical},
    // A voiceless stop opening an accented syllable is as long as the voice's own there.
    {"rising voiceless stop", kVoicelessStops,
     {is(0, kRises), at(1, kVowels), at(-1, but(phones(P::kAX)))}, nullptr, at_least(110)},
    // After a schwa a full-length closure was heard as a word of its own.
    {"rising voiceless stop after a schwa", kVoicelessStops,
     {is(0, kRises), at(1, kVowels), at(-1, phones(P::kAX))}, nullptr, at_least(90)},
    // A voiced stop before its vowel is as long as the voice's own there; shorter, a word's
    // opening d was heard as "the" (depends, default).
    {"voiced stop before a vowel", phones(P::kB, P::kD, P::kG), {at(1, kVowels)}, nullptr,
     at_least(75)},
    // A g opening an accented syllable after a schwa is as long as the voice's own there.
    {"rising G after a schwa", phones(P::kG),
     {is(0, kRises), at(-1, phones(P::kAX)), at(1, kVowels)}, nullptr, at_least(100)},
    // The j before an r-coloured vowel (your, during) is as long as the voice's own there.
    {"Y before AO or UA", phones(P::kY), {at(1, phones(P::kAO, P::kUA))}, nullptr, at_least(65)},
    // An l closing the syllable of a long vowel or diphthong (hall, old) is the voice's length.
    {"L after a long vowel", phones(P::kL), {at(1, but(kVowels)), at(-1, kLongVowels)}, nullptr,
     at_least(80)},
    // A D after a hiss lasts long enough that the hiss does not run on through it.
    {"DH after a hiss", phones(P::kDH), {at(-1, kHisses)}, nullptr, at_least(50)},
    // A voiced stop before its voiceless twin opening an accent shares one closure with it.
    {"B before a rising P", phones(P::kB), {at(1, phones(P::kP), kOpensRise)}, nullptr, at_most(30)},
    {"D before a rising T", phones(P::kD), {at(1, phones(P::kT), kOpensRise)}, nullptr, at_most(30)},
    {"G before a rising K", phones(P::kG), {at(1, phones(P::kK), kOpensRise)}, nullptr, at_most(30)},
    // A statistical voice's own GOAT vowel before an l that closes its syllable is short and
    // the l long (old, sold); its frames of that short vowel stretched to the engine's length
    // were heard as another vowel (sell, held).
    {"OW before a closing L", phones(P::kOW), {at(1, phones(P::kL)), at(2, but(kVowels))}, nullptr,
     lend(80, 50), RuleVoices::kStatistical},
    // A schwa before an accented h gives it some of its time, or the h was lost in it.
    {"schwa before a rising HH", phones(P::kAX),
     {is_not(0, kEnds), at(1, phones(P::kHH), kRises)}, nullptr, lend(10, 25)},
};

// The engine raises the pitch within the first phoneme of each accented syllable.
bool raises_pitch(const PhoPhoneme& phoneme) {
  const std::vector<PhoTarget>& targets = phoneme.targets;
  for (size_t i = 1; i < targets.size(); ++i) {
    if (targets[i].percent < 90 && targets[i].hz > targets[i - 1].hz) return true;
  }
  return false;
}

bool is_vowel_at(const PhonesInContext& context, size_t index) {
  return in(kVowels, context.phones[index]);
}

// The pitch rises on the vowel at index or on a consonant of its syllable before it.
bool in_accented_syllable(const PhonesInContext& context, size_t index) {
  for (size_t k = index + 1; k-- > 0;) {
    if (k != index && is_vowel_at(context, k)) return false;
    if (raises_pitch(context.sentence[k])) return true;
  }
  return false;
}

// A word begins after a pause or after the end of an accented word.
bool starts_word(const PhonesInContext& context, size_t index) {
  return index == 0 || context.phones[index - 1] == P::kPause ||
         ends_accented_word(context.sentence[index - 1]);
}

// The engine's number words carry the low start of their accent's rise alone on the consonant
// before the vowel, whose peak then follows on the vowel (two, twelve, three in digits).
bool opens_split_rise(const PhonesInContext& context, size_t index) {
  const PhoSentence& sentence = context.sentence;
  const std::vector<PhoTarget>& targets = sentence[index].targets;
  if (targets.size() != 1 || targets[0].percent >= 90) return false;
  size_t vowel = index + 1;
  while (vowel < sentence.size() && sentence[vowel].targets.empty()) ++vowel;
  return vowel < sentence.size() && is_vowel_at(context, vowel) &&
         sentence[vowel].targets.front().hz > targets[0].hz;
}

bool has_mark(const PhonesInContext& context, size_t index, Mark mark) {
  const PhoPhoneme& phoneme = context.sentence[index];
  switch (mark) {
    case Mark::kNone:
      return true;
    case Mark::kRises:
      return raises_pitch(phoneme);
    case Mark::kOpensRise:
      return raises_pitch(phoneme) || opens_split_rise(context, index);
    case Mark::kEndsAccentedWord:
      return ends_accented_word(phoneme);
    case Mark::kAccented:
      return in_accented_syllable(context, index);
    case Mark::kWeakWordStart:
      return starts_word(context, index) && !in_accented_syllable(context, index);
  }
  return false;
}

bool passes(const Test& test, const PhonesInContext& context, size_t index) {
  // Silence lies beyond the ends; it has no marks.
  long at = static_cast<long>(index) + test.offset;
  if (at < 0 || at >= static_cast<long>(context.phones.size())) {
    return in(test.phones, P::kPause) && (test.mark == Mark::kNone || !test.holds);
  }
  size_t place = static_cast<size_t>(at);
  if (!in(test.phones, context.phones[place])) return false;
  return test.mark == Mark::kNone || has_mark(context, place, test.mark) == test.holds;
}

}  // namespace

PhonesInContext::PhonesInContext(const PhoSentence& sentence) : sentence(sentence) {
  phones.reserve(sentence.size());
  for (const PhoPhoneme& phoneme : sentence) phones.push_back(phone_of(phoneme.name));
}

bool fires(const ContextRule& rule, const PhonesInContext& context, size_t index) {
  if (!in(rule.phone, context.phones[index])) return false;
  return std::all_of(rule.tests.begin(), rule.tests.end(),
                     [&](const Test& test) { return passes(test, context, index); });
}

const std::vector<ContextRule>& context_rules() { return kRules; }

bool speaks_for(const ContextRule& rule, RuleVoices voice) {
  return rule.voices == RuleVoices::kEvery || rule.voices == voice;
}

bool is_vowel(Phone phone) { return in(kVowels, phone); }

bool ends_accented_word(const PhoPhoneme& phoneme) {
  return std::any_of(phoneme.targets.begin(), phoneme.targets.end(),
                     [](const PhoTarget& target) { return target.percent >= 90; });
}

// Asked for each phoneme of a sentence, so it reads only the three it looks at.
bool opens_onset_cluster(const PhoSentence& sentence, size_t index) {
  if (index + 2 >= sentence.size()) return false;
  auto phone = [&](size_t at) { return phone_of(sentence[at].name); };
  return in(kConsonants, phone(index)) && raises_pitch(sentence[index]) &&
         !ends_accented_word(sentence[index]) && in(kConsonants, phone(index + 1)) &&
         in(kVowels, phone(index + 2));
}

std::vector<const PhoneMapping*> mappings_in_context(const PhoSentence& sentence,
                                                     RuleVoices voice) {
  PhonesInContext context(sentence);
  std::vector<const PhoneMapping*> mappings;
  mappings.reserve(sentence.size());
  for (size_t i = 0; i < sentence.size(); ++i) {
    const PhoneMapping* chosen = phone_mapping(context.phones[i]);
    for (const ContextRule& rule : context_rules()) {
      if (rule.mapping == nullptr || !speaks_for(rule, voice) || !fires(rule, context, i)) continue;
      if (rule.mapping != &kOwnMapping) chosen = rule.mapping;
      break;
    }
    mappings.push_back(chosen);
  }
  return mappings;
}

std::vector<double> milliseconds_in_context(const PhoSentence& sentence, RuleVoices voice) {
  PhonesInContext context(sentence);
  const std::vector<ContextRule>& rules = context_rules();
  std::vector<double> milliseconds;
  milliseconds.reserve(sentence.size());
  double added = 0;
  for (size_t i = 0; i < sentence.size(); ++i) {
    double given = sentence[i].milliseconds;
    for (const ContextRule& rule : rules) {
      if (!speaks_for(rule, voice)) continue;
      if (rule.length.change == LengthChange::kFloor && fires(rule, context, i)) {
        given = std::max(given, rule.length.milliseconds);
      } else if (rule.length.change == LengthChange::kCap && fires(rule, context, i)) {
        given = std::min(given, rule.length.milliseconds);
      }
    }
    added += given - sentence[i].milliseconds;
    milliseconds.push_back(given);
  }
  // The time lent moves within the pair, so the sentence's last pause keeps its length.
  for (size_t i = 0; i + 1 < sentence.size(); ++i) {
    for (const ContextRule& rule : rules) {
      if (rule.length.change != LengthChange::kLendToNext || !speaks_for(rule, voice) ||
          !fires(rule, context, i)) {
        continue;
      }
      double taken = std::min(rule.length.milliseconds, milliseconds[i] - rule.length.keep);
      if (taken <= 0) continue;
      milliseconds[i] -= taken;
      milliseconds[i + 1] += taken;
    }
  }
  if (!sentence.empty() && context.phones.back() == P::kPause) {
    milliseconds.back() = std::max(0.0, milliseconds.back() - added);
  }
  return milliseconds;
}

}  // namespace sayrel::player
