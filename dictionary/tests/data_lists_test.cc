#include "dictionary/data_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "dictionary/conversion_error.h"
#include "dictionary/tests/word_lists.h"

namespace sayrel::dictionary {

namespace {

class DataListsTest : public ::testing::Test {
 protected:
  // Runs after each test; unlink merely fails when the test wrote no file.
  void TearDown() override { unlink(path_.c_str()); }

  const std::string& file_holding(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Each call replaces the earlier text, so a list must be read before the
    // next one is written.
    std::ofstream(path_) << text;
    return path_;
  }

  // The process id keeps test processes that run at the same time from sharing a file.
  std::string path_ = ::testing::TempDir() + "data_lists_test_" + std::to_string(getpid()) + ".txt";
};

TEST_F(DataListsTest, ReadsEachListSkippingCommentsAndBlankLines) {
  EXPECT_EQ(read_bath_stems(file_holding("# stems\nclass\n\n  can't  # with a comment\n")).stems,
            (std::vector<std::string>{"class", "can't"}));

  Overrides overrides = read_overrides(file_holding("# overrides\nof  OH1 V\nfrom F R OH1 M\n"));
  EXPECT_EQ(overrides.size(), 2u);
  EXPECT_EQ(overrides["of"], words_of("OH1 V"));

  Homographs homographs = read_homographs(file_holding("read 2   # present tense\nlive 2\n"));
  EXPECT_EQ(homographs, (Homographs{{"live", 2}, {"read", 2}}));
}

TEST_F(DataListsTest, RefusesMalformedLinesNamingTheLine) {
  struct BadList {
    // The readers return different types; the lambdas below drop the result, and as they capture
    // nothing they convert to this one pointer type.
    void (*read)(const std::string&);
    const char* text;
  };
  auto stems = [](const std::string& path) { read_bath_stems(path); };
  auto overrides = [](const std::string& path) { read_overrides(path); };
  auto homographs = [](const std::string& path) { read_homographs(path); };
  // Stems must be one lower-case word a line. Overrides need phones, a known stress digit and no
  // repeated word. Homographs need a number above 1 and no repeated word.
  for (const BadList& bad : {BadList{stems, "class\nPass\n"}, BadList{stems, "class pass\n"},
                             BadList{overrides, "of\n"}, BadList{overrides, "of OH1 V\nof AH0 V\n"},
                             BadList{overrides, "of OH3 V\n"},
                             BadList{homographs, "read\n"}, BadList{homographs, "read 1\n"},
                             BadList{homographs, "read two\n"}, BadList{homographs, "read 2\nread 3\n"}}) {
    const std::string& path = file_holding(std::string("# list\n") + bad.text);
    try {
      bad.read(path);
      ADD_FAILURE() << "accepted: " << bad.text;
    } catch (const ConversionError& error) {
      // The message must hold the path followed by a colon, the place where a position in the file
      // would follow.
      EXPECT_NE(std::string(error.what()).find(path + ":"), std::string::npos) << error.what();
    }
  }
}

TEST_F(DataListsTest, RefusesAMissingFile) {
  EXPECT_THROW(read_bath_stems(path_ + ".missing"), ConversionError);
  EXPECT_THROW(read_overrides(path_ + ".missing"), ConversionError);
  EXPECT_THROW(read_homographs(path_ + ".missing"), ConversionError);
}

}  // namespace

}  // namespace sayrel::dictionary
