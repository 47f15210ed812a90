// Layout of a compiled program, shared by the compiler, the matcher and the
// tests that look inside programs. Not for the engine's users.
//
// A Regex is one allocation: the header below, then the program bytes, which
// begin with the magic byte. A node is three bytes (opcode, then the offset
// to the next node, high byte first; 0 for none, counted backwards for
// OP_BACK) followed by its operand: a NUL-terminated string for literals and
// sets, the node chain to repeat or try for OP_STAR, OP_PLUS and OP_BRANCH.
#pragma once

#include <cstddef>
#include <cstdint>

#include "regex/regex.h"

namespace tarvox {

constexpr unsigned char kRegexMagic = 156;
// Every program, magic byte included, is shorter than this.
constexpr long kRegexSizeLimit = 32767;
constexpr int kNodeHeader = 3;

enum RegexOpcode : unsigned char {
  OP_END = 0,
  OP_LINE_START = 1,
  OP_LINE_END = 2,
  OP_ANY = 3,
  OP_IN_SET = 4,
  OP_NOT_IN_SET = 5,
  OP_BRANCH = 6,
  OP_BACK = 7,
  OP_LITERAL = 8,
  OP_EMPTY = 9,
  OP_STAR = 10,
  OP_PLUS = 11,
  OP_WORD_START = 12,
  OP_WORD_END = 13,
  OP_OPEN = 20,   // + group number 1-9
  OP_CLOSE = 30,  // + group number 1-9
};

struct Regex {
  RegexMatch positions;
  char first_character;  // when not NUL, every match begins with it
  uint8_t anchored;      // every match begins at the start of the subject
  const char* must;      // a literal every match contains, or null
  int32_t must_length;
};

inline unsigned char* regex_program(Regex* regex) {
  return reinterpret_cast<unsigned char*>(regex + 1);
}
inline const unsigned char* regex_program(const Regex* regex) {
  return reinterpret_cast<const unsigned char*>(regex + 1);
}

inline const unsigned char* node_operand(const unsigned char* node) { return node + kNodeHeader; }
inline const char* node_text(const unsigned char* node) {
  return reinterpret_cast<const char*>(node + kNodeHeader);
}
inline const unsigned char* node_next(const unsigned char* node) {
  int offset = (node[1] << 8) | node[2];
  if (offset == 0) return nullptr;
  return node[0] == OP_BACK ? node - offset : node + offset;
}

// Where program blocks come from; a seam that lets tests make the allocation
// fail. The allocator must hand out memory that std::free releases. Like the
// report hook it is the process's, swapped atomically.
using RegexAllocator = void* (*)(size_t size);
RegexAllocator regex_set_allocator(RegexAllocator allocator);

}  // namespace tarvox
