// The recursive-descent pattern parser behind regex_compile. It runs twice
// over a pattern: once counting the bytes it would emit (no code area), then
// emitting into a block of that size. Node positions are offsets into the
// program, so both passes compute the same ones.
#pragma once

#include "regex/program.h"

namespace tarvox {

struct RegexParser {
  const char* parse;    // next pattern character
  int next_group;       // number the next "(" gets
  unsigned char* code;  // null while counting
  long size;            // emit position, which is the byte count so far
};

// What a parsed part of a pattern is known to do.
enum RegexFlags : int {
  kHasWidth = 1,             // never matches the empty string
  kSimple = 2,               // matches exactly one character
  kStartsWithRepetition = 4  // begins with "*" or "?" piece
};

// Each returns the offset of the node it emitted first, or -1 after reporting.
long parse_alternation(RegexParser* parser, bool group, int* flags);

void emit_byte(RegexParser* parser, unsigned char byte);

}  // namespace tarvox
