// Gives every word of the sentence its pronunciation: dictionary, else rules.
#pragma once

#include "config.h"

void pronounce_words(Config* config, WordList* words);
const char* dictionary_pronunciation(const char* word, const Config* config);
const char* rules_pronunciation(const char* word);
