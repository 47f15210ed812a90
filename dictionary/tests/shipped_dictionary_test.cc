/*
 * Opens the built English dictionary once for the whole suite and checks the data rather than the
 * code that reads it. The tests share that one handle and only read from it, so their order
 * doesn't matter. One walks the raw records to check their number and order; the others go through
 * dict_lookup and compare whole pronunciation strings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "phonetizer/dictionary.h"

namespace {

class ShippedDictionaryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string base = std::string(SAYREL_BUILD_DIR) + "/share/sayrel/english";
    dictionary_ = tarvox::dict_open((base + ".idx").c_str(), (base + ".key").c_str(),
                                    (base + ".dct").c_str());
  }
  static void TearDownTestSuite() { tarvox::dict_close(dictionary_); }
  // A fatal failure here keeps the test body from running, so the bodies can dereference the
  // handle without a check of their own.
  void SetUp() override { ASSERT_NE(dictionary_, nullptr); }

  static tarvox::Dictionary* dictionary_;
};

tarvox::Dictionary* ShippedDictionaryTest::dictionary_ = nullptr;

TEST_F(ShippedDictionaryTest, HoldsTheWholeSourceSortedByHeadword) {
  EXPECT_GT(dictionary_->record_count, 120000);
  EXPECT_LT(dictionary_->record_count, 130000);
  // Starts at 1 because each record is compared with the one before it. The strict comparison
  // rules out duplicates as well as disorder: two equal headwords give 0 and fail.
  for (int32_t i = 1; i < dictionary_->record_count; ++i) {
    const char* before = dictionary_->key_text + dictionary_->records[i - 1].key_offset;
    const char* after = dictionary_->key_text + dictionary_->records[i].key_offset;
    ASSERT_LT(std::strcmp(before, after), 0) << before << " " << after;
  }
}

TEST_F(ShippedDictionaryTest, PronouncesWordsInTheEnginesNotation) {
  struct Word {
    const char* headword;
    const char* pronunciation;
  };
  // EXPECT_STREQ counts null as different from a string, so a headword that isn't found fails
  // under its own name and the loop goes on.
  for (const Word& word : {Word{"hello", "h a . * l oa"}, Word{"dog", "* d o g"},
                           Word{"thought", "* th aw t"}, Word{"father", "* f ar . dh a"},
                           Word{"'bout", "* b ou t"}})
    EXPECT_STREQ(tarvox::dict_lookup(dictionary_, word.headword), word.pronunciation)
        << word.headword;
  EXPECT_EQ(tarvox::dict_lookup(dictionary_, "hello(2)"), nullptr);
}

// The British forms of common words that the American source gets wrong, one
// for each cause the converter deals with.
TEST_F(ShippedDictionaryTest, PronouncesCommonWordsTheBritishWay) {
  struct Word {
    const char* headword;
    const char* pronunciation;
  };
  for (const Word& word :
       {Word{"of", "* o v"}, Word{"from", "* f r o m"}, Word{"what", "* w o t"}, Word{"was", "* w o z"},
        Word{"after", "* ar f . t a"}, Word{"class", "* k l ar s"}, Word{"every", "* e . v a . r ee"},
        Word{"new", "* n y uu"}, Word{"variable", "* v air . r ee . a . b a l"},
        Word{"library", "* l ie . b r a . r ee"}, Word{"sorry", "* s o . r ee"},
        Word{"current", "* k u . r a n t"}, Word{"birmingham", "* b er . m i . ng a m"},
        Word{"read", "* r ee d"}, Word{"classic", "* k l aa . s i k"}})
    EXPECT_STREQ(dict_lookup(dictionary_, word.headword), word.pronunciation) << word.headword;
}

}  // namespace
