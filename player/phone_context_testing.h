// The rule table behind player/phone_context.h and its matcher, for the tests.
#ifndef SAYREL_PLAYER_PHONE_CONTEXT_TESTING_H
#define SAYREL_PLAYER_PHONE_CONTEXT_TESTING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "player/pho_text.h"
#include "player/phone_class.h"
#include "player/phone_context.h"
#include "player/phone_map.h"

namespace sayrel::player {

// What the engine's pitch targets tell of a phoneme's accent and place in its word.
enum class Mark : std::uint8_t {
  kNone,
  kRises,             // the pitch rises within it: it opens an accented syllable
  kOpensRise,         // it rises, or carries alone the low start of a rise peaking on its vowel
  kEndsAccentedWord,  // the pitch of an accented word closes on it
  kAccented,          // in an accented syllable
  kWeakWordStart,     // it begins a word, in no accented syllable
};

// The phoneme `offset` places from the rule's is one of `phones`, and `mark` holds of it or,
// with `holds` false, does not. Beyond the sentence's ends lies silence, which has no marks.
struct Test {
  int offset = 0;
  PhoneClass phones = kAnyPhone;
  Mark mark = Mark::kNone;
  bool holds = true;
};

enum class LengthChange : std::uint8_t {
  kNone,
  kFloor,       // at least `milliseconds`
  kCap,         // at most `milliseconds`
  kLendToNext,  // gives `milliseconds` to the next phoneme, keeping at least `keep`
};

struct Length {
  LengthChange change = LengthChange::kNone;
  double milliseconds = 0;
  double keep = 0;
};

inline constexpr size_t kMaxTests = 5;

struct ContextRule {
  const char* name;  // the context, for the tests and the documentation
  PhoneClass phone;
  std::array<Test, kMaxTests> tests;
  const PhoneMapping* mapping;  // nullptr: chooses none; kOwnMapping: the table's own
  Length length;
  RuleVoices voices = RuleVoices::kEvery;
};

// Whether the rule applies to a voice of that kind.
bool speaks_for(const ContextRule& rule, RuleVoices voice);

// The mapping a rule gives when it keeps the phone's own against the rules after it.
extern const PhoneMapping kOwnMapping;

// A sentence with each phoneme's phone, as the rules read it.
struct PhonesInContext {
  explicit PhonesInContext(const PhoSentence& sentence);
  const PhoSentence& sentence;
  std::vector<Phone> phones;
};

// Whether the rule holds for the phoneme at index.
bool fires(const ContextRule& rule, const PhonesInContext& context, size_t index);

// The rules in the order they are tried: the first that fires with a mapping chooses the
// phones; every one that fires changes the length, floors and caps first, then lending.
const std::vector<ContextRule>& context_rules();

}  // namespace sayrel::player

#endif
