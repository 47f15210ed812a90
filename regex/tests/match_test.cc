/*
 * Runs patterns through compile, match and free, and compares the results with expected values. A
 * match leaves its positions inside the compiled program, read through regex_positions, while a
 * search fills a RegexMatch that the caller supplies. Two tables drive the match and tail-width
 * suites; the tests of captures and errors are written out singly. The error tests that expect
 * messages build on ReportCapture, whose hook gathers them in a shared list, so the order of the
 * calls decides the expected order.
 */
#include <gtest/gtest.h>

#include <string>

#include "regex/program.h"
#include "regex/regex.h"
#include "regex/tests/report_capture.h"

namespace tarvox {

namespace {

// Offsets count from the start of the subject and the end is exclusive: "ab*" in "xabbbc" gives 1
// and 5. Rows with found 0 leave both out, since the test reads them only after a match.
struct MatchCase {
  const char* pattern;
  const char* subject;
  int found;
  int start = 0;  // of the whole match, when found
  int end = 0;
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, FindsTheLeftmostMatch) {
  const MatchCase& c = GetParam();
  Regex* regex = regex_compile(c.pattern);
  ASSERT_NE(regex, nullptr);
  ASSERT_EQ(regex_match(regex, c.subject), c.found);
  if (c.found) {
    // Positions are pointers into the subject, so the subtraction is valid only against the very
    // buffer that was matched.
    EXPECT_EQ(regex_positions(regex)->start[0] - c.subject, c.start);
    EXPECT_EQ(regex_positions(regex)->end[0] - c.subject, c.end);
  }
  regex_free(regex);
}

// Some rows pin down finer rules. A newline separates alternatives as | does, so "a\nb" finds the
// b of "cb". Inside brackets a backslash is an ordinary member, and a leading ] is one too.
// Backtracking shows in the optional group on " . a": taking " ." first leaves " a", where a is
// excluded, so the group is given up and the match is the space and the dot, 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Subjects, MatchTest,
    ::testing::Values(
        MatchCase{"", "", 1, 0, 0}, MatchCase{"", "abc", 1, 0, 0},
        MatchCase{"s $", "## s ", 1, 3, 5}, MatchCase{"s $", "s t s", 0},
        MatchCase{"s $", "s ", 1, 0, 2}, MatchCase{"^ [lwry]", " r * ee", 1, 0, 2},
        MatchCase{"^ [lwry]", "r r", 0}, MatchCase{"^ [lwry]", "  r", 0},
        MatchCase{"ab*", "xabbbc", 1, 1, 5}, MatchCase{"ab*", "ba", 1, 1, 2},
        MatchCase{"\\.*x", "..x", 1, 0, 3}, MatchCase{"a\\.b", "a.b", 1, 0, 3},
        MatchCase{"a\\.b", "axb", 0}, MatchCase{"[-\\.+|#]", "a\\", 1, 1, 2},
        MatchCase{"[-\\.+|#]", "abc", 0}, MatchCase{"[]a]", "x]", 1, 1, 2},
        MatchCase{"[^a]", "a", 0}, MatchCase{"[^a]", "", 0},
        MatchCase{".", "", 0}, MatchCase{"a.c", "xabc", 1, 1, 4},
        MatchCase{"(a|b)*c", "xababc", 1, 1, 6}, MatchCase{"(ab)+", "xababa", 1, 1, 5},
        MatchCase{"(ab)+", "aba", 1, 0, 2}, MatchCase{"(ab)+", "a", 0},
        MatchCase{"x+y", "xxy", 1, 0, 3}, MatchCase{"x+y", "y", 0},
        MatchCase{"colou?r", "color", 1, 0, 5}, MatchCase{"colou?r", "colour", 1, 0, 6},
        MatchCase{"(a|ab)(c|bcd)", "abcd", 1, 0, 4}, MatchCase{"a\nb", "cb", 1, 1, 2},
        MatchCase{"x*", "", 1, 0, 0}, MatchCase{"a*ab", "aaab", 1, 0, 4},
        MatchCase{"a*ab", "aaa", 0}, MatchCase{".*b", "abab", 1, 0, 4},
        MatchCase{"\\<the\\>", "in the end", 1, 3, 6}, MatchCase{"\\<the", "other", 0},
        MatchCase{"the\\>", "then", 0}, MatchCase{"\\<a", "a", 1, 0, 1},
        MatchCase{"^abc$", "abc", 1, 0, 3}, MatchCase{"^abc$", "abcd", 0},
        MatchCase{"b^", "ab", 0}, MatchCase{"$", "ab", 1, 2, 2},
        MatchCase{"^( [-\\.+|#])? [^*~aeiou]", " . d ##", 1, 0, 4},
        MatchCase{"^( [-\\.+|#])? [^*~aeiou]", " | * a", 1, 0, 2},
        MatchCase{"^( [-\\.+|#])? [^*~aeiou]", " . a", 1, 0, 2},
        MatchCase{"^( [-\\.+|#])? [^*~aeiou]", " * a", 0},
        MatchCase{"^ (##|L|M|N)", " ## ", 1, 0, 3}, MatchCase{"^ (##|L|M|N)", " # x", 0}));

TEST(MatchPositions, RecordTheLastPassageOfEachGroup) {
  // On "zabc" the first group passes over a and then b, and keeps only the b, 2 to 3. The second
  // group is skipped.
  Regex* regex = regex_compile("(a|b)*(x)?c");
  ASSERT_NE(regex, nullptr);
  const char* subject = "zabc";
  ASSERT_EQ(regex_match(regex, subject), 1);
  const RegexMatch* positions = regex_positions(regex);
  EXPECT_EQ(positions->start[1] - subject, 2);
  EXPECT_EQ(positions->end[1] - subject, 3);
  // A group that took no part has null pointers, not an empty range, so check for null before
  // subtracting.
  EXPECT_EQ(positions->start[2], nullptr);
  EXPECT_EQ(positions->end[2], nullptr);
  regex_free(regex);
}

TEST(MatchPositions, SearchLeavesTheProgramAlone) {
  Regex* regex = regex_compile("b(c)");
  ASSERT_NE(regex, nullptr);
  const char* subject = "abc";
  RegexMatch match;
  ASSERT_EQ(regex_search(regex, subject, &match), 1);
  EXPECT_EQ(match.start[0] - subject, 1);
  EXPECT_EQ(match.start[1] - subject, 2);
  EXPECT_EQ(match.end[1] - subject, 3);
  // No regex_match has run on this program, so its own positions must still be null after the
  // search.
  EXPECT_EQ(regex_positions(regex)->start[0], nullptr);
  regex_free(regex);
}

// A width of -1 means that no fixed tail decides the answer. Zero is a real width: "$" needs no
// characters at all.
struct TailCase {
  const char* pattern;
  int width;
};

class TailWidthTest : public ::testing::TestWithParam<TailCase> {};

// A tail-matchable program must give the same answer on every subject
// whether it sees the whole subject or only its last `width` characters.
TEST_P(TailWidthTest, TailGivesTheWholeSubjectsAnswer) {
  Regex* regex = regex_compile(GetParam().pattern);
  ASSERT_NE(regex, nullptr);
  int width = regex_tail_width(regex);
  ASSERT_EQ(width, GetParam().width);
  // Patterns without a tail width stop here, with only the -1 checked.
  if (width >= 0) {
    for (const char* subject : {"", " ", "s", "s ", "## s ", "## s t ", "ss  ", "a t ", "t s",
                                "xa_ ", "## k * a t | ", "## s t r * ee t ##"}) {
      std::string text = subject;
      // With width 2, "## s " has five characters, so the tail starts at offset 3 and reads "s ".
      // A subject no longer than the width is passed whole, which keeps the pointer from moving
      // before its start.
      const char* tail = text.size() > static_cast<size_t>(width)
                             ? text.c_str() + text.size() - width
                             : text.c_str();
      RegexMatch match;
      // Both searches write to the same match in no fixed order, so only their return values can
      // be compared.
      EXPECT_EQ(regex_search(regex, tail, &match), regex_search(regex, text.c_str(), &match))
          << GetParam().pattern << " on '" << subject << "'";
    }
  }
  regex_free(regex);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TailWidthTest,
                         ::testing::Values(TailCase{"s $", 2}, TailCase{"[kpst] $", 2},
                                           TailCase{" $", 1}, TailCase{"[^a]\\> $", 2},
                                           TailCase{"s. $", 3}, TailCase{"$", 0},
                                           TailCase{"", -1}, TailCase{"^s $", -1},
                                           TailCase{"s* $", -1}, TailCase{"s $|t", -1},
                                           TailCase{"(s) $", -1}, TailCase{"\\<s $", -1},
                                           TailCase{"s $t", -1}, TailCase{"s ", -1}));

TEST(TailWidth, NoProgramHasNone) { EXPECT_EQ(regex_tail_width(nullptr), -1); }

class MatchErrorTest : public ReportCapture {
 protected:
  // Compiles the pattern, lets `damage` change the program bytes, matches
  // "a" and answers the result.
  template <typename Damage>
  int match_damaged(const char* pattern, Damage damage) {
    Regex* regex = regex_compile(pattern);
    EXPECT_NE(regex, nullptr);
    // ASSERT macros need a function returning void, so the null case is left by hand, with a value
    // that differs from the 0 and 1 the callers expect.
    if (regex == nullptr) return -1;
    damage(regex_program(regex));
    int found = regex_match(regex, "a");
    regex_free(regex);
    return found;
  }
};

TEST_F(MatchErrorTest, MissingProgramOrSubjectIsANullParameter) {
  Regex* regex = regex_compile("a");
  ASSERT_NE(regex, nullptr);
  EXPECT_EQ(regex_match(nullptr, "a"), 0);
  EXPECT_EQ(regex_match(regex, nullptr), 0);
  RegexMatch match;
  EXPECT_EQ(regex_search(nullptr, "a", &match), 0);
  EXPECT_EQ(regex_search(regex, "a", nullptr), 0);
  regex_free(regex);
  // Each of the four bad calls reports exactly once, and compiling and freeing add nothing.
  EXPECT_EQ(reports(), std::vector<std::string>(4, "NULL parameter"));
}

// "a" compiles to: magic, BRANCH at 1, LITERAL at 4 ("a"), END at 9.
TEST_F(MatchErrorTest, ReportsDamagedPrograms) {
  // A node is an opcode, two bytes and then any operand: BRANCH at 1 puts LITERAL at 4, and its
  // "a" with the terminator ends at 9. So p[4] replaces an opcode, while p[5] and p[6] clear the
  // bytes that lead to the next node.
  EXPECT_EQ(match_damaged("a", [](unsigned char* p) { p[0] = 0; }), 0);
  EXPECT_EQ(match_damaged("a", [](unsigned char* p) { p[4] = 14; }), 0);
  EXPECT_EQ(match_damaged("a", [](unsigned char* p) { p[4] = OP_OPEN; }), 0);
  EXPECT_EQ(match_damaged("a", [](unsigned char* p) { p[5] = p[6] = 0; }), 0);
  // "b*" is STAR at 4 over LITERAL at 7; an operand that is no one-character
  // node repeats zero times.
  EXPECT_EQ(match_damaged("b*", [](unsigned char* p) { p[7] = OP_EMPTY; }), 1);
  // One message for each damaged program, in call order. The last comes from a match that still
  // succeeds, because zero repetitions satisfy the star.
  EXPECT_EQ(reports(), (std::vector<std::string>{"corrupted program", "memory corruption",
                                                 "memory corruption", "corrupted pointers",
                                                 "internal foulup"}));
}

// A plain TEST, without the ReportCapture fixture, so the default hook is in force. Capturing
// starts before the compile because the rejected pattern, too, must print nothing.
TEST(MatchErrors, ShowNothingByDefault) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  Regex* regex = regex_compile("a**");
  EXPECT_EQ(regex, nullptr);
  EXPECT_EQ(regex_match(regex, "a"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace

}  // namespace tarvox
