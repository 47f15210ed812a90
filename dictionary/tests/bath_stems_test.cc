#include "dictionary/bath_stems.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sayrel::dictionary {

namespace {

struct StemCase {
  const char* headword;
  const char* stem;  // the letters found ("danc" of dancing), "" for none
};

// GoogleTest picks this up by argument-dependent lookup, so a failing case is shown by its
// headword.
void PrintTo(const StemCase& stem_case, std::ostream* out) { *out << stem_case.headword; }

class BathStemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(BathStemTest, FindsTheStemOfDerivedFormsAndCompounds) {
  static const BathStems stems{{"class", "pass", "dance", "castle", "after", "can't", "path"}};
  // The second halves of compounds ("room" of classroom, "over" of passover) and the first half of
  // newcastle. "age" and "ion" are here so that passage and passion are refused although pass is a
  // stem and the rest is a known word.
  static const std::unordered_set<std::string> headwords{"word", "room", "new", "noon", "age", "ion", "over"};
  std::string headword = GetParam().headword;
  StemMatch match = find_bath_stem(headword, stems, headwords);
  // The range is read only when a stem was found; for dancing it covers the four letters "danc",
  // without the e of the listed stem.
  EXPECT_EQ(match.found ? headword.substr(match.begin, match.end - match.begin) : "", GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Words, BathStemTest,
    ::testing::Values(StemCase{"class", "class"}, StemCase{"classes", "class"},
                      StemCase{"classroom", "class"}, StemCase{"password", "pass"},
                      StemCase{"passover", "pass"}, StemCase{"dancing", "danc"},
                      StemCase{"danced", "dance"}, StemCase{"newcastle", "castle"},
                      StemCase{"afternoon", "after"}, StemCase{"can't", "can't"},
                      StemCase{"paths", "path"}, StemCase{"classic", ""}, StemCase{"passage", ""},
                      StemCase{"passion", ""}, StemCase{"pathetic", ""}, StemCase{"sympathy", ""},
                      StemCase{"dancy", "danc"}, StemCase{"can", ""}));

}  // namespace

}  // namespace sayrel::dictionary
