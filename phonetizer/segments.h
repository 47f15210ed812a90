// Builds the sentence's segment list from its phoneme string: one segment per
// phoneme and per major pause, stretch numbers between marks, pitch accents on
// the phoneme after an accent mark and each boundary's tone on the last vowel
// before it.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

void build_segments(const Config* config, const PhoneString* phones, Spl* spl);

}  // namespace tarvox
