// Any pattern compiled, and when it compiles, matched against any subject.
// The input is the pattern, a NUL, then the subject. Both are kept short, as
// the context rules' own are: a backtracking matcher may take exponential
// time on long subjects by design, which is no fault.
#include <cstdint>
#include <string>

#include "regex/regex.h"

namespace {

constexpr size_t kLongestPattern = 256;
constexpr size_t kLongestSubject = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string pattern = input.substr(0, cut);
  std::string subject = cut == std::string::npos ? "" : input.substr(cut + 1);
  if (pattern.size() > kLongestPattern || subject.size() > kLongestSubject) return 0;
  Regex* program = regex_compile(pattern.c_str());
  if (!program) return 0;
  regex_match(program, subject.c_str());
  regex_match(program, "");
  regex_free(program);
  return 0;
}
