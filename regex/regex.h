// A small byte-wise regular-expression engine: a compiler into a compact
// program of nodes and a backtracking matcher, made for the context rules.
//
// Pattern language: literal runs, "." any character, "[set]" and "[^set]",
// "^" and "$" (start and end of the subject, wherever they stand), "(...)"
// groups 1-9, "\<" and "\>" word boundaries, "\c" a literal c, the greedy
// repetitions "*", "+" and "?", and alternatives joined by "|" or a newline.
//
// Threads: all working state of compiling and matching is kept per call, so
// several threads may use the engine at once on different programs, and on
// one shared program as long as they match it with regex_search (regex_match
// writes the program's position slots).
#pragma once

#include <cstdint>

namespace tarvox {

struct Regex;

constexpr int kRegexSlots = 10;

// Where a match and its groups lie in the subject: slot 0 is the whole match,
// slot n where group n last matched (null when it took no part). An end is one
// past the last character.
struct RegexMatch {
  const char* start[kRegexSlots];
  const char* end[kRegexSlots];
};

// Null on any error (reported through regex_report). Release with regex_free.
Regex* regex_compile(const char* pattern);
void regex_free(Regex* program);

// 1 when the pattern matches somewhere in the subject, 0 otherwise or on
// error. regex_match keeps the positions in the program (read them with
// regex_positions); regex_search writes them to the caller's record instead.
int regex_match(Regex* program, const char* subject);
int regex_search(const Regex* program, const char* subject, RegexMatch* match);
// Positions of the last successful regex_match, valid for its subject only;
// null for no program.
const RegexMatch* regex_positions(const Regex* program);

// How many characters every match spans when each match must end at the end
// of the subject and depends on nothing but those characters: a single chain
// of fixed-width nodes ending in "$" (no "^", "\<", group or repetition).
// Matching such a program against the last that-many characters of a subject
// gives the same answer as matching it against the whole subject (a subject
// shorter than that cannot match either way). -1 for every other program.
int regex_tail_width(const Regex* program);

// A program that is one chain of single-byte tests (literal characters, "." and
// sets) with "^" in front of it, "$" behind it or both matches a subject exactly
// when each of the `width` bytes at the subject's start (with "^") or at its end
// (with "$") is in its set, and, with both, the subject is `width` bytes long.
// Callers that test such a program at many places ask the sets instead of
// running the matcher.
struct RegexByteChain {
  static constexpr int kLongest = 8;
  int width;
  bool at_start;
  bool at_end;
  // Byte b is in set i when bit b % 64 of sets[i][b / 64] is set; NUL never is.
  uint64_t sets[kLongest][4];

  // Whether each of the `width` bytes from `bytes` is in its set; it reads no
  // further than a NUL.
  bool fits(const char* bytes) const {
    for (int i = 0; i < width; ++i) {
      unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (((sets[i][byte >> 6] >> (byte & 63)) & 1) == 0) return false;
    }
    return true;
  }
};

// True, with the chain filled in, when the program is such a chain of at most
// kLongest bytes anchored at one end at least.
bool regex_byte_chain(const Regex* program, RegexByteChain* chain);

// A program anchored with "^" and without repetitions, word boundaries or "$" has
// a few ways through its alternatives and optional parts, each a chain of byte
// tests; it matches a subject exactly when one of them fits the subject's first
// bytes. Callers that test such a program at many places ask the chains instead.
struct RegexByteChains {
  static constexpr int kMost = 8;
  int count;
  RegexByteChain chains[kMost];

  bool fit(const char* subject) const {
    for (int i = 0; i < count; ++i)
      if (chains[i].fits(subject)) return true;
    return false;
  }
};

// True, with the chains filled in (each at_start), when the program is such a
// program of at most kMost ways of at most RegexByteChain::kLongest bytes.
bool regex_byte_chains(const Regex* program, RegexByteChains* chains);

// Called with a fixed message on every error; does nothing unless a hook is
// installed. The hook is a seam for tests and tools to observe the messages.
void regex_report(const char* message);
using RegexReportHook = void (*)(const char* message);
// Installs a hook (null removes it) and returns the one it replaces. The hook
// is the process's, not an engine's: a test seam, swapped atomically.
RegexReportHook regex_set_report_hook(RegexReportHook hook);

}  // namespace tarvox
