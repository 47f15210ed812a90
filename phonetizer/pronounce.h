// Gives every word of the sentence its pronunciation: dictionary, else rules.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

void pronounce_words(Config* config, WordList* words);

}  // namespace tarvox
