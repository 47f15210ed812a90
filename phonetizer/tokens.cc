#include "phonetizer/tokens.h"

#include <cstdlib>
#include <cstring>

#include "phonetizer/allocation.h"

namespace tarvox {

namespace {

size_t count_tokens(const char* text) {
  size_t count = 0;
  for (const char* c = text; *c; ++c)
    if (*c != ' ' && (c == text || c[-1] == ' ')) ++count;
  return count;
}

}  // namespace

// The array, its end mark and the copy share one block, counted before it is
// asked for, so that the two are made and released together in one call.
char** split_tokens(const char* text) {
  size_t count = count_tokens(text);
  size_t length = std::strlen(text);
  size_t pointers = (count + 1) * sizeof(char*);
  char** tokens = static_cast<char**>(checked_realloc(nullptr, pointers + length + 1, 1));
  char* copy = reinterpret_cast<char*>(tokens) + pointers;
  std::memcpy(copy, text, length + 1);
  size_t n = 0;
  for (char* cursor = copy; *cursor;) {
    while (*cursor == ' ') *cursor++ = '\0';
    if (!*cursor) break;
    tokens[n++] = cursor;
    while (*cursor && *cursor != ' ') ++cursor;
  }
  tokens[n] = nullptr;
  return tokens;
}

void free_tokens(char** tokens) { std::free(tokens); }

bool is_vowel_token(const char* token) { return is_vowel_letter(token[0]); }

}  // namespace tarvox
