// Checked allocation for the engine's buffers. Running out of memory throws
// std::bad_alloc: no stage may ever write through a missing buffer.
#pragma once

#include <cstddef>

namespace tarvox {

void* checked_calloc(size_t count, size_t size);
void* checked_realloc(void* block, size_t count, size_t size);
char* checked_strdup(const char* text);

}  // namespace tarvox
