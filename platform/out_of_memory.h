// How a program of ours ends when memory runs out: one clear line on
// standard error and exit status 2, instead of an abort by an uncaught
// std::bad_alloc.
#pragma once

namespace platform {

constexpr int kExitOutOfMemory = 2;

// Writes "PROGRAM: out of memory" to standard error without allocating and
// returns the exit status for it.
int report_out_of_memory(const char* program);

}  // namespace platform
