// The ICU transliteration rules that turn Unicode text into the engine's 7-bit
// text. ICU's own Latin-ASCII transliterator does the letters (café, ß, æ, ł,
// ligatures) and most punctuation; our rules in front of it give the words the
// engine reads well for currency and other symbols, and the few punctuation
// forms where Latin-ASCII writes what the engine would read aloud or spell.
#pragma once

#include <string>

namespace sayrel::textinput {

// The rules in ICU's transliteration rule syntax, as UTF-8.
std::string engine_text_rules();

}  // namespace sayrel::textinput
