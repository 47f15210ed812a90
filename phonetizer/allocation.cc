/*
 * Wraps the C allocation calls so that callers never get null: a failed request or an overflowing
 * size prints a message and exits with status 2.
 */
#include "phonetizer/allocation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarvox {

namespace {

[[noreturn]] void out_of_memory(size_t bytes) {
  std::fprintf(stderr, "Tarvox: out of memory (%zu bytes wanted)\n", bytes);
  std::exit(2);
}

// Dividing first detects a product that would wrap round to a small size.
size_t total_size(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) out_of_memory(SIZE_MAX);
  return count * size;
}

}  // namespace

void* checked_calloc(size_t count, size_t size) {
  void* block = std::calloc(count ? count : 1, size ? size : 1);
  if (!block) out_of_memory(total_size(count, size));
  return block;
}

void* checked_realloc(void* block, size_t count, size_t size) {
  size_t bytes = total_size(count, size);
  // A size of zero becomes one byte, since realloc to zero may free the block and return null.
  // Bytes gained by growing are not cleared.
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) out_of_memory(bytes);
  return grown;
}

char* checked_strdup(const char* text) {
  size_t bytes = std::strlen(text) + 1;
  char* copy = static_cast<char*>(checked_realloc(nullptr, bytes, 1));
  std::memcpy(copy, text, bytes);
  return copy;
}

}  // namespace tarvox
