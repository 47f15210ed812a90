#include "phonetizer/tokens.h"

#include <cstdlib>
#include <cstring>

#include "phonetizer/allocation.h"
#include "phonetizer/buffers.h"

namespace tarvox {

namespace {
// Doubling, not adding a fixed step, keeps a sentence of millions of tokens
// linear: each step would copy the whole array again.
constexpr int32_t kFirstCapacity = 200;
}

// The copy lives in the slot in front of the first token, so that the array and
// the copy are released together.
char** split_tokens(const char* text) {
  char* copy = checked_strdup(text);
  int32_t capacity = kFirstCapacity;
  char** slots = static_cast<char**>(checked_calloc(capacity + 1, sizeof(char*)));
  slots[0] = copy;
  int32_t count = 0;
  for (char* cursor = copy; *cursor;) {
    while (*cursor == ' ') *cursor++ = '\0';
    if (!*cursor) break;
    if (count + 1 >= capacity) {
      capacity = grown_capacity(capacity, count + 2);
      slots = static_cast<char**>(checked_realloc(slots, capacity + 1, sizeof(char*)));
    }
    slots[1 + count++] = cursor;
    while (*cursor && *cursor != ' ') ++cursor;
  }
  slots[1 + count] = nullptr;
  return slots + 1;
}

void free_tokens(char** tokens) {
  if (!tokens) return;
  char** slots = tokens - 1;
  std::free(slots[0]);
  std::free(slots);
}

bool is_vowel_token(const char* token) {
  return token[0] != '\0' && std::strchr("aeiou", token[0]) != nullptr;
}

}  // namespace tarvox
