/*
 * Tests the store that keeps pronunciations by exact text and word class for one set of sources at
 * a time. find and keep pass the fixture's own cache and default to sources with nothing set. A
 * miss is a null pointer, so misses are compared as pointers and hits as text.
 */
#include "phonetizer/pronunciation_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvox {

namespace {

class PronunciationCacheTest : public testing::Test {
 protected:
  ~PronunciationCacheTest() override { pronunciation_cache_free(cache_); }

  const char* find(const char* text, int32_t word_class,
                   const PronunciationSources& sources = kSources) {
    return pronunciation_cache_find(cache_, sources, text, word_class);
  }
  void keep(const char* text, int32_t word_class, const char* pronunciation,
            const PronunciationSources& sources = kSources) {
    pronunciation_cache_keep(cache_, sources, text, word_class, pronunciation);
  }

  static constexpr PronunciationSources kSources{nullptr, 0, nullptr};
  PronunciationCache* cache_ = pronunciation_cache_new();
};

// "ca" makes sure that a mere prefix does not match. Keeping "cat" a second time replaces its
// first pronunciation.
TEST_F(PronunciationCacheTest, FindsWhatWasKeptUnderTheSameWordAndClassOnly) {
  EXPECT_EQ(find("cat", 2), nullptr);
  keep("cat", 2, "k * aa t ");
  EXPECT_STREQ(find("cat", 2), "k * aa t ");
  EXPECT_EQ(find("cat", 1), nullptr);
  EXPECT_EQ(find("Cat", 2), nullptr);
  EXPECT_EQ(find("ca", 2), nullptr);
  keep("cat", 2, "k aa t");
  EXPECT_STREQ(find("cat", 2), "k aa t");
}

TEST_F(PronunciationCacheTest, OtherSourcesFindNothingAndKeepingForThemForgetsTheOld) {
  // Only the addresses of these two variables matter. The number counts as well: 7 and 8 with the
  // same pointer are different sources.
  int dictionary = 0, lexicon = 0;
  PronunciationSources other{&dictionary, 7, nullptr};
  keep("cat", 2, "k * aa t ");
  EXPECT_EQ(find("cat", 2, other), nullptr);
  EXPECT_EQ(find("cat", 2, PronunciationSources{&dictionary, 8, nullptr}), nullptr);
  EXPECT_EQ(find("cat", 2, PronunciationSources{nullptr, 0, &lexicon}), nullptr);
  // Drops what was kept under kSources, so "cat" is afterwards missing even for the sources it was
  // kept with.
  keep("dog", 2, "d * o g ", other);
  EXPECT_STREQ(find("dog", 2, other), "d * o g ");
  EXPECT_EQ(find("cat", 2), nullptr);
  EXPECT_EQ(find("cat", 2, other), nullptr);
}

TEST_F(PronunciationCacheTest, StaysBoundedAndKeepsTheLatestWords) {
  for (int i = 0; i < 100000; ++i) keep(("w" + std::to_string(i)).c_str(), 2, "x");
  EXPECT_STREQ(find("w99999", 2), "x");
  int kept = 0;
  for (int i = 0; i < 100000; ++i) kept += find(("w" + std::to_string(i)).c_str(), 2) != nullptr;
  // Of 100000 different words at most 8192 may remain, whichever they are, as long as the last one
  // is among them.
  EXPECT_LE(kept, 8192);
}

TEST_F(PronunciationCacheTest, DoesNotKeepVeryLongTokens) {
  std::string long_token(65, '7');
  keep(long_token.c_str(), 2, "s * e . v a n ");
  EXPECT_EQ(find(long_token.c_str(), 2), nullptr);
}

}  // namespace

}  // namespace tarvox
