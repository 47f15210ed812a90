// ARPAbet phones of the source dictionary into the engine's internal phoneme
// names, with British vowels where the spelling tells them apart, and the
// British vowels OH, EA, IA and UA that the British rules and the override
// list write (british_rules.h).
#pragma once

#include <string>
#include <vector>

#include "dictionary/conversion_error.h"

namespace sayrel::dictionary {

struct Phone {
  std::string name;  // internal phoneme name
  bool primary;      // a vowel with primary stress
};

// Throws ConversionError for a phone that is not ARPAbet.
std::vector<Phone> map_phones(const std::string& headword, const std::vector<std::string>& phones);

// The phones' names separated by single spaces.
std::string phone_text(const std::vector<Phone>& phones);

}  // namespace sayrel::dictionary
