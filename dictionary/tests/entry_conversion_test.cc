#include "dictionary/entry_conversion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/conversion_error.h"
#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

SourceEntry entry_of(const char* headword, const char* arpabet) { return {headword, words_of(arpabet)}; }

class EntryConversionTest : public ::testing::Test {
 protected:
  // Every test, and so every case, gets a fresh configuration that TearDown releases again.
  void SetUp() override { tarvox::config_init(&config_); }
  void TearDown() override { tarvox::config_free(&config_); }
  tarvox::Config config_;
};

struct EntryCase {
  const char* headword;
  const char* arpabet;
  const char* pronunciation;
};

void PrintTo(const EntryCase& entry_case, std::ostream* out) { *out << entry_case.headword; }

// WithParamInterface adds the parameter to the existing fixture, so the cases share its
// configuration with the plain test below.
class EntryCaseTest : public EntryConversionTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryCaseTest, GivesASyllabifiedStressedPronunciation) {
  EXPECT_EQ(convert_entry(entry_of(GetParam().headword, GetParam().arpabet), &config_),
            GetParam().pronunciation);
}

// The mark goes to the stressed syllable, not to the start of the word: "h a . * l oa". Consonants
// between vowels are divided, as in "e k . s t r a", and the lone AH0 of "a" has no primary stress
// and so gets no mark.
INSTANTIATE_TEST_SUITE_P(
    Words, EntryCaseTest,
    ::testing::Values(EntryCase{"hello", "HH AH0 L OW1", "h a . * l oa"},
                      EntryCase{"extra", "EH1 K S T R AH0", "* e k . s t r a"},
                      EntryCase{"president", "P R EH1 Z IH0 D AH0 N T", "* p r e . z i . d a n t"},
                      EntryCase{"about", "AH0 B AW1 T", "a . * b ou t"},
                      EntryCase{"street", "S T R IY1 T", "* s t r ee t"},
                      EntryCase{"father", "F AA1 DH ER0", "* f ar . dh a"},
                      EntryCase{"care", "K EH1 R", "* k ai r"},
                      EntryCase{"a", "AH0", "a"}));

TEST_F(EntryConversionTest, RefusesAnEntryWithoutPhones) {
  EXPECT_THROW(convert_entry(entry_of("hello", ""), &config_), ConversionError);
}

}  // namespace

}  // namespace sayrel::dictionary
