// Builds the sentence's segment list with accents and boundary tones.
#pragma once

#include "config.h"

void build_segments(const Config* config, const PhoneString* phones, Spl* spl);
