/*
 * Checks what regex_compile produces: the emitted nodes and their links, the pre-test fields and
 * the messages for patterns it refuses. Layouts are compared as text made by listing, which steps
 * through the bytes in the order they lie, not along the links; the links are covered by separate
 * tests on raw bytes and by searching. Error tests go through ReportCapture, whose recorded
 * messages must equal the expected list exactly, so an extra report fails them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "regex/parser_testing.h"
#include "regex/program.h"
#include "regex/regex.h"
#include "regex/tests/report_capture.h"

namespace tarvox {

namespace {

// The program as a readable listing in emission order, e.g.
// "BRANCH LITERAL(ab) END"; operands of literals and sets in brackets.
std::string listing(const Regex* regex, size_t* size = nullptr) {
  // Indexed by opcode, so the order must follow RegexOpcode from 0 to 13.
  static const char* const names[] = {"END",   "LINE_START", "LINE_END", "ANY",   "IN_SET",
                                      "NOT_IN_SET", "BRANCH", "BACK",    "LITERAL", "EMPTY",
                                      "STAR",  "PLUS",       "WORD_START", "WORD_END"};
  const unsigned char* program = regex_program(regex);
  std::string out;
  const unsigned char* node = program + 1;
  for (;;) {
    unsigned char op = node[0];
    if (!out.empty()) out += ' ';
    // Closing opcodes are also above OP_OPEN, so they have to be tested first: 31 is "CLOSE1" and
    // 21 is "OPEN1".
    if (op > OP_CLOSE) {
      out += "CLOSE" + std::to_string(op - OP_CLOSE);
    } else if (op > OP_OPEN) {
      out += "OPEN" + std::to_string(op - OP_OPEN);
    } else {
      out += names[op];
    }
    node += kNodeHeader;
    // Only these operands are strings to be stepped over with their NUL. The operand of a branch,
    // star or plus is itself made of nodes and simply comes next in the listing.
    if (op == OP_LITERAL || op == OP_IN_SET || op == OP_NOT_IN_SET) {
      out += std::string("(") + reinterpret_cast<const char*>(node) + ")";
      node += std::strlen(reinterpret_cast<const char*>(node)) + 1;
    }
    if (op == OP_END) break;
  }
  // The count runs from the magic byte through the header of the end node, which makes it the size
  // of the whole program.
  if (size) *size = node - program;
  return out;
}

struct LayoutCase {
  const char* pattern;
  const char* nodes;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, EmitsTheNodes) {
  Regex* regex = regex_compile(GetParam().pattern);
  ASSERT_NE(regex, nullptr);
  EXPECT_EQ(listing(regex), GetParam().nodes);
  regex_free(regex);
}

// Several cases turn on how far a literal run reaches: in "abc+d" the plus takes only the c, so
// the run splits into "ab", a repeated "c" and "d". Others fix how sets are expanded and which
// nodes each kind of repetition adds.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LayoutTest,
    ::testing::Values(
        LayoutCase{"", "BRANCH EMPTY END"},
        LayoutCase{"s $", "BRANCH LITERAL(s ) LINE_END END"},
        LayoutCase{"^ [lwry]", "BRANCH LINE_START LITERAL( ) IN_SET(lwry) END"},
        LayoutCase{"ab*", "BRANCH LITERAL(a) STAR LITERAL(b) END"},
        LayoutCase{"abc+d", "BRANCH LITERAL(ab) PLUS LITERAL(c) LITERAL(d) END"},
        LayoutCase{"\\.*", "BRANCH STAR LITERAL(.) END"},
        LayoutCase{"a\\.b", "BRANCH LITERAL(a.b) END"},
        LayoutCase{"a\\.*", "BRANCH LITERAL(a) STAR LITERAL(.) END"},
        LayoutCase{"[-\\.+|#]", "BRANCH IN_SET(-\\.+|#) END"},
        LayoutCase{"[]a]", "BRANCH IN_SET(]a) END"},
        LayoutCase{"[a-]", "BRANCH IN_SET(a-) END"},
        LayoutCase{"[^a-d]", "BRANCH NOT_IN_SET(abcd) END"},
        LayoutCase{"[a-a]", "BRANCH IN_SET(a) END"},
        LayoutCase{"\\<a\\>.", "BRANCH WORD_START LITERAL(a) WORD_END ANY END"},
        LayoutCase{"a|b", "BRANCH LITERAL(a) BRANCH LITERAL(b) END"},
        LayoutCase{"a\nb", "BRANCH LITERAL(a) BRANCH LITERAL(b) END"},
        LayoutCase{"a?", "BRANCH BRANCH LITERAL(a) BRANCH EMPTY END"},
        LayoutCase{"(a|b)*",
               "BRANCH BRANCH OPEN1 BRANCH LITERAL(a) BRANCH LITERAL(b) CLOSE1 BACK BRANCH EMPTY "
               "END"},
        LayoutCase{"(ab)+", "BRANCH OPEN1 BRANCH LITERAL(ab) CLOSE1 BRANCH BACK BRANCH EMPTY END"}));

TEST(Layout, EmptyPatternBytesLinkForwardHighByteFirst) {
  Regex* regex = regex_compile("");
  ASSERT_NE(regex, nullptr);
  // The branch at offset 1 links over its operand to the end node at 7, hence 6, and the empty
  // node at 4 links there with 3.
  const unsigned char expected[] = {kRegexMagic, OP_BRANCH, 0, 6, OP_EMPTY, 0, 3, OP_END, 0, 0};
  EXPECT_EQ(0, std::memcmp(regex_program(regex), expected, sizeof expected));
  regex_free(regex);
}

TEST(Layout, StarLoopBacksUpToItsBranch) {
  Regex* regex = regex_compile("(a|b)*");
  ASSERT_NE(regex, nullptr);
  const unsigned char* loop = regex_program(regex) + 1 + kNodeHeader;
  // From the loop's branch to the OP_BACK node lie five headers of 3 bytes (branch, open, two
  // branches, close) and two one-letter literals of 5 bytes: 15 + 10 = 25.
  const unsigned char* back = loop + 25;
  ASSERT_EQ(back[0], OP_BACK);
  EXPECT_EQ(node_next(back), loop);
  regex_free(regex);
}

TEST(Layout, LongPatternsLinkPastOneByteOffsets) {
  // The first alternative takes 3 bytes of branch header, 3 of literal header and 301 of text, so
  // its link to the second is 307, stored as 1 and 51. With the high byte lost, "bc" would not be
  // found.
  std::string pattern = "(" + std::string(300, 'a') + "|b)c";
  Regex* regex = regex_compile(pattern.c_str());
  ASSERT_NE(regex, nullptr);
  RegexMatch match;
  EXPECT_EQ(regex_search(regex, ("x" + std::string(300, 'a') + "c").c_str(), &match), 1);
  EXPECT_EQ(regex_search(regex, "bc", &match), 1);
  EXPECT_EQ(regex_search(regex, "ac", &match), 0);
  regex_free(regex);
}

struct PretestCase {
  const char* pattern;
  char first_character;
  int anchored;
  const char* must;  // null for none
};

class PretestTest : public ::testing::TestWithParam<PretestCase> {};

TEST_P(PretestTest, FillsTheOptimisationFields) {
  const PretestCase& expected = GetParam();
  Regex* regex = regex_compile(expected.pattern);
  ASSERT_NE(regex, nullptr);
  EXPECT_EQ(regex->first_character, expected.first_character);
  EXPECT_EQ(regex->anchored, expected.anchored);
  if (expected.must == nullptr) {
    EXPECT_EQ(regex->must, nullptr);
  } else {
    ASSERT_NE(regex->must, nullptr);
    // The field is checked both by its length and as a NUL-terminated string, since it points at a
    // literal's text inside the program.
    EXPECT_EQ(std::string(regex->must, regex->must_length), expected.must);
    EXPECT_STREQ(regex->must, expected.must);
  }
  regex_free(regex);
}

// A required literal is sought only behind a leading "*" or "?" piece, so "s $" has none. In
// "a?bcd.de" the optional a is skipped because the search follows the top-level links, and "bcd"
// beats "de" by length; "x*" has no literal outside its repetition.
INSTANTIATE_TEST_SUITE_P(Patterns, PretestTest,
                         ::testing::Values(PretestCase{"s $", 's', 0, nullptr},
                                           PretestCase{"^ [lwry]", '\0', 1, nullptr},
                                           PretestCase{"[kpt] $", '\0', 0, nullptr},
                                           PretestCase{"a|b", '\0', 0, nullptr},
                                           PretestCase{"x*ab.cde", '\0', 0, "cde"},
                                           PretestCase{"a?bcd.de", '\0', 0, "bcd"},
                                           PretestCase{".*ab.cd", '\0', 0, "cd"},
                                           PretestCase{"x*", '\0', 0, nullptr}));

TEST(Pretests, LaterLiteralWinsATie) {
  Regex* regex = regex_compile(".*cd.cd");
  ASSERT_NE(regex, nullptr);
  size_t size = 0;
  listing(regex, &size);
  const char* program = reinterpret_cast<const char*>(regex_program(regex));
  const char literal[] = "cd";
  // find_end gives the last "cd" in the program bytes; the range stops at literal + 2 to leave out
  // the array's NUL.
  EXPECT_EQ(regex->must, std::find_end(program, program + size, literal, literal + 2));
  regex_free(regex);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct CompileError {
  std::string pattern;
  const char* message;
};

// ReportCapture is already the fixture class, so the parameter is added through WithParamInterface
// instead of TestWithParam.
class CompileErrorTest : public ReportCapture,
                         public ::testing::WithParamInterface<CompileError> {};

TEST_P(CompileErrorTest, ReportsAndGivesNoProgram) {
  EXPECT_EQ(regex_compile(GetParam().pattern.c_str()), nullptr);
  EXPECT_EQ(reports(), std::vector<std::string>{GetParam().message});
}

// The first pattern needs 32756 letters plus 11 bytes of magic, headers and NUL, which is 32767
// and so exactly the limit that is refused. In the second each set takes 3 + 255 + 1 = 259 bytes,
// and 127 of them are 32893 before the rest is added.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CompileErrorTest,
    ::testing::Values(CompileError{std::string(32756, 'a'), "regexp too big"},
                      CompileError{repeated("[\x01-\xff]", 127), "regexp too big"},
                      CompileError{"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
                      CompileError{"((((((((((a))))))))))", "too many ()"},
                      CompileError{"(a", "unmatched ()"},
                      CompileError{"a)", "unmatched ()"},
                      CompileError{")", "unmatched ()"},
                      CompileError{"(a*)*", "*+ operand could be empty"},
                      CompileError{"^+", "*+ operand could be empty"},
                      CompileError{"()*", "*+ operand could be empty"},
                      CompileError{"a**", "nested *?+"},
                      CompileError{"a+?", "nested *?+"},
                      CompileError{"*a", "?+* follows nothing"},
                      CompileError{"a|?b", "?+* follows nothing"},
                      CompileError{"(+)", "?+* follows nothing"},
                      CompileError{"[z-a]", "invalid [] range"},
                      CompileError{"[abc", "unmatched []"},
                      CompileError{"[]", "unmatched []"},
                      CompileError{"a\\", "trailing \\"},
                      CompileError{"\\", "trailing \\"}));

class CompileReportTest : public ReportCapture {};

TEST_F(CompileReportTest, NoPatternIsANullArgument) {
  EXPECT_EQ(regex_compile(nullptr), nullptr);
  EXPECT_EQ(reports(), std::vector<std::string>{"NULL argument"});
}

TEST_F(CompileReportTest, FailedAllocationIsOutOfSpace) {
  RegexAllocator previous = regex_set_allocator([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(regex_compile("abc"), nullptr);
  // The allocator belongs to the process, so it has to be put back or later compiles in this run
  // would fail as well.
  regex_set_allocator(previous);
  EXPECT_EQ(reports(), std::vector<std::string>{"out of space"});
}

TEST_F(CompileReportTest, AtomAtABranchEndIsAnInternalUrp) {
  for (const char* text : {")", "|", "\n", ""}) {
    // The null code area makes this a counting parser, which needs no buffer. parse_atom is called
    // directly because parse_branch would stop at each of these texts.
    RegexParser parser{text, 1, nullptr, 0};
    int flags = 0;
    EXPECT_EQ(parse_atom(&parser, &flags), -1) << text;
  }
  EXPECT_EQ(reports(), std::vector<std::string>(4, "internal urp"));
}

TEST_F(CompileReportTest, AcceptsWhatIsWithinTheLimits) {
  // Nine groups use up the slots that slot 0 leaves, and "(a?)?" shows that "?" may stand behind
  // an operand that can be empty.
  for (const char* pattern : {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "(a|b)*", "[a-z]+", "(a?)?"}) {
    Regex* regex = regex_compile(pattern);
    EXPECT_NE(regex, nullptr) << pattern;
    regex_free(regex);
  }
  // Magic byte, branch, literal header and NUL, end: 32766 bytes in all.
  std::string largest(32766 - 1 - 3 - 3 - 1 - 3, 'a');
  Regex* regex = regex_compile(largest.c_str());
  EXPECT_NE(regex, nullptr);
  size_t size = 0;
  // EXPECT_NE does not end the test, so a null program must be kept away from listing.
  if (regex) listing(regex, &size);
  EXPECT_EQ(size, 32766u);
  regex_free(regex);
  EXPECT_TRUE(reports().empty());
}

}  // namespace

}  // namespace tarvox
