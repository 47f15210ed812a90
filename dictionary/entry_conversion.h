// One source entry into the pronunciation text the dictionary holds: internal
// phoneme names, syllable marks from the engine's own syllabification and a
// primary-stress mark in front of each stressed syllable.
#pragma once

#include <string>

#include "dictionary/cmudict_line.h"
#include "phonetizer/config.h"

namespace sayrel::dictionary {

// Throws ConversionError for phones the engine has no name for.
std::string convert_entry(const SourceEntry& entry, const tarvox::Config* config);

}  // namespace sayrel::dictionary
