#include "phonetizer/allocation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tarvox {

namespace {

// The engine lives in the programs' processes and in libraries: it throws rather than end
// its host, and each program or library boundary turns that into its own message or result.
[[noreturn]] void out_of_memory() { throw std::bad_alloc(); }

size_t total_size(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) out_of_memory();
  return count * size;
}

}  // namespace

void* checked_calloc(size_t count, size_t size) {
  void* block = std::calloc(count ? count : 1, size ? size : 1);
  if (!block) out_of_memory();
  return block;
}

void* checked_realloc(void* block, size_t count, size_t size) {
  size_t bytes = total_size(count, size);
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) out_of_memory();
  return grown;
}

char* checked_strdup(const char* text) {
  size_t bytes = std::strlen(text) + 1;
  char* copy = static_cast<char*>(checked_realloc(nullptr, bytes, 1));
  std::memcpy(copy, text, bytes);
  return copy;
}

}  // namespace tarvox
