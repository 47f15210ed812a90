// Not built yet: declared with its interface so that the pipeline links; it
// does nothing until the stage lands.
#include "tokenizer.h"

const FunctionWord function_words[] = {{""}};

void tokenize_sentence(Config*, TextBuffer*, WordList* words) { words->count = 0; }
void insert_phrase_breaks(WordList*) {}
bool is_function_word(const char*, const Config*) { return false; }
bool has_letter_or_digit(const char*) { return false; }
