// Cutting phoneme strings into their space-separated tokens.
#pragma once

#include <string_view>

namespace tarvox {

// A private copy of the text cut at spaces; the array ends with a null entry.
// Runs of spaces separate like one; no token is empty.
char** split_tokens(const char* text);
// Releases the copy and the array together.
void free_tokens(char** tokens);

// The next token of the text at `*cursor`, found in place, as split_tokens cuts
// them; moves the cursor past it. False when no token is left.
inline bool next_token(const char** cursor, std::string_view* token) {
  const char* at = *cursor;
  while (*at == ' ') ++at;
  if (*at == '\0') return false;
  const char* end = at;
  while (*end != '\0' && *end != ' ') ++end;
  *token = std::string_view(at, end - at);
  *cursor = end;
  return true;
}

bool is_vowel_token(const char* token);
inline bool is_vowel_letter(char first) {
  return first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
}

}  // namespace tarvox
