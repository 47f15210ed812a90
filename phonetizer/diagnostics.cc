#include "phonetizer/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace tarvox {

namespace {

// Per thread: engines on different threads count their own.
thread_local uint64_t written = 0;

}  // namespace

void diagnose(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  ++written;
}

uint64_t diagnostics_written() { return written; }

}  // namespace tarvox
