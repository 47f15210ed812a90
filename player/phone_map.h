// How each MBROLA English phoneme name is spoken with the phones of the diphone voice: one
// phone, or two sharing the phoneme's duration. Kept apart so it can be tuned by ear.
#ifndef SAYREL_PLAYER_PHONE_MAP_H
#define SAYREL_PLAYER_PHONE_MAP_H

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

// The mapping for an MBROLA name, or nullptr when the name is not known.
const PhoneMapping* find_phone_mapping(std::string_view mbrola_name);

}  // namespace sayrel::player

#endif
