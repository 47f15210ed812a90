// Splits a sentence into words, classes them and inserts phrase breaks.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

struct FunctionWord {
  const char* name;
};
extern const FunctionWord function_words[];

void tokenize_sentence(Config* config, TextBuffer* text, WordList* words);
void insert_phrase_breaks(WordList* words);
bool is_function_word(const char* token, const Config* config);
bool has_letter_or_digit(const char* token);

}  // namespace tarvox
