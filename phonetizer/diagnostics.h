// The engine's diagnostics from pronouncing a word, written to standard error. They are
// counted, so that what keeps a word's pronunciation for later (the pronunciation cache)
// keeps only those that were made silently, and a repeated word says again what it said.
#pragma once

#include <cstdint>

namespace tarvox {

void diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));

// How many diagnostics this thread has written.
uint64_t diagnostics_written();

}  // namespace tarvox
