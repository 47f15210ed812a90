// Joins the sentence's pronunciations into one phoneme string with boundaries.
#pragma once

#include "config.h"

void build_phone_string(const Config* config, const WordList* words, PhoneString* phones);
void set_boundary_entry(int32_t index, const char* tone, float strength, int32_t pause,
                        PhoneString* phones);
