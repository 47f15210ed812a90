#include <cstring>

#include "regex/program.h"

namespace tarvox {

namespace {

// A set is 256 bits in four words: "a", byte 97, is bit 33 of word 1.
void add_byte(uint64_t* set, unsigned char byte) { set[byte >> 6] |= uint64_t{1} << (byte & 63); }

void remove_byte(uint64_t* set, unsigned char byte) {
  set[byte >> 6] &= ~(uint64_t{1} << (byte & 63));
}

// The bytes the one-character node takes, as the matcher tests them: those a
// set's text lists (or, for "[^...]", does not), and never the NUL that ends
// the subject.
void fill_set(const unsigned char* node, uint64_t* set) {
  if (node[0] != OP_IN_SET)
    for (int byte = 1; byte < 256; ++byte) add_byte(set, static_cast<unsigned char>(byte));
  if (node[0] == OP_ANY) return;
  for (const char* c = node_text(node); *c != '\0'; ++c) {
    unsigned char byte = static_cast<unsigned char>(*c);
    if (node[0] == OP_IN_SET)
      add_byte(set, byte);
    else
      remove_byte(set, byte);
  }
}

// Follows every way from `node` to the program's end, adding each finished chain to
// `chains`; false as soon as a node is not a plain test or there are too many ways.
bool spell_out(const unsigned char* node, RegexByteChain chain, RegexByteChains* chains) {
  for (; node != nullptr; node = node_next(node)) {
    unsigned char op = node[0];
    if (op == OP_END) {
      if (chains->count == RegexByteChains::kMost) return false;
      chains->chains[chains->count++] = chain;
      return true;
    }
    if (op == OP_EMPTY || (op > OP_OPEN && op <= OP_OPEN + 9) ||
        (op > OP_CLOSE && op <= OP_CLOSE + 9))
      continue;
    if (op == OP_LITERAL) {
      for (const char* c = node_text(node); *c != '\0'; ++c) {
        if (chain.width == RegexByteChain::kLongest) return false;
        add_byte(chain.sets[chain.width++], static_cast<unsigned char>(*c));
      }
      continue;
    }
    if (op == OP_ANY || op == OP_IN_SET || op == OP_NOT_IN_SET) {
      if (chain.width == RegexByteChain::kLongest) return false;
      fill_set(node, chain.sets[chain.width++]);
      continue;
    }
    if (op != OP_BRANCH) return false;
    // A lone branch is just its operand; a run of branches, one way each.
    const unsigned char* next = node_next(node);
    if (next == nullptr || next[0] != OP_BRANCH) return spell_out(node_operand(node), chain, chains);
    for (const unsigned char* branch = node; branch != nullptr && branch[0] == OP_BRANCH;
         branch = node_next(branch))
      if (!spell_out(node_operand(branch), chain, chains)) return false;
    return true;
  }
  return false;
}

}  // namespace

bool regex_byte_chains(const Regex* program, RegexByteChains* chains) {
  if (program == nullptr || regex_program(program)[0] != kRegexMagic) return false;
  const unsigned char* branch = regex_program(program) + 1;
  const unsigned char* after = node_next(branch);
  if (after == nullptr || after[0] != OP_END) return false;
  const unsigned char* first = node_operand(branch);
  if (first == nullptr || first[0] != OP_LINE_START) return false;
  *chains = RegexByteChains{};
  RegexByteChain start{};
  start.at_start = true;
  return spell_out(node_next(first), start, chains);
}

bool regex_byte_chain(const Regex* program, RegexByteChain* chain) {
  if (program == nullptr || regex_program(program)[0] != kRegexMagic) return false;
  const unsigned char* branch = regex_program(program) + 1;
  const unsigned char* after = node_next(branch);
  // Another branch after the first means alternatives, which one chain cannot express.
  if (after == nullptr || after[0] != OP_END) return false;
  *chain = RegexByteChain{};
  const unsigned char* node = node_operand(branch);
  if (node != nullptr && node[0] == OP_LINE_START) {
    chain->at_start = true;
    node = node_next(node);
  }
  for (; node != nullptr && node[0] != OP_END; node = node_next(node)) {
    switch (node[0]) {
      case OP_LITERAL:
        // Each character of a literal takes a position of its own, so "abc" adds three sets.
        for (const char* c = node_text(node); *c != '\0'; ++c) {
          if (chain->width == RegexByteChain::kLongest) return false;
          add_byte(chain->sets[chain->width++], static_cast<unsigned char>(*c));
        }
        break;
      case OP_ANY:
      case OP_IN_SET:
      case OP_NOT_IN_SET:
        if (chain->width == RegexByteChain::kLongest) return false;
        fill_set(node, chain->sets[chain->width++]);
        break;
      case OP_EMPTY:
        break;
      case OP_LINE_END: {
        // An end anchor is accepted only as the last node, since nothing in the chain can follow
        // it.
        const unsigned char* last = node_next(node);
        if (last == nullptr || last[0] != OP_END) return false;
        chain->at_end = true;
        break;
      }
      default:
        return false;
    }
  }
  // Without an anchor the match could begin anywhere, and the positions would not be fixed.
  return node != nullptr && (chain->at_start || chain->at_end);
}

}  // namespace tarvox
