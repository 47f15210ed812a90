#include "platform/out_of_memory.h"

#include <cstdio>

namespace platform {

int report_out_of_memory(const char* program) {
  // Standard error is unbuffered: writing to it allocates nothing.
  std::fputs(program, stderr);
  std::fputs(": out of memory\n", stderr);
  return kExitOutOfMemory;
}

}  // namespace platform
