// How a program of ours ends when memory runs out: one clear line on
// standard error and exit status 2, instead of an abort by an uncaught
// std::bad_alloc.
#pragma once

#include <new>
#include <string>

namespace platform {

constexpr int kExitOutOfMemory = 2;

// The reason the player library gives when memory ran out while it played, so that the
// programs end as they do when it runs out on their own threads.
constexpr char kOutOfMemory[] = "out of memory";
inline void throw_if_out_of_memory(const std::string& reason) {
  if (reason == kOutOfMemory) throw std::bad_alloc();
}

// Writes "PROGRAM: out of memory" to standard error without allocating and
// returns the exit status for it.
int report_out_of_memory(const char* program);

}  // namespace platform
