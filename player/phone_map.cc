#include "player/phone_map.h"

namespace sayrel::player {

namespace {

// The voice speaks American English, so the British names take their nearest American
// phone; phone_context.cc picks another one where the neighbours call for it. Word error
// rates on bench/intelligibility's tuning set, 16.0 % with every choice. The centring
// diphthongs are spoken as vowel plus "r" ("air", "beer", "poor"): 16.2 % without it, and
// 14.5 % against 13.3 % on the check set. A: and O: get the r the engine leaves out (car,
// door). The r takes 40 % of the vowel's time: 20 % gave 16.5 %, 50 % no difference.
constexpr double kVowelShareBeforeR = 0.6;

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

}  // namespace

const PhoneMapping* find_phone_mapping(std::string_view mbrola_name) {
  for (const PhoneMapping& mapping : kPhoneMap) {
    if (mbrola_name == mapping.mbrola) return &mapping;
  }
  return nullptr;
}

}  // namespace sayrel::player
