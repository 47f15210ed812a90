#include "dictionary/cmudict_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace sayrel::dictionary {

namespace {

struct LineCase {
  const char* line;
  bool kept;
  const char* headword;
  std::vector<std::string> phones;
};

void PrintTo(const LineCase& line_case, std::ostream* out) { *out << '"' << line_case.line << '"'; }

class CmudictLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CmudictLineTest, KeepsEntriesOfWordsOnly) {
  SourceEntry entry;
  ASSERT_EQ(parse_cmudict_line(GetParam().line, &entry), GetParam().kept);
  // A refused line has no entry to compare.
  if (!GetParam().kept) return;
  EXPECT_EQ(entry.headword, GetParam().headword);
  EXPECT_EQ(entry.phones, GetParam().phones);
}

// Headwords come out in lower case, and may begin with an apostrophe or end in a dot. Text from
// "#" on is dropped and must not turn into phones. Refused are alternates, comment lines,
// headwords that begin with another mark or a digit, and blank lines.
INSTANTIATE_TEST_SUITE_P(
    Lines, CmudictLineTest,
    ::testing::Values(
        LineCase{"hello  HH AH0 L OW1", true, "hello", {"HH", "AH0", "L", "OW1"}},
        LineCase{"HELLO  HH AH0 L OW1", true, "hello", {"HH", "AH0", "L", "OW1"}},
        LineCase{"'bout  B AW1 T", true, "'bout", {"B", "AW1", "T"}},
        LineCase{"a.  EY1", true, "a.", {"EY1"}},
        LineCase{"aalto  AA1 L T OW2 # name, finnish", true, "aalto", {"AA1", "L", "T", "OW2"}},
        LineCase{"hello(2)  HH EH0 L OW1", false, "", {}},
        LineCase{";;; # CMUdict  --  Major Version: 0.07", false, "", {}},
        LineCase{"!EXCLAMATION-POINT  EH2 K S K L AH0 M EY1 SH AH0 N P OY2 N T", false, "", {}},
        LineCase{"3-D  TH R IY1 D IY2", false, "", {}},
        LineCase{"", false, "", {}},
        LineCase{"   ", false, "", {}}));

TEST(CmudictLine, ReadsAlternatesWithTheirVariantNumber) {
  struct Variant {
    const char* line;
    bool kept;
    const char* headword;
    int variant;
  };
  // A headword without a number is variant 1, so an explicit "(1)" is refused, as are a number
  // that is not numeric and a number without a headword.
  for (const Variant& expected :
       {Variant{"read  R EH1 D", true, "read", 1}, Variant{"read(2)  R IY1 D", true, "read", 2},
        Variant{"READ(12)  R IY1 D", true, "read", 12}, Variant{"read(x)  R IY1 D", false, "", 0},
        Variant{"read(1)  R IY1 D", false, "", 0}, Variant{"(2)  R IY1 D", false, "", 0}}) {
    SourceEntry entry;
    ASSERT_EQ(parse_cmudict_variant(expected.line, &entry), expected.kept) << expected.line;
    if (!expected.kept) continue;
    EXPECT_EQ(entry.headword, expected.headword);
    EXPECT_EQ(entry.variant, expected.variant);
    // The plain parser must accept exactly the lines whose variant is 1: it takes "read" and
    // refuses "read(2)".
    EXPECT_EQ(parse_cmudict_line(expected.line, &entry), expected.variant == 1) << expected.line;
  }
}

// The key file ends each headword at a NUL, so "caf\0e" would be stored as "caf".
TEST(CmudictLine, RefusesAHeadwordWithANulByte) {
  SourceEntry entry;
  // The length is given because a string built from the bare literal would stop at the NUL; the 14
  // bytes are 5 of headword, 2 spaces and 7 of phones.
  EXPECT_FALSE(parse_cmudict_line(std::string("caf\0e  K AE1 F", 14), &entry));
}

}  // namespace

}  // namespace sayrel::dictionary
