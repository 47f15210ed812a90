#include "phonetizer/dictionary_testing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarvox {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A record is 8 bytes, two 32-bit offsets with the low byte first: (1, 258) gives 01 00 00 00 02
// 01 00 00. Shifting the bytes out makes the result independent of the host's byte order.
std::string index_record(uint32_t key_offset, uint32_t pron_offset) {
  std::string bytes;
  for (uint32_t value : {key_offset, pron_offset})
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

struct DictionaryFiles {
  std::string index;
  std::string keys;
  std::string prons;
};

// The three files of a well-formed dictionary holding the entries in order.
DictionaryFiles files_of(const Entries& entries) {
  DictionaryFiles files;
  for (const auto& [word, pron] : entries) {
    // The sizes are read before the strings are appended, so they are the offsets where the new
    // strings will start. With "cat" / "k aa t" first, the second record gets 4 and 7, each string
    // counting its NUL.
    files.index += index_record(files.keys.size(), files.prons.size());
    files.keys += word + '\0';
    files.prons += pron + '\0';
  }
  return files;
}

// unique_ptr does not call its deleter for a null pointer, so a refused open needs no special
// care.
struct Closer {
  void operator()(Dictionary* dictionary) const { dict_close(dictionary); }
};
using DictionaryHandle = std::unique_ptr<Dictionary, Closer>;

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // directory's name.
    std::string pattern = ::testing::TempDir() + "dictionary_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files go first. Some tests have already
    // removed one; unlink then just fails, and the result is ignored.
    for (const char* extension : {".idx", ".key", ".dct"}) unlink(path(extension).c_str());
    rmdir(directory_.c_str());
  }

  std::string path(const char* extension) const { return directory_ + "/english" + extension; }

  void write(const char* extension, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test opens it. Writing again replaces the old content.
    std::ofstream(path(extension), std::ios::binary) << bytes;
  }

  void write_all(const DictionaryFiles& files) const {
    write(".idx", files.index);
    write(".key", files.keys);
    write(".dct", files.prons);
  }

  DictionaryHandle open(DictProblem* problem = nullptr) const {
    return DictionaryHandle(
        dict_open(path(".idx").c_str(), path(".key").c_str(), path(".dct").c_str(), problem));
  }

  DictionaryHandle open_entries(const Entries& entries) const {
    write_all(files_of(entries));
    return open();
  }

 private:
  std::string directory_;
};

struct Lookup {
  const char* word;
  const char* expected;  // null: not found
};

using LookupFunction = const char* (*)(const Dictionary*, const char*);

// Takes the lookup as a parameter so that the exact and the prefix lookup share it. EXPECT_STREQ
// accepts a null result and reports it as a failure, so a missing word does not crash the test.
void expect_lookups(const Dictionary* dictionary, const std::vector<Lookup>& lookups,
                    LookupFunction lookup_function = dict_lookup) {
  for (const Lookup& lookup : lookups) {
    const char* found = lookup_function(dictionary, lookup.word);
    if (lookup.expected)
      EXPECT_STREQ(found, lookup.expected) << lookup.word;
    else
      EXPECT_EQ(found, nullptr) << lookup.word;
  }
}

// The match is exact: other case, a shorter word and a longer word all miss. The headword starting
// with byte 0xE9 checks that a first byte above 0x7F still leads to its own bucket, which a signed
// char used as an index would not do.
TEST_F(DictionaryTest, FindsHeadwordsExactlyAsWritten) {
  DictionaryHandle dictionary = open_entries({{"Apple", "* aa . p a l"},
                                              {"hello", "h a . * l oa"},
                                              {"o'clock", "a . * k l o k"},
                                              {"\xE9t\xE9", "* ai . t ai"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"hello", "h a . * l oa"},
                                    {"Apple", "* aa . p a l"},
                                    {"o'clock", "a . * k l o k"},
                                    {"\xE9t\xE9", "* ai . t ai"},
                                    {"apple", nullptr},
                                    {"Hello", nullptr},
                                    {"hell", nullptr},
                                    {"helloo", nullptr},
                                    {"zebra", nullptr},
                                    {"", nullptr}});
}

// "apple" sits between the two words in b, so the records of b are not one unbroken run, yet both
// must be found.
TEST_F(DictionaryTest, FindsHeadwordsOfRecordsNotGroupedByFirstByte) {
  DictionaryHandle dictionary = open_entries({{"bat", "b aa t"}, {"apple", "aa p a l"}, {"bee", "b ee"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"bee", "b ee"}, {"bat", "b aa t"}, {"apple", "aa p a l"}});
}

TEST_F(DictionaryTest, EarliestRecordOfARepeatedHeadwordWins) {
  DictionaryHandle dictionary = open_entries({{"read", "r ee d"}, {"read", "r e d"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"read", "r ee d"}});
}

// Sorted buckets are bisected: every headword is found, the earliest of equal
// ones wins, and words between, before and after the headwords are not found.
TEST_F(DictionaryTest, FindsEveryHeadwordOfASortedBucket) {
  DictionaryHandle dictionary =
      open_entries({{"raft", "r aa f t"}, {"rat", "r aa t"}, {"read", "r ee d"},
                    {"read", "r e d"},    {"red", "r e d"},  {"reed", "r ee d"},
                    {"rod", "r o d"},     {"rods", "r o d z"}, {"rut", "r u t"}});
  ASSERT_NE(dictionary, nullptr);
  // The misses fall before the first headword ("r", "ra"), between neighbours ("rea", "reads",
  // "ro") and after the last ("ruts", "rv").
  expect_lookups(dictionary.get(),
                 {{"raft", "r aa f t"}, {"rat", "r aa t"}, {"read", "r ee d"}, {"red", "r e d"},
                  {"reed", "r ee d"}, {"rod", "r o d"}, {"rods", "r o d z"}, {"rut", "r u t"},
                  {"r", nullptr}, {"ra", nullptr}, {"rea", nullptr}, {"reads", nullptr},
                  {"ro", nullptr}, {"rv", nullptr}, {"ruts", nullptr}});
}

// One record out of order makes its bucket a plain scan, which still finds all.
TEST_F(DictionaryTest, FindsEveryHeadwordOfAnUnsortedBucket) {
  // "red" after "rod" breaks the order. A bisection that met "rod" first would go on to the left
  // and miss "red".
  DictionaryHandle dictionary =
      open_entries({{"rat", "r aa t"}, {"rod", "r o d"}, {"red", "r e d"}, {"rut", "r u t"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"rat", "r aa t"}, {"red", "r e d"}, {"rod", "r o d"},
                                    {"rut", "r u t"}, {"reed", nullptr}});
}

// The headword file ends with the seal of this index, the headwords before it and the
// pronunciations.
DictionaryFiles sealed(DictionaryFiles files) {
  char seal[kDictSealLength];
  dict_format_seal(dict_seal(reinterpret_cast<const unsigned char*>(files.index.data()),
                             files.index.size(), files.keys.data(), files.keys.size(),
                             files.prons.data(), files.prons.size()),
                   seal);
  files.keys.append(seal, sizeof seal);
  return files;
}

// A sealed index is taken as sorted without a check: every bucket is bisected.
TEST_F(DictionaryTest, TakesASealedIndexAsSorted) {
  write_all(sealed(files_of({{"Zulu", "z uu l uu"}, {"bat", "b aa t"}, {"bee", "b ee"},
                             {"cat", "k aa t"}, {"cats", "k aa t s"}})));
  DictionaryHandle dictionary = open();
  ASSERT_NE(dictionary, nullptr);
  for (int c = 0; c < 256; ++c) EXPECT_TRUE(dictionary->sorted_bucket[c]) << c;
  EXPECT_EQ(dictionary->first_index['b'], 1);
  EXPECT_EQ(dictionary->end_index['b'], 3);
  EXPECT_EQ(dictionary->end_index['a'], 0);
  expect_lookups(dictionary.get(), {{"Zulu", "z uu l uu"}, {"bat", "b aa t"}, {"bee", "b ee"},
                                    {"cat", "k aa t"}, {"cats", "k aa t s"}, {"be", nullptr},
                                    {"sorted and sealed ", nullptr}, {"zulu", nullptr}});
  // The order is not checked again: a seal made for an index out of order is believed.
  write_all(sealed(files_of({{"bee", "b ee"}, {"bat", "b aa t"}})));
  EXPECT_TRUE(open()->sorted_bucket[static_cast<unsigned char>('b')]);
}

// A seal that no longer fits says that a file changed or was cut short after it was
// written: the dictionary is refused, naming the index.
TEST_F(DictionaryTest, RefusesADictionaryWhoseSealDoesNotFit) {
  DictionaryFiles changed_index = sealed(files_of({{"apple", "aa p a l"}, {"bat", "b aa t"}, {"bee", "b ee"}}));
  changed_index.index = index_record(6, 9) + index_record(0, 0) + index_record(10, 16);
  DictionaryFiles changed_keys = sealed(files_of({{"rat", "r aa t"}, {"red", "r e d"}, {"rod", "r o d"}}));
  changed_keys.keys.replace(4, 3, "zed");
  DictionaryFiles cut_index = sealed(files_of({{"rat", "r aa t"}, {"red", "r e d"}}));
  cut_index.index.resize(8);
  DictionaryFiles changed_prons = sealed(files_of({{"rat", "r aa t"}, {"red", "r e d"}}));
  changed_prons.prons[2] = 'e';
  for (const DictionaryFiles& files : {changed_index, changed_keys, cut_index, changed_prons}) {
    write_all(files);
    DictProblem problem;
    EXPECT_EQ(open(&problem), nullptr);
    EXPECT_EQ(problem.file, kDictIndex);
    EXPECT_TRUE(problem.damaged);
    EXPECT_EQ(problem.what.rfind("does not fit the seal", 0), 0u) << problem.what;
  }
}

// A FIFO would block a reader until some writer came; it is no dictionary.
TEST_F(DictionaryTest, RefusesAFifoInPlaceOfAFileWithoutWaiting) {
  for (const char* fifo : {".idx", ".key", ".dct"}) {
    // The FIFO of the round before has to go first: opening it for writing with no reader would
    // block write_all.
    for (const char* extension : {".idx", ".key", ".dct"}) unlink(path(extension).c_str());
    write_all(files_of({{"cat", "k aa t"}}));
    unlink(path(fifo).c_str());
    ASSERT_EQ(mkfifo(path(fifo).c_str(), 0600), 0);
    EXPECT_EQ(open(), nullptr) << fifo;
  }
}

// The index is 12 bytes long, one record of 8 and half of another, and must count as one record.
TEST_F(DictionaryTest, IgnoresTheBytesOfAnIncompleteLastRecord) {
  DictionaryFiles files = files_of({{"cat", "k aa t"}});
  files.index += index_record(0, 0).substr(0, 4);
  write_all(files);
  DictionaryHandle dictionary = open();
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->record_count, 1);
  expect_lookups(dictionary.get(), {{"cat", "k aa t"}});
}

// All three files exist with no bytes in them, which is valid, unlike a missing file. 0xFF tries
// the last bucket, at the upper edge of the tables.
TEST_F(DictionaryTest, OpensAnEmptyDictionaryThatFindsNothing) {
  write_all({});
  DictionaryHandle dictionary = open();
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->record_count, 0);
  expect_lookups(dictionary.get(), {{"a", nullptr}, {"\xFF", nullptr}});
}

TEST_F(DictionaryTest, RefusesADictionaryWithAMissingFile) {
  for (const char* missing : {".idx", ".key", ".dct"}) {
    // Each round writes all three files again, so only the one named is missing.
    write_all(files_of({{"cat", "k aa t"}}));
    unlink(path(missing).c_str());
    EXPECT_EQ(open(), nullptr) << missing;
  }
}

TEST_F(DictionaryTest, RefusesADirectoryInPlaceOfAFile) {
  write_all(files_of({{"cat", "k aa t"}}));
  unlink(path(".key").c_str());
  ASSERT_EQ(mkdir(path(".key").c_str(), 0700), 0);
  EXPECT_EQ(open(), nullptr);
  // The unlink in TearDown cannot remove a directory, and one left here would keep the temporary
  // directory from being removed.
  rmdir(path(".key").c_str());
}

// Files cut short, overwritten or swapped leave records that point past the end of a
// file or at an empty string: the dictionary is refused, naming the file and the record,
// and nothing outside the files is read.
struct CorruptCase {
  const char* name;
  DictionaryFiles files;
  int file;
  const char* what;
};

void PrintTo(const CorruptCase& corrupt_case, std::ostream* out) { *out << corrupt_case.name; }

class CorruptDictionaryTest : public DictionaryTest,
                              public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptDictionaryTest, IsRefusedWithTheFileAndTheRecord) {
  write_all(GetParam().files);
  DictProblem problem;
  EXPECT_EQ(open(&problem), nullptr);
  EXPECT_EQ(problem.file, GetParam().file);
  EXPECT_TRUE(problem.damaged);
  EXPECT_EQ(problem.what, GetParam().what);
}

// The extra record comes first, so a lookup that stopped at a bad record would miss the good ones
// behind it. The headwords take 8 bytes, with "cat" at 0 and "dog" at 4; the pronunciations take
// 13.
DictionaryFiles with_extra_record(uint32_t key_offset, uint32_t pron_offset) {
  DictionaryFiles files = files_of({{"cat", "k aa t"}, {"dog", "d o g"}});
  files.index.insert(0, index_record(key_offset, pron_offset));
  return files;
}

DictionaryFiles with_empty_texts() {
  DictionaryFiles files = files_of({{"cat", "k aa t"}});
  files.keys.clear();
  files.prons.clear();
  return files;
}

DictionaryFiles with_empty_pronunciation() {
  DictionaryFiles files = files_of({{"cat", "k aa t"}, {"dog", "d o g"}});
  files.prons[files.prons.size() - 6] = '\0';
  return files;
}

constexpr const char kPastTheEnd[] = "is shorter than its index says: record 1 points past its end";

INSTANTIATE_TEST_SUITE_P(
    Corrupt, CorruptDictionaryTest,
    ::testing::Values(
        CorruptCase{"KeyPastTheEndOfItsFile", with_extra_record(1000000, 0), kDictKeys, kPastTheEnd},
        CorruptCase{"KeyAtTheEndOfItsFile", with_extra_record(8, 0), kDictKeys, kPastTheEnd},
        CorruptCase{"KeyAtTheLargestOffset", with_extra_record(0xFFFFFFFF, 0), kDictKeys, kPastTheEnd},
        CorruptCase{"PronunciationPastTheEndOfItsFile", with_extra_record(4, 0xFFFFFFF0),
                    kDictPronunciations, kPastTheEnd},
        CorruptCase{"EmptyHeadword", with_extra_record(3, 0), kDictKeys,
                    "has no headword where record 1 points"},
        CorruptCase{"EmptyPronunciation", with_empty_pronunciation(), kDictPronunciations,
                    "has no pronunciation where record 2 points"},
        CorruptCase{"EmptyTextFiles", with_empty_texts(), kDictKeys, kPastTheEnd}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// The last strings may lack their NUL: the buffers end with one of their own.
TEST_F(DictionaryTest, ReadsLastStringsWithoutTheirNul) {
  DictionaryFiles files = files_of({{"cat", "k aa t"}, {"dog", "d o g"}});
  files.keys.pop_back();
  files.prons.pop_back();
  write_all(files);
  DictionaryHandle dictionary = open();
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"cat", "k aa t"}, {"dog", "d o g"}, {"do", nullptr}});
}

// The files are copied when opened: changing them afterwards changes nothing.
TEST_F(DictionaryTest, KeepsAnsweringWhenItsFilesAreCutShortAfterwards) {
  DictionaryHandle dictionary = open_entries({{"cat", "k aa t"}, {"dog", "d o g"}});
  ASSERT_NE(dictionary, nullptr);
  for (const char* extension : {".idx", ".key", ".dct"}) ASSERT_EQ(truncate(path(extension).c_str(), 0), 0);
  expect_lookups(dictionary.get(), {{"cat", "k aa t"}, {"dog", "d o g"}});
}

// The first letter of the key is raised to upper case to choose the bucket, and the first record
// there that begins with the key wins. "app" passes over "Ap", which is shorter than the key, and
// stops at "APPLE", while "a" already fits "Ap". An empty key finds nothing, although it would be
// a prefix of every headword.
TEST_F(DictionaryTest, PrefixLookupIgnoresCaseWithinTheUpperCaseBucket) {
  DictionaryHandle dictionary = open_entries(
      {{"Ap", "short"}, {"APPLE", "aa p a l"}, {"Apple", "* aa . p a l"}, {"apple", "lower"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(),
                 {{"APP", "aa p a l"},
                  {"app", "aa p a l"},
                  {"ApPlE", "aa p a l"},
                  {"a", "short"},
                  {"applex", nullptr},
                  {"b", nullptr},
                  {"", nullptr}},
                 dict_lookup_prefix);
}

// Even a key in lower case is looked for among the headwords in A, so "apple" in the bucket of a
// is never reached.
TEST_F(DictionaryTest, PrefixLookupNeverFindsLowerCaseHeadwords) {
  DictionaryHandle dictionary = open_entries({{"apple", "aa p a l"}});
  ASSERT_NE(dictionary, nullptr);
  expect_lookups(dictionary.get(), {{"app", nullptr}}, dict_lookup_prefix);
}

}  // namespace

}  // namespace tarvox
