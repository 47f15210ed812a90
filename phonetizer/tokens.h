// Cutting phoneme strings into their space-separated tokens.
#pragma once

namespace tarvox {

// A private copy of the text cut at spaces; the array ends with a null entry.
// Runs of spaces separate like one; no token is empty.
char** split_tokens(const char* text);
// Releases the copy and the array together.
void free_tokens(char** tokens);

bool is_vowel_token(const char* token);

}  // namespace tarvox
