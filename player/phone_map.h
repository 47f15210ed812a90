// How each MBROLA English phoneme name is spoken with the phones of the diphone voice: one
// phone, or two sharing the phoneme's duration. Kept apart so it can be tuned by ear.
#ifndef SAYREL_PLAYER_PHONE_MAP_H
#define SAYREL_PLAYER_PHONE_MAP_H

#include <cstdint>
#include <string_view>

namespace sayrel::player {

struct PhoneMapping {
  const char* mbrola;
  const char* first;
  const char* second;  // nullptr for a single phone
  double first_share;  // part of the duration that goes to the first phone
};

// The voice's silence.
inline constexpr const char* kPausePhone = "pau";

// The engine's phonemes, named after the American phone nearest to each (kAA is the
// engine's "A:", kAX its schwa); kUnknown stands for a name the engine does not write.
enum class Phone : std::uint8_t {
  kPause, kAX, kOW, kER, kAA, kDH, kIH, kIA, kNG, kAO, kOY, kOH, kSH, kTH, kUH, kUA, kAH, kZH,
  kAY, kAW, kB, kD, kJH, kEH, kEA, kEY, kF, kG, kHH, kIY, kY, kK, kL, kM, kN, kP, kR, kS, kT,
  kCH, kUW, kV, kW, kZ, kAE, kUnknown
};

// The phone of an MBROLA name; Phone::kUnknown for a name not in the table.
Phone phone_of(std::string_view mbrola_name);

// The mapping of a phone, nullptr for Phone::kUnknown.
const PhoneMapping* phone_mapping(Phone phone);

// The mapping for an MBROLA name, or nullptr when the name is not known.
const PhoneMapping* find_phone_mapping(std::string_view mbrola_name);

}  // namespace sayrel::player

#endif
