// Joins the sentence's pronunciations into one phoneme string: words separated
// by "|", punctuation and inserted breaks turned into "#" and "##" marks, and
// one boundary entry (tone, strength, pause) per mark, in text order.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

void build_phone_string(const Config* config, const WordList* words, PhoneString* phones);
// Grows the entries when index is beyond them, so every boundary gets its entry.
void set_boundary_entry(int32_t index, const char* tone, float strength, int32_t pause,
                        PhoneString* phones);

}  // namespace tarvox
