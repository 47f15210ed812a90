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

void write_pho(Config* config, SpnList* spn);
void write_plain(Config* config, SpnList* spn);

}  // namespace tarvox
