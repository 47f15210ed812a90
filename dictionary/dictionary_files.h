// Writing the engine's three dictionary files: base + ".idx" (8-byte records
// of little-endian key and pronunciation offsets), ".key" and ".dct" (the
// NUL-terminated headwords and pronunciations).
#pragma once

#include <string>
#include <vector>

#include "phonetizer/config.h"

namespace sayrel::dictionary {

struct DictionaryEntry {
  std::string headword;
  std::string pronunciation;
};

// Writes the entries sorted by headword in byte order, the ".key" file ending with the
// seal that says so (phonetizer/dictionary.h); of equal headwords the
// first given is kept. Every pronunciation token must be a name of
// broad_cats or "*". Each file is written beside and renamed into place only
// when all three are complete; on any failure ConversionError is thrown and
// no file is left behind.
void write_dictionary(const std::string& base, std::vector<DictionaryEntry> entries,
                      const tarvox::Config* config);

}  // namespace sayrel::dictionary
