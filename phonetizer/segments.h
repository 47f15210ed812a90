// Builds the sentence's segment list from its phoneme string: one segment per
// phoneme and per major pause, stretch numbers between marks, pitch accents on
// the phoneme after an accent mark and each boundary's tone on the last vowel
// before it.
#pragma once

#include "config.h"

void build_segments(const Config* config, const PhoneString* phones, Spl* spl);
// Attaches a boundary tone to segment index; a negative index (no vowel yet)
// attaches nothing.
void spl_cat(int32_t index, const char* tone, float strength, Spl* spl);
