#include "dictionary/dictionary_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/conversion_error.h"
#include "phonetizer/dictionary.h"

namespace sayrel::dictionary {

namespace {

class DictionaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvox::config_init(&config_);
    std::string pattern = ::testing::TempDir() + "dictionary_files_test_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the writable buffer of the string
    // and the name is copied only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    base_ = directory_ + "/english";
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& name : file_names()) unlink((directory_ + "/" + name).c_str());
    rmdir(directory_.c_str());
    tarvox::config_free(&config_);
  }

  std::vector<std::string> file_names() const {
    std::vector<std::string> names;
    DIR* directory = opendir(directory_.c_str());
    while (dirent* entry = readdir(directory))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(directory);
    return names;
  }

  std::string contents(const char* extension) const {
    std::ifstream file(base_ + extension, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  tarvox::Config config_;
  std::string directory_;
  std::string base_;
};

TEST_F(DictionaryFilesTest, WritesSortedFilesTheDictionaryReads) {
  write_dictionary(base_,
                   {{"read", "* r ee d"},
                    {"apple", "* aa . p a l"},
                    {"read", "* r e d"},
                    {"Zulu", "* z uu . l uu"},
                    {"'bout", "* b ou t"}},
                   &config_);
  std::string keys = contents(".key");
  ASSERT_EQ(keys.size(), 22u + tarvox::kDictSealLength);
  EXPECT_EQ(keys.substr(0, 22), std::string("'bout\0Zulu\0apple\0read\0", 22));
  std::string index = contents(".idx");
  EXPECT_EQ(index.size(), 4u * 8u);
  std::string prons = contents(".dct");
  char seal[tarvox::kDictSealLength];
  tarvox::dict_format_seal(
      tarvox::dict_seal(reinterpret_cast<const unsigned char*>(index.data()), index.size(),
                        keys.data(), 22, prons.data(), prons.size()),
      seal);
  EXPECT_EQ(keys.substr(22), std::string(seal, sizeof seal));
  EXPECT_EQ(keys.substr(22, 18), "sorted and sealed ");
  std::unique_ptr<tarvox::Dictionary, void (*)(tarvox::Dictionary*)> dictionary(
      tarvox::dict_open((base_ + ".idx").c_str(), (base_ + ".key").c_str(),
                        (base_ + ".dct").c_str()),
      tarvox::dict_close);
  ASSERT_NE(dictionary, nullptr);
  EXPECT_STREQ(tarvox::dict_lookup(dictionary.get(), "read"), "* r ee d");
  EXPECT_STREQ(tarvox::dict_lookup(dictionary.get(), "apple"), "* aa . p a l");
  EXPECT_STREQ(tarvox::dict_lookup(dictionary.get(), "'bout"), "* b ou t");
}

TEST_F(DictionaryFilesTest, RefusesTokensTheEngineDoesNotKnowAndWritesNothing) {
  for (const char* pronunciation : {"h @ l", "* k aa t#", "K AE T", "h e . l oa+"}) {
    // The good entry stands before the bad one, so a writer that checked entries while writing
    // would leave a file behind.
    EXPECT_THROW(write_dictionary(base_, {{"cat", "* k aa t"}, {"bad", pronunciation}}, &config_),
                 ConversionError)
        << pronunciation;
    EXPECT_TRUE(file_names().empty()) << pronunciation;
  }
}

TEST_F(DictionaryFilesTest, LeavesNothingBehindWhenItCannotWrite) {
  // A directory under the name of the key file makes that file impossible to write, while the
  // others could still be created.
  ASSERT_EQ(mkdir((base_ + ".key").c_str(), 0700), 0);
  EXPECT_THROW(write_dictionary(base_, {{"cat", "* k aa t"}}, &config_), ConversionError);
  // The obstacle would be listed by file_names, so it is removed before the check.
  rmdir((base_ + ".key").c_str());
  EXPECT_TRUE(file_names().empty());
}

}  // namespace

}  // namespace sayrel::dictionary
