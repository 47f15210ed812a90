#include <atomic>
#include <cstdlib>
#include <cstring>

#include "regex/parser.h"

namespace tarvox {

namespace {

std::atomic<RegexAllocator> allocate{&std::malloc};

// Runs the parser over the whole pattern; -1 after a reported error.
long parse_pattern(const char* pattern, unsigned char* code, int* flags) {
  RegexParser parser{pattern, 1, code, 0};
  emit_byte(&parser, kRegexMagic);
  if (parse_alternation(&parser, false, flags) < 0) return -1;
  return parser.size;
}

// The cheap pre-tests of the matcher, taken from a program of one top-level
// branch; a program of several gets none.
void fill_pretests(Regex* regex, int flags) {
  const unsigned char* branch = regex_program(regex) + 1;
  const unsigned char* after = node_next(branch);
  if (after == nullptr || after[0] != OP_END) return;
  const unsigned char* chain = node_operand(branch);
  if (chain[0] == OP_LITERAL) {
    regex->first_character = node_text(chain)[0];
  } else if (chain[0] == OP_LINE_START) {
    regex->anchored = 1;
  }
  // A leading repetition makes the first character useless as a pre-test, so
  // the longest literal that every match must contain is looked for instead.
  if (!(flags & kStartsWithRepetition)) return;
  for (const unsigned char* node = chain; node; node = node_next(node)) {
    if (node[0] != OP_LITERAL) continue;
    size_t length = std::strlen(node_text(node));
    if (length >= static_cast<size_t>(regex->must_length)) {
      regex->must = node_text(node);
      regex->must_length = static_cast<int32_t>(length);
    }
  }
}

}  // namespace

RegexAllocator regex_set_allocator(RegexAllocator allocator) {
  return allocate.exchange(allocator);
}

Regex* regex_compile(const char* pattern) {
  if (pattern == nullptr) {
    regex_report("NULL argument");
    return nullptr;
  }
  int flags = 0;
  long size = parse_pattern(pattern, nullptr, &flags);
  if (size < 0) return nullptr;
  if (size >= kRegexSizeLimit) {
    regex_report("regexp too big");
    return nullptr;
  }
  auto* regex = static_cast<Regex*>(allocate.load()(sizeof(Regex) + size));
  if (regex == nullptr) {
    regex_report("out of space");
    return nullptr;
  }
  *regex = Regex{};
  if (parse_pattern(pattern, regex_program(regex), &flags) != size) {
    std::free(regex);
    return nullptr;
  }
  fill_pretests(regex, flags);
  return regex;
}

void regex_free(Regex* program) { std::free(program); }

}  // namespace tarvox
