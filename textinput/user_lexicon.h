// The user's lexicon: a text file of words and their pronunciations, read at
// start-up and looked up before the dictionary. One entry a line: the word,
// white space, its pronunciation in CMU ARPAbet with stress digits
// ("Dengler  D EH1 NG L ER0"); "#" starts a comment. A word in lower case
// serves every spelling of it; one with capitals only that spelling.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "phonetizer/lexicon.h"

namespace sayrel::textinput {

// "$XDG_CONFIG_HOME/sayrel/lexicon.txt", else "$HOME/.config/sayrel/lexicon.txt";
// "" when neither variable is set.
std::string default_lexicon_path();

enum class LexiconRead { kRead, kMissing, kUnreadable };

// Adds the file's entries to `lexicon`, a later entry for a word replacing an
// earlier one. Each malformed line is skipped and described in `problems`
// ("FILE:LINE: what is wrong"), as is a file that exists but cannot be read.
LexiconRead read_user_lexicon(const std::string& path, tarvox::Lexicon* lexicon,
                              std::vector<std::string>* problems);

// The lexicon a program reads at start-up: `path`, or the default one when
// `path` is empty, whose absence is no error. Problems go to `messages`, each
// line begun with "PROGRAM: ". False when the file named by `path` is missing
// or cannot be read.
bool read_lexicon_at_start_up(const std::string& path, const char* program,
                              tarvox::Lexicon* lexicon, std::ostream& messages);

}  // namespace sayrel::textinput
