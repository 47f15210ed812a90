/*
 * Turns pattern text into program nodes by recursive descent through alternation, branch, piece
 * and atom, with a parenthesised atom going back to alternation. Each level emits nodes at the
 * parser's current size and returns the offset of its first one, and the level above links that
 * chain's tail to what follows. Flags travel upward to tell a repetition whether its operand can
 * be empty or is a single character. Without a code area nodes are counted but neither written nor
 * linked, so both passes must advance the size by the same steps.
 */
#include "regex/parser.h"
#include "regex/parser_testing.h"

#include <cstring>

namespace tarvox {

namespace {

constexpr long kFailed = -1;

long fail(const char* message) {
  regex_report(message);
  return kFailed;
}

bool counting(const RegexParser* parser) { return parser->code == nullptr; }

bool is_repetition(char c) { return c == '*' || c == '+' || c == '?'; }

long emit_node(RegexParser* parser, unsigned char opcode) {
  long node = parser->size;
  if (!counting(parser)) {
    parser->code[node] = opcode;
    // A zero offset marks the end of a chain, which is where link_tail will later write.
    parser->code[node + 1] = 0;
    parser->code[node + 2] = 0;
  }
  parser->size += kNodeHeader;
  return node;
}

// Puts a node in front of the operand already emitted at `operand`.
void insert_node(RegexParser* parser, unsigned char opcode, long operand) {
  if (!counting(parser)) {
    unsigned char* at = parser->code + operand;
    // Offsets are relative, so links inside the moved bytes stay right. A link from outside to the
    // operand would now reach the new node, which is why parse_branch links a piece only after
    // parse_piece has returned.
    std::memmove(at + kNodeHeader, at, parser->size - operand);
    at[0] = opcode;
    at[1] = 0;
    at[2] = 0;
  }
  parser->size += kNodeHeader;
}

// Points the last node of the chain starting at `chain` to `target`.
void link_tail(RegexParser* parser, long chain, long target) {
  if (counting(parser)) return;
  unsigned char* last = parser->code + chain;
  while (const unsigned char* next = node_next(last)) last = parser->code + (next - parser->code);
  // Offsets are stored without a sign, so OP_BACK keeps the distance backwards and node_next
  // subtracts it. For the empty pattern the branch at 1 gets 6 to reach the end node at 7.
  long offset = last[0] == OP_BACK ? (last - parser->code) - target : target - (last - parser->code);
  last[1] = static_cast<unsigned char>(offset >> 8);
  last[2] = static_cast<unsigned char>(offset & 0xFF);
}

// link_tail on the operand of a branch node; other nodes are left alone.
void link_operand_tail(RegexParser* parser, long node, long target) {
  if (counting(parser) || parser->code[node] != OP_BRANCH) return;
  link_tail(parser, node + kNodeHeader, target);
}

long parse_set(RegexParser* parser, int* flags) {
  long node;
  if (*parser->parse == '^') {
    node = emit_node(parser, OP_NOT_IN_SET);
    ++parser->parse;
  } else {
    node = emit_node(parser, OP_IN_SET);
  }
  // A "]" or "-" in first place is a member, so "[]a]" holds "]" and "a" instead of closing at
  // once.
  if (*parser->parse == ']' || *parser->parse == '-') emit_byte(parser, *parser->parse++);
  while (*parser->parse != '\0' && *parser->parse != ']') {
    if (*parser->parse != '-') {
      emit_byte(parser, *parser->parse++);
      continue;
    }
    // A "-" just before the closing bracket stands for itself; otherwise it makes a range with its
    // neighbours.
    ++parser->parse;
    if (*parser->parse == ']' || *parser->parse == '\0') {
      emit_byte(parser, '-');
      continue;
    }
    // The range's first character was emitted as a member already.
    int low = static_cast<unsigned char>(parser->parse[-2]);
    int high = static_cast<unsigned char>(parser->parse[0]);
    if (low > high) return fail("invalid [] range");
    // The counter is an int because an unsigned char could never pass a high end of 255. "[a-d]"
    // adds b, c and d after the a, and "[a-a]" adds nothing.
    for (int c = low + 1; c <= high; ++c) emit_byte(parser, static_cast<unsigned char>(c));
    ++parser->parse;
  }
  emit_byte(parser, '\0');
  if (*parser->parse != ']') return fail("unmatched []");
  ++parser->parse;
  *flags |= kHasWidth | kSimple;
  return node;
}

// A run of characters matched exactly. `backup` is where the current
// character's text begins: the character itself or the backslash before it.
long parse_literal_run(RegexParser* parser, const char* backup, int* flags) {
  long node = emit_node(parser, OP_LITERAL);
  int held = 0;
  for (;;) {
    char c = *parser->parse;
    const char* after = parser->parse + 1;
    // The character after c decides whether c ends the run, since a repetition sign there would
    // bind to c alone.
    switch (*after) {
      case '\0': case '\n': case '$': case '(': case ')': case '.': case '[': case '^': case '|':
        emit_byte(parser, c);
        ++held;
        parser->parse = after;
        break;
      case '*': case '+': case '?':
        // The operator takes c alone, so c starts the next atom.
        if (held > 0) {
          // Going back to the start of c's text keeps its backslash: "a\.*" yields the literal
          // "a", and the next atom is read from the backslash as an escaped dot under the star.
          parser->parse = backup;
        } else {
          emit_byte(parser, c);
          ++held;
          parser->parse = after;
        }
        break;
      case '\\':
        emit_byte(parser, c);
        ++held;
        // A word boundary or a lone trailing backslash is no literal character, so the run stops
        // before the backslash and parse_atom deals with it.
        if (after[1] == '\0' || after[1] == '<' || after[1] == '>') {
          parser->parse = after;
          break;
        }
        backup = after;
        parser->parse = after + 1;
        continue;
      default:
        emit_byte(parser, c);
        ++held;
        backup = after;
        parser->parse = after;
        continue;
    }
    break;
  }
  emit_byte(parser, '\0');
  *flags |= kHasWidth;
  if (held == 1) *flags |= kSimple;
  return node;
}

long parse_piece(RegexParser* parser, int* flags) {
  int atom_flags = 0;
  long atom = parse_atom(parser, &atom_flags);
  if (atom == kFailed) return kFailed;
  char op = *parser->parse;
  if (!is_repetition(op)) {
    *flags = atom_flags;
    return atom;
  }
  // A loop over an operand that can match nothing could go round without moving the input and
  // never end. "?" makes no loop, so "(a?)?" is accepted.
  if (!(atom_flags & kHasWidth) && op != '?') return fail("*+ operand could be empty");
  *flags = op == '+' ? kHasWidth : kStartsWithRepetition;
  bool simple = atom_flags & kSimple;
  if (op == '*' && simple) {
    insert_node(parser, OP_STAR, atom);
  } else if (op == '*') {
    // x* as a branch that loops back to itself, or takes the empty string.
    insert_node(parser, OP_BRANCH, atom);
    // The order matters: the operand's tail is first tied to the OP_BACK node, which thereby
    // becomes the tail that the next call points back to the loop's branch.
    link_operand_tail(parser, atom, emit_node(parser, OP_BACK));
    link_operand_tail(parser, atom, atom);
    link_tail(parser, atom, emit_node(parser, OP_BRANCH));
    // This node serves twice: it is the operand of the second branch, lying right behind it, and
    // the next node of that branch, from which the following piece is linked.
    link_tail(parser, atom, emit_node(parser, OP_EMPTY));
  } else if (op == '+' && simple) {
    insert_node(parser, OP_PLUS, atom);
  } else if (op == '+') {
    // x+ as x, then a choice between looping back to x and going on.
    long loop = emit_node(parser, OP_BRANCH);
    link_tail(parser, atom, loop);
    // OP_BACK lies right behind the loop branch and so is its operand; taking that alternative
    // returns to the start of x.
    link_tail(parser, emit_node(parser, OP_BACK), atom);
    link_tail(parser, loop, emit_node(parser, OP_BRANCH));
    link_tail(parser, atom, emit_node(parser, OP_EMPTY));
  } else {
    // x? as a choice between x and the empty string.
    insert_node(parser, OP_BRANCH, atom);
    link_tail(parser, atom, emit_node(parser, OP_BRANCH));
    long empty = emit_node(parser, OP_EMPTY);
    link_tail(parser, atom, empty);
    // Both ways now meet at the empty node: the operand's tail is linked to it here, and the
    // second branch falls into it.
    link_operand_tail(parser, atom, empty);
  }
  ++parser->parse;
  if (is_repetition(*parser->parse)) return fail("nested *?+");
  return atom;
}

bool ends_branch(char c) { return c == '\0' || c == '|' || c == '\n' || c == ')'; }

long parse_branch(RegexParser* parser, int* flags) {
  *flags = 0;
  long branch = emit_node(parser, OP_BRANCH);
  long chain = kFailed;
  while (!ends_branch(*parser->parse)) {
    int piece_flags = 0;
    long piece = parse_piece(parser, &piece_flags);
    if (piece == kFailed) return kFailed;
    *flags |= piece_flags & kHasWidth;
    // Only the first piece decides whether the branch starts with a repetition, while width in one
    // piece is enough for the whole branch.
    if (chain == kFailed) {
      *flags |= piece_flags & kStartsWithRepetition;
    } else {
      link_tail(parser, chain, piece);
    }
    chain = piece;
  }
  // An empty branch still needs an operand, because whatever follows its header would otherwise be
  // taken for it.
  if (chain == kFailed) emit_node(parser, OP_EMPTY);
  return branch;
}

}  // namespace

// The size grows in both passes, so the counting pass yields the exact number of bytes the writing
// pass needs.
void emit_byte(RegexParser* parser, unsigned char byte) {
  if (!counting(parser)) parser->code[parser->size] = byte;
  ++parser->size;
}

long parse_alternation(RegexParser* parser, bool group, int* flags) {
  *flags = kHasWidth;
  long first = kFailed;
  int number = 0;
  if (group) {
    if (parser->next_group >= kRegexSlots) return fail("too many ()");
    // The number is taken before the contents are parsed, so groups count by their opening
    // parenthesis: in "((a)b)" the outer one is 1.
    number = parser->next_group++;
    first = emit_node(parser, static_cast<unsigned char>(OP_OPEN + number));
  }
  for (bool more = true; more;) {
    int branch_flags = 0;
    long branch = parse_branch(parser, &branch_flags);
    if (branch == kFailed) return kFailed;
    if (first == kFailed) {
      first = branch;
    } else {
      // In a group the chain starts at the open node, giving open, branch, branch and so on, then
      // close.
      link_tail(parser, first, branch);
    }
    // One alternative that can be empty makes the whole alternation able to be empty, as in
    // "(a|b*)".
    if (!(branch_flags & kHasWidth)) *flags &= ~kHasWidth;
    *flags |= branch_flags & kStartsWithRepetition;
    more = *parser->parse == '|' || *parser->parse == '\n';
    if (more) ++parser->parse;
  }
  int ender_opcode = group ? OP_CLOSE + number : OP_END;
  long ender = emit_node(parser, static_cast<unsigned char>(ender_opcode));
  link_tail(parser, first, ender);
  if (!counting(parser)) {
    for (const unsigned char* node = parser->code + first; node; node = node_next(node)) {
      // The end of each alternative is tied to the closing node, so that whichever one matches
      // carries on behind the choice. The open and closing nodes are on this chain too and are
      // skipped for not being branches.
      link_operand_tail(parser, node - parser->code, ender);
    }
  }
  if (group) {
    if (*parser->parse != ')') return fail("unmatched ()");
    ++parser->parse;
  } else if (*parser->parse != '\0') {
    return fail(*parser->parse == ')' ? "unmatched ()" : "junk on end");
  }
  return first;
}

long parse_atom(RegexParser* parser, int* flags) {
  *flags = 0;
  const char* start = parser->parse;
  switch (*parser->parse++) {
    case '^':
      return emit_node(parser, OP_LINE_START);
    case '$':
      return emit_node(parser, OP_LINE_END);
    case '.':
      *flags |= kHasWidth | kSimple;
      return emit_node(parser, OP_ANY);
    case '[':
      return parse_set(parser, flags);
    case '(': {
      int group_flags = 0;
      long group = parse_alternation(parser, true, &group_flags);
      *flags |= group_flags & (kHasWidth | kStartsWithRepetition);
      return group;
    }
    case '\0': case '|': case '\n': case ')':
      // parse_branch stops at these characters before asking for a piece, so this is reached only
      // when the function is called directly.
      return fail("internal urp");
    case '?': case '+': case '*':
      return fail("?+* follows nothing");
    case '\\':
      switch (*parser->parse) {
        case '\0':
          return fail("trailing \\");
        case '<':
          ++parser->parse;
          return emit_node(parser, OP_WORD_START);
        case '>':
          ++parser->parse;
          return emit_node(parser, OP_WORD_END);
        default:
          // The run starts at the character after the backslash, while start still points at the
          // backslash as the place to back up to.
          return parse_literal_run(parser, start, flags);
      }
    default:
      parser->parse = start;
      return parse_literal_run(parser, start, flags);
  }
}

}  // namespace tarvox
