// The converter's data files in dictionary/: the BATH stems, the British
// override list and the homograph list. Each holds one entry a line; "#"
// starts a comment and blank lines are skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dictionary/bath_stems.h"

namespace sayrel::dictionary {

// Headword → its British phones (ARPAbet with stress, and OH, EA, IA, UA),
// which replace the source's.
using Overrides = std::map<std::string, std::vector<std::string>>;

// Headword → the source variant to keep (2 for "read(2)").
using Homographs = std::map<std::string, int>;

// Each throws ConversionError, naming the file and line, when the file
// cannot be read or a line is not as its file wants.
BathStems read_bath_stems(const std::string& path);  // a lower-case word a line
Overrides read_overrides(const std::string& path);   // a headword and its phones, all known
Homographs read_homographs(const std::string& path); // a headword and a variant of 2 or more

}  // namespace sayrel::dictionary
