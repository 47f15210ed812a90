// Gives every word of the sentence its pronunciation: dictionary, else rules.
#pragma once

#include "config.h"

void pronounce_words(Config* config, WordList* words);
// A view into the dictionary, or null; null without a dictionary.
const char* dictionary_pronunciation(const char* word, const Config* config);
// The normaliser's phoneme string without its last two characters (the closing
// word-part mark and its blank); valid until the next call.
const char* rules_pronunciation(const char* word);
