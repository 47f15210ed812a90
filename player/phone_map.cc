#include "player/phone_map.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sayrel::player {

namespace {

// The voice speaks American English, so the British names take their nearest American
// phone; phone_context.cc picks another one where the neighbours call for it. The centring
// diphthongs are spoken as vowel plus "r" ("air", "beer", "poor"), and A: and O: get the r
// the engine leaves out (car, door), which takes 40 % of the vowel's time.
constexpr double kVowelShareBeforeR = 0.6;

// In the order of sayrel::player::Phone, which indexes it.
constexpr PhoneMapping kPhoneMap[] = {
    {"_", kPausePhone, nullptr, 1.0},
    {"@", "ax", nullptr, 1.0},
    {"@U", "ow", nullptr, 1.0},
    {"3:", "er", nullptr, 1.0},
    {"A:", "aa", "r", kVowelShareBeforeR},
    {"D", "dh", nullptr, 1.0},
    {"I", "ih", nullptr, 1.0},
    {"I@", "ih", "r", kVowelShareBeforeR},
    {"N", "ng", nullptr, 1.0},
    {"O:", "ao", "r", kVowelShareBeforeR},
    {"OI", "oy", nullptr, 1.0},
    {"Q", "aa", nullptr, 1.0},
    {"S", "sh", nullptr, 1.0},
    {"T", "th", nullptr, 1.0},
    {"U", "uh", nullptr, 1.0},
    {"U@", "uh", "r", kVowelShareBeforeR},
    {"V", "ah", nullptr, 1.0},
    {"Z", "zh", nullptr, 1.0},
    {"aI", "ay", nullptr, 1.0},
    {"aU", "aw", nullptr, 1.0},
    {"b", "b", nullptr, 1.0},
    {"d", "d", nullptr, 1.0},
    {"dZ", "jh", nullptr, 1.0},
    {"e", "eh", nullptr, 1.0},
    {"e@", "eh", "r", kVowelShareBeforeR},
    {"eI", "ey", nullptr, 1.0},
    {"f", "f", nullptr, 1.0},
    {"g", "g", nullptr, 1.0},
    {"h", "hh", nullptr, 1.0},
    {"i:", "iy", nullptr, 1.0},
    {"j", "y", nullptr, 1.0},
    {"k", "k", nullptr, 1.0},
    {"l", "l", nullptr, 1.0},
    {"m", "m", nullptr, 1.0},
    {"n", "n", nullptr, 1.0},
    {"p", "p", nullptr, 1.0},
    {"r", "r", nullptr, 1.0},
    {"s", "s", nullptr, 1.0},
    {"t", "t", nullptr, 1.0},
    {"tS", "ch", nullptr, 1.0},
    {"u:", "uw", nullptr, 1.0},
    {"v", "v", nullptr, 1.0},
    {"w", "w", nullptr, 1.0},
    {"z", "z", nullptr, 1.0},
    {"{", "ae", nullptr, 1.0},
};

static_assert(std::size(kPhoneMap) == static_cast<size_t>(Phone::kUnknown));

}  // namespace

namespace {

// Every name is one or two bytes: looked up as one number, since the planner asks for the
// phone of each phoneme several times and a long sentence has tens of thousands.
constexpr uint16_t name_key(std::string_view name) {
  return static_cast<uint16_t>(static_cast<unsigned char>(name[0]) << 8 |
                               (name.size() > 1 ? static_cast<unsigned char>(name[1]) : 0));
}

constexpr std::array<uint16_t, std::size(kPhoneMap)> make_name_keys() {
  std::array<uint16_t, std::size(kPhoneMap)> keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = name_key(kPhoneMap[i].mbrola);
  return keys;
}

constexpr bool names_are_short() {
  for (const PhoneMapping& mapping : kPhoneMap) {
    std::string_view name = mapping.mbrola;
    if (name.empty() || name.size() > 2) return false;
  }
  return true;
}
static_assert(names_are_short());

constexpr std::array<uint16_t, std::size(kPhoneMap)> kNameKeys = make_name_keys();

}  // namespace

Phone phone_of(std::string_view mbrola_name) {
  if (mbrola_name.empty() || mbrola_name.size() > 2) return Phone::kUnknown;
  uint16_t key = name_key(mbrola_name);
  for (size_t i = 0; i < kNameKeys.size(); ++i) {
    if (kNameKeys[i] == key) return static_cast<Phone>(i);
  }
  return Phone::kUnknown;
}

const PhoneMapping* phone_mapping(Phone phone) {
  return phone == Phone::kUnknown ? nullptr : &kPhoneMap[static_cast<size_t>(phone)];
}

const PhoneMapping* find_phone_mapping(std::string_view mbrola_name) {
  return phone_mapping(phone_of(mbrola_name));
}

}  // namespace sayrel::player
