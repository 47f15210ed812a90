/*
 * Checks the helpers that create temporary files and move a finished file over its target. The
 * fixture points TMPDIR at a fresh directory, so the prefix test knows where names must begin. The
 * replace tests follow the order a caller uses: make a sibling of the target, write it, then hand
 * both paths to replace_with.
 */
#include "facades/temp_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tempfiles_XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(TempFilesTest, TemporaryFileIsNewEmptyPrivateAndPrefixed) {
  std::string first = make_temp_file("phone");
  std::string second = make_temp_file("phone");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(dir_ + "/phone", 0), 0u);
  struct stat info;
  ASSERT_EQ(stat(first.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(TempFilesTest, ReplaceMovesTheWrittenFileInPlace) {
  std::string target = dir_ + "/test.pho";
  std::ofstream(target) << "old";
  std::string written = make_sibling_file(target);
  ASSERT_EQ(written.rfind(target + ".part", 0), 0u);
  std::ofstream(written) << "new";
  ASSERT_TRUE(replace_with(written, target));
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "new");
  // The sibling's name must be gone after the replacement, so no second copy stays behind.
  EXPECT_NE(access(written.c_str(), F_OK), 0);
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the expected mode is 0644.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TempFilesTest, FailedReplaceRemovesTheWrittenFile) {
  std::string written = make_sibling_file(dir_ + "/a.pho");
  EXPECT_FALSE(replace_with(written, dir_ + "/no/such/dir/a.pho"));
  EXPECT_NE(access(written.c_str(), F_OK), 0);
  EXPECT_EQ(make_sibling_file(dir_ + "/no/such/dir/a.pho"), "");
}

}  // namespace
