#include "dictionary/spelling_alignment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

struct AlignmentCase {
  const char* headword;
  const char* phones;
  const char* spellings;  // the letters of each phone, "-" for none
};

// The test library finds this by the argument's type and names a failing case by its headword.
void PrintTo(const AlignmentCase& alignment_case, std::ostream* out) { *out << alignment_case.headword; }

class SpellingAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(SpellingAlignmentTest, FindsTheLettersOfEachPhone) {
  std::string headword = GetParam().headword;
  std::vector<LetterSpan> spans = align_spelling(headword, words_of(GetParam().phones));
  std::string spellings;
  // A span is half open, so its length is end - begin. Spans may share letters, as K and S both
  // take the "x" of "box", and may leave letters out, as "laugh" gives "l au g" without its "h".
  for (const LetterSpan& span : spans)
    spellings += (spellings.empty() ? "" : " ") +
                 (span.empty() ? std::string("-") : headword.substr(span.begin, span.end - span.begin));
  EXPECT_EQ(spellings, GetParam().spellings);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SpellingAlignmentTest,
    ::testing::Values(AlignmentCase{"cat", "K AE1 T", "c a t"},
                      AlignmentCase{"cause", "K AA1 Z", "c au s"},
                      AlignmentCase{"new", "N UW1", "n ew"},
                      AlignmentCase{"laugh", "L AE1 F", "l au g"},
                      AlignmentCase{"thought", "TH AO1 T", "t ough t"},
                      AlignmentCase{"gloucester", "G L AO1 S T ER0", "g l ou c t e"},
                      AlignmentCase{"query", "K W IY1 R IY0", "q u e r y"},
                      AlignmentCase{"box", "B AA1 K S", "b o x x"},
                      AlignmentCase{"examples", "IH0 G Z AE1 M P AH0 L Z", "e x x a m p - l s"},
                      AlignmentCase{"rhythm", "R IH1 DH AH0 M", "r y t - m"},
                      AlignmentCase{"aa", "", ""}));

}  // namespace

}  // namespace sayrel::dictionary
