// Where a phoneme's neighbours show which American phone it stands for: the engine writes
// British names, and some of them cover two American sounds.
#ifndef SAYREL_PLAYER_PHONE_CONTEXT_H
#define SAYREL_PLAYER_PHONE_CONTEXT_H

#include <cstddef>

#include "pho_text.h"
#include "phone_map.h"

// The mapping of the phoneme at index: the table's, or its variant for that context;
// nullptr when the name is not known.
const PhoneMapping* mapping_in_context(const PhoSentence& sentence, size_t index);

#endif
