// Cuts English text from the input stream into sentences in the TextBuffer.
// Punctuation is set apart by spaces; a sentence ends at '.', '!' or '?'
// followed by white space, at an empty line and at the end of the input; a
// sentence longer than 64 KiB ends at its next blank, told once on standard
// error.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

using SentenceAction = void (*)(Config* config);

// Reads the whole input; for each sentence calls `end_sentence`, then
// reset_sentence. The end of input ends one more, possibly empty, sentence.
void cut_sentences(Config* config, SentenceAction end_sentence);

}  // namespace tarvox
