// Classes of the engine's phonemes, one bit a phone, as the player's choices name them.
#ifndef SAYREL_PLAYER_PHONE_CLASS_H
#define SAYREL_PLAYER_PHONE_CLASS_H

#include <cstdint>

#include "player/phone_map.h"

namespace sayrel::player {

// A set of phones, one bit each.
using PhoneClass = std::uint64_t;

constexpr PhoneClass phone_bit(Phone phone) { return PhoneClass{1} << static_cast<int>(phone); }

template <typename... Phones>
constexpr PhoneClass phones(Phones... each) {
  return (phone_bit(each) | ...);
}

constexpr bool in(PhoneClass phone_class, Phone phone) {
  return (phone_class & phone_bit(phone)) != 0;
}

inline constexpr PhoneClass kAnyPhone = ~PhoneClass{0};

inline constexpr PhoneClass kVowels =
    phones(Phone::kAX, Phone::kOW, Phone::kER, Phone::kAA, Phone::kIH, Phone::kIA, Phone::kAO,
           Phone::kOY, Phone::kOH, Phone::kUH, Phone::kUA, Phone::kAH, Phone::kAY, Phone::kAW,
           Phone::kEH, Phone::kEA, Phone::kEY, Phone::kIY, Phone::kUW, Phone::kAE);
inline constexpr PhoneClass kPause = phone_bit(Phone::kPause);
// Whatever is neither silence nor a vowel, a name the engine does not write included.
inline constexpr PhoneClass kConsonants = ~kVowels & ~kPause;
// Stops, fricatives and affricates, h with them: the consonants the voice gives no clear pitch.
inline constexpr PhoneClass kObstruents =
    phones(Phone::kP, Phone::kT, Phone::kK, Phone::kB, Phone::kD, Phone::kG, Phone::kF,
           Phone::kTH, Phone::kS, Phone::kSH, Phone::kHH, Phone::kCH, Phone::kJH, Phone::kV,
           Phone::kDH, Phone::kZ, Phone::kZH);

}  // namespace sayrel::player

#endif
