// The reading layer: ASCII text as people write it into the words a British reader says,
// for the engine, which reads "4.5" as two numbers, "Dr." as "drive" and the end of a
// sentence, and "14:45" with a pause. It comes after the UTF-8 layer and sees ASCII only.
//
// Each rule rewrites one kind of thing (a date, a number with a decimal point, an e-mail
// address, an abbreviation, ...) and leaves every other byte as it is. The rules are tried
// in the order of the table at each place of a line; the first that matches there rewrites
// what it matched and the scan goes on after it. A rule sees one line: what spans a line end
// (an address cut in two, "Dr." at the end of one line and the name on the next) is read as
// two lines would be, so cutting a text at its line ends never changes how it is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sayrel::textinput {

// What a rule makes of the text at a place: `length` bytes read as `words`. With
// `joins_word_before`, blanks just before are dropped, so that a comma standing for a
// quotation mark follows the word it comes after.
struct Rewrite {
  size_t length = 0;
  std::string words;
  bool joins_word_before = false;
};

struct ReadingRule {
  const char* name;
  // The bytes it can start at, so that most places are passed over with one look-up.
  bool (*starts_at)(char c);
  // At `at` of `line`; `word_end` is where the letters and digits that start there end
  // (`at` itself before any other byte), which most words are judged by at once.
  std::optional<Rewrite> (*rewrite)(std::string_view line, size_t at, size_t word_end);
  // Where it starts at a letter or digit, the bytes that may follow that word ("." or
  // "@" for an address); null for any.
  bool (*may_follow_word)(char c) = nullptr;
};

// The rules in the order they are tried.
const std::vector<ReadingRule>& reading_rules();

// `ascii` with every rule applied, line by line; a line no rule matches is copied as it is,
// and a CRLF line end becomes a LF.
std::string read_as_spoken(std::string_view ascii);
// The same, appended to `out`.
void read_as_spoken(std::string_view ascii, std::string& out);

// Where a rule rewrote a line: the bytes from `at` of `length`.
struct Rewritten {
  const ReadingRule* rule;
  size_t at;
  size_t length;
};

// One line (without its line end) through the rules, appended to `out`; with `rewritten`,
// each rewrite is added to it too, which shows what changed and by which rule.
void read_line_as_spoken(std::string_view line, std::string& out,
                         std::vector<Rewritten>* rewritten = nullptr);

}  // namespace sayrel::textinput
