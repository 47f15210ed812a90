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

// Called with a fixed message on every error; does nothing unless a hook is
// installed. The hook is a seam for tests and tools to observe the messages.
void regex_report(const char* message);
using RegexReportHook = void (*)(const char* message);
// Installs a hook (null removes it) and returns the one it replaces. The hook
// is the process's, not an engine's: a test seam, swapped atomically.
RegexReportHook regex_set_report_hook(RegexReportHook hook);

}  // namespace tarvox
