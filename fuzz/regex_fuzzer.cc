// Any pattern compiled, and when it compiles, matched against any subject, and its sets
// asked when it is a chain of byte tests.
// The input is the pattern, a NUL, then the subject.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "regex/regex.h"

namespace {

constexpr size_t kLongestPattern = 256;
constexpr size_t kLongestSubject = 256;
constexpr double kMostSteps = 1e6;

// A backtracking matcher takes time exponential in the subject's length when
// a pattern nests repetitions or alternatives ("(a+)+b"), by design. Each
// subject character can cost k choices (k counting the pattern's repetition
// and alternation characters), and k again for every repeated group the
// character may be retried in; the subject is cut so that this stays below a
// million steps. A run that still times out is then a real fault, such as a
// loop that never ends.
size_t longest_subject(const std::string& pattern) {
  double choices = 1;
  int repeated_groups = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (!std::strchr("*+?|\n", pattern[i])) continue;
    choices += 1;
    if (pattern[i] != '|' && pattern[i] != '\n' && i > 0 && pattern[i - 1] == ')') ++repeated_groups;
  }
  double per_character = std::pow(choices, 1 + repeated_groups);
  size_t length = 0;
  for (double steps = per_character; steps < kMostSteps && length < kLongestSubject;
       steps *= per_character)
    ++length;
  return length;
}

// A match and every group that took part lie inside the subject, in order.
void check_positions(const tarvox::RegexMatch& match, const std::string& subject) {
  const char* begin = subject.c_str();
  const char* end = begin + subject.size();
  for (int slot = 0; slot < tarvox::kRegexSlots; ++slot) {
    if (slot > 0 && !match.start[slot] && !match.end[slot]) continue;
    if (!(begin <= match.start[slot] && match.start[slot] <= match.end[slot] &&
          match.end[slot] <= end))
      std::abort();
  }
}

// A program that is a byte chain gives the matcher's answer from its sets (regex.h).
void check_byte_chain(const tarvox::Regex* program, const std::string& subject, bool found) {
  tarvox::RegexByteChain chain;
  if (!tarvox::regex_byte_chain(program, &chain)) return;
  size_t width = chain.width;
  bool fits = subject.size() >= width &&
              !(chain.at_start && chain.at_end && subject.size() != width) &&
              chain.fits(subject.c_str() + (chain.at_start ? 0 : subject.size() - width));
  if (fits != found) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string pattern = input.substr(0, cut);
  if (pattern.size() > kLongestPattern) return 0;
  std::string subject = cut == std::string::npos ? "" : input.substr(cut + 1);
  subject = subject.substr(0, std::min(subject.find('\0'), longest_subject(pattern)));
  tarvox::Regex* program = tarvox::regex_compile(pattern.c_str());
  if (!program) return 0;
  tarvox::RegexMatch match;
  bool found = tarvox::regex_search(program, subject.c_str(), &match) == 1;
  if (found) check_positions(match, subject);
  check_byte_chain(program, subject, found);
  tarvox::regex_match(program, subject.c_str());
  tarvox::regex_tail_width(program);
  tarvox::regex_free(program);
  return 0;
}
