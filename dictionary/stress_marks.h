// Primary-stress marks for a syllabified dictionary pronunciation.
#pragma once

#include <string>
#include <vector>

#include "dictionary/phoneme_mapping.h"

namespace sayrel::dictionary {

// The syllabified text of the phones (their names with "." between
// syllables) with "*" as its own token at the start of every syllable that
// holds a vowel of primary stress. Throws ConversionError when the text does
// not hold exactly the phones in order.
std::string mark_primary_stress(const std::vector<Phone>& phones, const std::string& syllabified);

}  // namespace sayrel::dictionary
