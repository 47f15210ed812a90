/*
 * Tests how words get their pronunciations: from the rules, from a dictionary written to temporary
 * files, from a user's lexicon, and through a cache that lasts from one sentence to the next. The
 * fixture holds a Config and the word buffers of one sentence; a test adds words, runs
 * pronounce_words over the list and reads the result from the words. Sources are switched through
 * pointers in the Config, so a lexicon or dictionary has to live as long as calls use it. In the
 * expected strings, non-empty rule output ends in a blank and dictionary or lexicon output does
 * not, which shows where an answer came from.
 */
#include "phonetizer/pronounce_testing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "phonetizer/allocation.h"
#include "phonetizer/dictionary.h"
#include "phonetizer/lexicon.h"
#include "phonetizer/normalise.h"
#include "phonetizer/pronunciation_cache.h"
#include "phonetizer/syllables.h"
#include "phonetizer/table_lookup.h"
#include "phonetizer/tests/sentence_buffers.h"

namespace tarvox {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class Pronouncing : public testing::Test {
 protected:
  Pronouncing() { config_.n_broad_cats = count_entries(broad_cats); }
  // The dictionary is closed before its files are removed. This also runs after tests that opened
  // no dictionary, and dict_close is then given whatever config_ started with.
  ~Pronouncing() override {
    dict_close(config_.dictionary);
    for (const std::string& path : paths_) std::remove(path.c_str());
  }

  // Takes the slot at count and gives the word its own copy of the text, because the strings are
  // released with the buffers. Nothing here grows the list, so a test has to stay within the 100
  // words SentenceBuffers asks for.
  void add_word(const char* text, int32_t word_class) {
    Word* word = words_.items[words_.count++];
    word->text = checked_strdup(text);
    word->word_class = word_class;
  }

  // Returns the first word's result, so the word has to be the first one added. The std::string is
  // a copy and outlives the buffers.
  std::string pronounce(const char* text, int32_t word_class) {
    add_word(text, word_class);
    pronounce_words(&config_, &words_);
    return words_.items[0]->pronunciation;
  }

  // Headwords in the order given; false when the dictionary reader is not
  // linked in yet.
  bool open_dictionary(const Entries& entries) {
    // The process id keeps test programs running at the same time apart. A second call in one
    // process gets the same names and overwrites the files.
    std::string base = testing::TempDir() + "pronounce_test_" + std::to_string(getpid());
    paths_ = {base + ".idx", base + ".key", base + ".dct"};
    std::string index, keys, pronunciations;
    for (const auto& [headword, pronunciation] : entries) {
      // An index record is two 32-bit offsets, low byte first: where the headword starts in the
      // keys, then where its pronunciation starts. Both are taken before the strings are appended.
      // With "hello" / "h e l * ou" followed by "us", the second record holds 6 and 11, the
      // lengths of the first two strings with their closing zero bytes.
      for (uint32_t offset :
           {static_cast<uint32_t>(keys.size()), static_cast<uint32_t>(pronunciations.size())})
        for (int byte = 0; byte < 4; ++byte) index += static_cast<char>(offset >> (8 * byte));
      // Adding the character '\0' appends a real zero byte. The literal "\0" would append nothing,
      // and the entries would run together.
      keys += headword + '\0';
      pronunciations += pronunciation + '\0';
    }
    write_file(paths_[0], index);
    write_file(paths_[1], keys);
    write_file(paths_[2], pronunciations);
    config_.dictionary = dict_open(paths_[0].c_str(), paths_[1].c_str(), paths_[2].c_str());
    return config_.dictionary != nullptr;
  }

  // ASSERT_NE needs a function that returns void, so writing is kept out of open_dictionary.
  // Binary mode keeps the offset bytes unchanged on platforms that translate line ends.
  static void write_file(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  Config config_{};
  SentenceBuffers buffers_;
  // A reference into buffers_, which therefore has to be declared first.
  WordList& words_ = buffers_.words;
  std::vector<std::string> paths_;
};

// The forms a rules pronunciation takes, from the normaliser's result with its
// closing mark dropped to the stressed text.
struct Steps {
  const char* rules;
  const char* syllabified;
  const char* stressed;
};
// gtest prints the parameter of a failing case through this operator rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Steps& s) { return out << s.rules; }

class PronunciationStepsTest : public Pronouncing, public testing::WithParamInterface<Steps> {};

TEST_P(PronunciationStepsTest, SyllabifiesThenStresses) {
  // Only the last string is freed here: the heap copy goes into syllabify and its result into
  // assign_stress. The syllables are compared before assign_stress receives them and are not
  // touched afterwards.
  char* syllables = syllabify(checked_strdup(GetParam().rules), &config_);
  EXPECT_STREQ(syllables, GetParam().syllabified);
  char* stressed = assign_stress(syllables);
  EXPECT_STREQ(stressed, GetParam().stressed);
  std::free(stressed);
}

// Bars part words and dots part syllables. Each word gets one star, directly before a vowel: "h u
// n . d r e d" is stressed on its second syllable, "t w e n . t ee" on its first. The closing
// blank goes away in syllabify and is back after assign_stress.
INSTANTIATE_TEST_SUITE_P(
    Words, PronunciationStepsTest,
    testing::Values(Steps{"k aa t ", "k aa t", "k * aa t "},
                    Steps{"w u n | h u n d r e d | t w e n t ee | th r ee ",
                          "w u n | h u n . d r e d | t w e n . t ee | th r ee",
                          "w * u n | h u n . d r * e d | t w * e n . t ee | th r * ee "}));

TEST_F(Pronouncing, BoundaryWordsGetAnEmptyPronunciation) {
  add_word(",", WC_BOUNDARY);
  add_word("", WC_BOUNDARY);
  pronounce_words(&config_, &words_);
  for (int32_t i = 0; i < words_.count; ++i) {
    ASSERT_NE(words_.items[i]->pronunciation, nullptr) << i;
    EXPECT_STREQ(words_.items[i]->pronunciation, "") << i;
  }
  // Compares addresses, not text: the words' strings are released with the buffers, so two words
  // sharing one empty string would release it twice.
  EXPECT_NE(words_.items[0]->pronunciation, words_.items[1]->pronunciation);
}

TEST_F(Pronouncing, AnEmptySpokenResultGivesAnEmptyRulesPronunciation) {
  EXPECT_STREQ(rules_pronunciation("", &config_), "");
}

TEST_F(Pronouncing, WithoutADictionaryNothingIsLookedUp) {
  EXPECT_EQ(dictionary_pronunciation("cat", &config_), nullptr);
}

// Without dictionary entries every word goes to the rules.
struct WordCase {
  Entries dictionary;
  const char* text;
  int32_t word_class;
  const char* pronunciation;
  bool by_rules;
};
std::ostream& operator<<(std::ostream& out, const WordCase& w) { return out << w.text; }

class PronounceWordsTest : public Pronouncing, public testing::WithParamInterface<WordCase> {};

TEST_P(PronounceWordsTest, StressesOnlyWhatTheRulesSay) {
  const WordCase& word = GetParam();
  // An empty list means that no dictionary is opened, not that an empty one is.
  if (!word.dictionary.empty()) {
    ASSERT_TRUE(open_dictionary(word.dictionary));
  }
  EXPECT_EQ(pronounce(word.text, word.word_class), word.pronunciation);
}

const char* const kHundredAndTwentyThree =
    "w * u n | h u n . d r * e d | t w * e n . t ee | th r * ee ";

// The exact spelling is tried before lower case: with both headwords present, "Hello" and "hello"
// get different answers, while "THE" falls back to "the". Dictionary entries gain syllable dots
// but no stress, so "dh a" stays unstressed where the rules give "dh * a ". A word missing from an
// open dictionary goes to the rules, and a boundary stays empty even if its text is a headword.
INSTANTIATE_TEST_SUITE_P(
    Words, PronounceWordsTest,
    testing::Values(WordCase{{}, "cat", WC_CONTENT, "k * aa t ", true},
                    WordCase{{}, "CAT", WC_CONTENT, "k * aa t ", true},
                    WordCase{{}, "the", WC_FUNCTION, "dh * a ", true},
                    WordCase{{}, "123", WC_CONTENT, kHundredAndTwentyThree, true},
                    WordCase{{}, "10am", WC_CONTENT, "t * e n | * ai | * e m ", true},
                    WordCase{{{"dog", "d * o g"}}, "cat", WC_CONTENT, "k * aa t ", true},
                    WordCase{{{"hello", "h e l * ou"}}, "Hello", WC_CONTENT, "h e l . * ou", false},
                    WordCase{{{"Hello", "h u l * ou"}, {"hello", "h e l * ou"}},
                             "Hello",
                             WC_CONTENT,
                             "h u l . * ou",
                             false},
                    WordCase{{{"Hello", "h u l * ou"}, {"hello", "h e l * ou"}},
                             "hello",
                             WC_CONTENT,
                             "h e l . * ou",
                             false},
                    WordCase{{{"the", "dh a"}}, "THE", WC_CONTENT, "dh a", false},
                    WordCase{{{",", "k aa"}}, ",", WC_BOUNDARY, "", false}));

// The user's lexicon comes before the dictionary: as written, then in lower
// case. Its entries are in the dictionary's form.
struct LexiconCase {
  Entries lexicon;
  const char* text;
  const char* pronunciation;
};
std::ostream& operator<<(std::ostream& out, const LexiconCase& w) { return out << w.text; }

class LexiconWordsTest : public Pronouncing, public testing::WithParamInterface<LexiconCase> {};

TEST_P(LexiconWordsTest, ComesBeforeTheDictionary) {
  ASSERT_TRUE(open_dictionary({{"hello", "h e l * ou"}, {"us", "* u s"}}));
  Lexicon lexicon;
  for (const auto& [headword, pronunciation] : GetParam().lexicon)
    lexicon.pronunciations[headword] = pronunciation;
  // The lexicon is local and is gone before the fixture is destroyed; the fixture's destructor
  // reads only the dictionary from config_.
  config_.lexicon = &lexicon;
  EXPECT_EQ(pronounce(GetParam().text, WC_CONTENT), GetParam().pronunciation);
}

// A capitalised headword does not serve a lower-case word: with only "Hello" in the lexicon,
// "hello" takes the dictionary's "h e l . * ou". In the same way "US" and "us" stay two different
// words. An entry that already has its dot, as "dengler" does, is not divided again.
INSTANTIATE_TEST_SUITE_P(
    Words, LexiconWordsTest,
    testing::Values(LexiconCase{{}, "Hello", "h e l . * ou"},
                    LexiconCase{{{"hello", "h u l * ou"}}, "HELLO", "h u l . * ou"},
                    LexiconCase{{{"Hello", "h u l * ou"}}, "Hello", "h u l . * ou"},
                    LexiconCase{{{"Hello", "h u l * ou"}}, "hello", "h e l . * ou"},
                    LexiconCase{{{"US", "y uu | * e s"}}, "US", "y uu | * e s"},
                    LexiconCase{{{"US", "y uu | * e s"}}, "us", "* u s"},
                    LexiconCase{{{"dengler", "d * e ng . l a"}}, "Dengler", "d * e ng . l a"}));

// With the engine's pronunciation cache, as config_init sets it up.
class PronouncingWithCache : public Pronouncing {
 protected:
  PronouncingWithCache() { config_.pronunciations = pronunciation_cache_new(); }
  // Runs before the base destructor, so the cache is freed while the dictionary is still open.
  ~PronouncingWithCache() override { pronunciation_cache_free(config_.pronunciations); }

  // Pronounces the words as one sentence, then releases it.
  std::vector<std::string> pronounce_sentence(std::initializer_list<const char*> texts) {
    for (const char* text : texts) add_word(text, WC_CONTENT);
    pronounce_words(&config_, &words_);
    std::vector<std::string> pronunciations;
    for (int32_t i = 0; i < words_.count; ++i) pronunciations.push_back(words_.items[i]->pronunciation);
    reset_sentence(&buffers_.text, &words_);
    // add_word writes at count, so the next sentence starts again from the first slot.
    words_.count = 0;
    return pronunciations;
  }
};

TEST_F(PronouncingWithCache, ARepeatedWordGetsWhatItGotFirst) {
  ASSERT_TRUE(open_dictionary({{"hello", "h e l * ou"}}));
  using Words = std::vector<std::string>;
  EXPECT_EQ(pronounce_sentence({"Hello", "cat", "hello", "cat", "Hello"}),
            (Words{"h e l . * ou", "k * aa t ", "h e l . * ou", "k * aa t ", "h e l . * ou"}));
  // Asks again after the first sentence's words were released, so a kept result must not depend on
  // their strings.
  EXPECT_EQ(pronounce_sentence({"cat", "Hello"}), (Words{"k * aa t ", "h e l . * ou"}));
}

// A new dictionary may stand where the old one stood in memory; its words are its own.
TEST_F(PronouncingWithCache, AnotherDictionaryIsLookedUpAfresh) {
  ASSERT_TRUE(open_dictionary({{"cat", "k aa t"}}));
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k aa t"});
  dict_close(config_.dictionary);
  ASSERT_TRUE(open_dictionary({{"cat", "k * aa t"}}));
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k * aa t"});
  dict_close(config_.dictionary);
  // Needed twice over: it sends the last "cat" to the rules, and it keeps the fixture's destructor
  // from closing the same dictionary again.
  config_.dictionary = nullptr;
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k * aa t "});
}

TEST_F(PronouncingWithCache, ALexiconSetLaterIsLookedUpAfresh) {
  ASSERT_TRUE(open_dictionary({{"cat", "k aa t"}}));
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k aa t"});
  Lexicon lexicon;
  lexicon.pronunciations["cat"] = "k * ar t";
  config_.lexicon = &lexicon;
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k * ar t"});
  // Taking the lexicon away has to bring back the dictionary's answer, not the one kept while the
  // lexicon was set.
  config_.lexicon = nullptr;
  EXPECT_EQ(pronounce_sentence({"cat"}), std::vector<std::string>{"k aa t"});
}

// Counts occurrences that do not overlap, since the search resumes after each match: "aa" is found
// twice in "aaaa". The part must not be empty, or the position would not advance.
size_t count_of(const std::string& text, const std::string& part) {
  size_t times = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++times;
  return times;
}

// A result served from the cache must not swallow the message. One word may print it more than
// once, so the count for a single "odd" is measured first and two words are expected to give
// exactly double.
TEST_F(PronouncingWithCache, AWordThatMakesADiagnosticMakesItEachTime) {
  ASSERT_TRUE(open_dictionary({{"odd", "k qq t"}}));
  const char* message = "Something gone wrong with broad_cats";
  testing::internal::CaptureStderr();
  std::vector<std::string> once = pronounce_sentence({"odd"});
  size_t said_once = count_of(testing::internal::GetCapturedStderr(), message);
  testing::internal::CaptureStderr();
  std::vector<std::string> twice = pronounce_sentence({"odd", "odd"});
  size_t said_twice = count_of(testing::internal::GetCapturedStderr(), message);
  EXPECT_GT(said_once, 0u);
  EXPECT_EQ(said_twice, 2 * said_once);
  EXPECT_EQ(twice, (std::vector<std::string>{once[0], once[0]}));
}

}  // namespace

}  // namespace tarvox
