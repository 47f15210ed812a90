// Writes a sentence's phoneme list as MBROLA ".pho" text, with the engine's
// names translated for the English voice, or as a plain listing with the
// engine's own names. Both skip writing when there is no output stream.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

struct PhoName {
  const char* name;
  const char* pho;
};
// Sorted by engine name in byte order, ended by an entry with an empty name.
extern const PhoName pho_names[];

// 1 + the place of a name among pho_names, packed as packed_name packs it; 0 when it is
// none of them.
int32_t pho_name_number(uint64_t packed);

void write_pho(Config* config, SpnList* spn);
void write_plain(Config* config, SpnList* spn);

}  // namespace tarvox
