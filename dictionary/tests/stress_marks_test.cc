#include "dictionary/stress_marks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

// "oa*" is a vowel of primary stress.
std::vector<Phone> phones_of(const std::string& text) {
  std::vector<Phone> phones;
  for (std::string name : words_of(text)) {
    // words_of yields no empty words, so back() has a character to read. "oa*" becomes the name
    // "oa" with primary set.
    bool primary = name.back() == '*';
    if (primary) name.pop_back();
    phones.push_back({name, primary});
  }
  return phones;
}

struct StressCase {
  const char* phones;
  const char* syllabified;
  const char* marked;
};

void PrintTo(const StressCase& stress_case, std::ostream* out) { *out << stress_case.syllabified; }

class StressMarksTest : public ::testing::TestWithParam<StressCase> {};

TEST_P(StressMarksTest, OpensEachStressedSyllable) {
  EXPECT_EQ(mark_primary_stress(phones_of(GetParam().phones), GetParam().syllabified),
            GetParam().marked);
}

// The mark opens the syllable, not the vowel: "l oa*" becomes "* l oa". Two stressed vowels give
// two marks, and a word without stress comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Words, StressMarksTest,
    ::testing::Values(StressCase{"h a l oa*", "h a . l oa", "h a . * l oa"},
                      StressCase{"e* k s t r a", "e k . s t r a", "* e k . s t r a"},
                      StressCase{"k aa* t", "k aa t", "* k aa t"},
                      StressCase{"b l aa* k b er* d", "b l aa k . b er d", "* b l aa k . * b er d"},
                      StressCase{"a", "a", "a"},
                      StressCase{"p r e* z i d a n t", "p r e . z i . d a n t",
                                 "* p r e . z i . d a n t"}));

TEST(StressMarks, RefusesATextThatIsNotThePhones) {
  const std::vector<Phone> phones = phones_of("h a l oa*");
  // In turn: a phone missing at the end, one too many, a different phone, and no text at all.
  for (const char* syllabified : {"h a . l", "h a . l oa oa", "h e . l oa", ""})
    EXPECT_THROW(mark_primary_stress(phones, syllabified), ConversionError) << syllabified;
}

}  // namespace

}  // namespace sayrel::dictionary
