/*
 * Searches a subject for a compiled program by backtracking over its node chain. regex_search
 * first rejects a subject that lacks the program's required literal, then picks start positions
 * from the pre-tests and calls attempt at each. attempt clears the match record and starts run,
 * which walks the nodes while moving the input pointer of a per-call Matcher; alternatives and
 * repetitions recurse and put the pointer back before another try. A true result means the rest of
 * the program matched up to its end, so it passes straight up and the group slots are filled on
 * the way back.
 */
#include <cctype>
#include <cstring>

#include "regex/program.h"

namespace tarvox {

namespace {

// The working state of one regex_search call.
struct Matcher {
  const char* input;          // where the next node looks
  const char* subject_start;  // for "^" and "\<"
  RegexMatch* match;
};

bool is_word_character(char c) {
  // The cast keeps bytes above 127 from reaching isalnum as negative values, for which its
  // behaviour is undefined.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool in_set(const unsigned char* node, char c) {
  // strchr also finds the terminator, so without the NUL test the end of the subject would count
  // as a member and count_repetitions would run past it.
  return c != '\0' && std::strchr(node_text(node), c) != nullptr;
}

// How many times in a row the one-character node matches at the input; the
// input is moved past them all.
int count_repetitions(Matcher* m, const unsigned char* node) {
  const char* scan = m->input;
  switch (node[0]) {
    case OP_ANY:
      scan += std::strlen(scan);
      break;
    // Comparing the first character is enough, because the parser puts a literal under OP_STAR or
    // OP_PLUS only when it holds one character.
    case OP_LITERAL:
      while (*scan != '\0' && *scan == node_text(node)[0]) ++scan;
      break;
    case OP_IN_SET:
      while (in_set(node, *scan)) ++scan;
      break;
    case OP_NOT_IN_SET:
      while (*scan != '\0' && !in_set(node, *scan)) ++scan;
      break;
    default:
      regex_report("internal foulup");
      break;
  }
  int count = static_cast<int>(scan - m->input);
  m->input = scan;
  return count;
}

bool run(Matcher* m, const unsigned char* node);

// Tries each alternative of a branch chain from the same input position.
bool run_alternatives(Matcher* m, const unsigned char* branch) {
  const char* saved = m->input;
  for (; branch != nullptr && branch[0] == OP_BRANCH; branch = node_next(branch)) {
    // An alternative's chain is linked on to whatever follows the choice, so success here covers
    // the rest of the program and not just the alternative.
    if (run(m, node_operand(branch))) return true;
    m->input = saved;
  }
  return false;
}

// Greedy single-character repetition: take all, then give back one at a time.
bool run_repetition(Matcher* m, const unsigned char* node, const unsigned char* next) {
  // A literal after the repetition lets most give-back positions be skipped without recursing. For
  // "a*ab" on "aaab" the count is 3; the input there is "b", so 3 is skipped, and at count 2 the
  // rest "ab" matches.
  char next_character = next != nullptr && next[0] == OP_LITERAL ? node_text(next)[0] : '\0';
  int minimum = node[0] == OP_STAR ? 0 : 1;
  const char* saved = m->input;
  for (int count = count_repetitions(m, node_operand(node)); count >= minimum; --count) {
    m->input = saved + count;
    if ((next_character == '\0' || *m->input == next_character) && run(m, next)) return true;
  }
  return false;
}

// Runs the rest of the program and, when it succeeds, records where the group
// began or ended; an inner passage recorded first wins, being the last one.
bool run_group_mark(Matcher* m, const unsigned char* node, const unsigned char* next) {
  const char* saved = m->input;
  // The slot is written only after the rest has matched, so a failed path leaves no marks that
  // would have to be undone.
  if (!run(m, next)) return false;
  bool open = node[0] < OP_CLOSE;
  // Opcode 21 gives slot 1 of the starts and 31 gives slot 1 of the ends.
  int slot = node[0] - (open ? OP_OPEN : OP_CLOSE);
  const char** slots = open ? m->match->start : m->match->end;
  if (slots[slot] == nullptr) slots[slot] = saved;
  return true;
}

// Depth-first over the node chain; only choices and groups recurse.
bool run(Matcher* m, const unsigned char* node) {
  while (node != nullptr) {
    const unsigned char* next = node_next(node);
    char c = *m->input;
    switch (node[0]) {
      case OP_END:
        return true;
      case OP_LINE_START:
        if (m->input != m->subject_start) return false;
        break;
      case OP_LINE_END:
        if (c != '\0') return false;
        break;
      case OP_ANY:
        if (c == '\0') return false;
        ++m->input;
        break;
      case OP_IN_SET:
        if (!in_set(node, c)) return false;
        ++m->input;
        break;
      case OP_NOT_IN_SET:
        if (c == '\0' || in_set(node, c)) return false;
        ++m->input;
        break;
      case OP_LITERAL: {
        const char* text = node_text(node);
        // A literal holds at least one character, so this also fails at the end of the subject;
        // strncmp below likewise stops at the subject's NUL.
        if (text[0] != c) return false;
        size_t length = std::strlen(text);
        if (length > 1 && std::strncmp(text, m->input, length) != 0) return false;
        m->input += length;
        break;
      }
      case OP_BRANCH:
        // With no second alternative there is nothing to come back to, so the loop steps into the
        // operand instead of recursing.
        if (next == nullptr || next[0] != OP_BRANCH) {
          next = node_operand(node);
          break;
        }
        return run_alternatives(m, node);
      case OP_BACK:
      case OP_EMPTY:
        break;
      case OP_STAR:
      case OP_PLUS:
        return run_repetition(m, node, next);
      case OP_WORD_START:
        if (!is_word_character(c)) return false;
        // The position test comes first because there is no character before the start of the
        // subject to read.
        if (m->input > m->subject_start && is_word_character(m->input[-1])) return false;
        break;
      case OP_WORD_END:
        if (is_word_character(c)) return false;
        break;
      default:
        if ((node[0] > OP_OPEN && node[0] < OP_OPEN + kRegexSlots) ||
            (node[0] > OP_CLOSE && node[0] < OP_CLOSE + kRegexSlots)) {
          return run_group_mark(m, node, next);
        }
        regex_report("memory corruption");
        return false;
    }
    node = next;
  }
  regex_report("corrupted pointers");
  return false;
}

// Tries the program at one position. The record must be cleared each time, since run_group_mark
// takes a null slot to mean that no later passage has filled it.
bool attempt(const Regex* program, const char* subject, const char* at, RegexMatch* match) {
  *match = RegexMatch{};
  Matcher m{at, subject, match};
  if (!run(&m, regex_program(program) + 1)) return false;
  match->start[0] = at;
  match->end[0] = m.input;
  return true;
}

bool contains_must(const Regex* program, const char* subject) {
  // Each occurrence of the first character is compared in full: for "cd" in "ccd" the first "c"
  // fails and the search goes on from the second.
  for (const char* s = subject; (s = std::strchr(s, program->must[0])) != nullptr; ++s) {
    if (std::strncmp(s, program->must, program->must_length) == 0) return true;
  }
  return false;
}

}  // namespace

int regex_search(const Regex* program, const char* subject, RegexMatch* match) {
  if (program == nullptr || subject == nullptr || match == nullptr) {
    regex_report("NULL parameter");
    return 0;
  }
  if (regex_program(program)[0] != kRegexMagic) {
    regex_report("corrupted program");
    return 0;
  }
  // Returning here, as for the errors above, leaves the caller's record as it was; a failed
  // attempt leaves it cleared.
  if (program->must != nullptr && !contains_must(program, subject)) return 0;
  if (program->anchored) return attempt(program, subject, subject, match);
  if (program->first_character != '\0') {
    for (const char* s = subject; (s = std::strchr(s, program->first_character)) != nullptr; ++s) {
      if (attempt(program, subject, s, match)) return 1;
    }
    return 0;
  }
  for (const char* s = subject;; ++s) {
    if (attempt(program, subject, s, match)) return 1;
    // The end is tested after the attempt, so the empty tail gets its turn: "$" matches "ab" at
    // offset 2.
    if (*s == '\0') return 0;
  }
}

int regex_match(Regex* program, const char* subject) {
  if (program == nullptr) {
    regex_report("NULL parameter");
    return 0;
  }
  return regex_search(program, subject, &program->positions);
}

const RegexMatch* regex_positions(const Regex* program) {
  return program ? &program->positions : nullptr;
}

// Adds up the widths along a single top-level branch until "$" directly before the program's end.
// "s $" is a two-character literal and then "$", giving 2; a chain without "$" reaches OP_END,
// which falls to the default and gives -1.
int regex_tail_width(const Regex* program) {
  if (program == nullptr || regex_program(program)[0] != kRegexMagic) return -1;
  const unsigned char* branch = regex_program(program) + 1;
  const unsigned char* after = node_next(branch);
  if (after == nullptr || after[0] != OP_END) return -1;
  int width = 0;
  for (const unsigned char* node = node_operand(branch); node; node = node_next(node)) {
    switch (node[0]) {
      case OP_LITERAL:
        width += static_cast<int>(std::strlen(node_text(node)));
        break;
      case OP_ANY:
      case OP_IN_SET:
      case OP_NOT_IN_SET:
        ++width;
        break;
      case OP_EMPTY:
      case OP_WORD_END:
        break;
      case OP_LINE_END: {
        const unsigned char* last = node_next(node);
        return last != nullptr && last[0] == OP_END ? width : -1;
      }
      default:
        return -1;
    }
  }
  return -1;
}

}  // namespace tarvox
