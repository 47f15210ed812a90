// Writes a sentence's phonemes as MBROLA ".pho" text or as the plain listing.
#pragma once

#include "config.h"

struct PhoName {
  const char* name;
  const char* pho;
};
extern const PhoName pho_names[];

void write_pho(Config* config, SpnList* spn);
void write_plain(Config* config, SpnList* spn);
