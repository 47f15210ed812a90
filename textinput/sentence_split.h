// A message's text cut into its sentences, so that the first is heard while the others are
// still to be converted: each ends at ".", "!" or "?" before a blank, which the engine takes
// as the sentence's end and is left out, so the sentences sound as the whole text would.
#ifndef SAYREL_TEXTINPUT_SENTENCE_SPLIT_H
#define SAYREL_TEXTINPUT_SENTENCE_SPLIT_H

#include <string_view>
#include <vector>

namespace sayrel::textinput {

// Views into text, which must outlive them.
std::vector<std::string_view> sentences_of(std::string_view text);

}  // namespace sayrel::textinput

#endif
