/*
 * Checks that a temporary file is private, nameless and usable for writing and reading back, and
 * that a failure names the directory and the cause. The fixture points TMPDIR at a new directory
 * for each test, so anything left behind can be seen.
 */
#include "platform/temp_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
  bool dir_is_empty() {
    return std::system(("test -z \"$(ls -A '" + dir_ + "')\"").c_str()) == 0;
  }
  std::string dir_;
};

TEST_F(TempFilesTest, TemporaryFileHasNoNameAndIsPrivate) {
  std::string error;
  std::FILE* file = platform::open_unnamed_temp_file("phone", &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_TRUE(dir_is_empty());
  struct stat info;
  ASSERT_EQ(fstat(fileno(file), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // No links means no directory holds a name for the file, whether it never had one or was
  // unlinked.
  EXPECT_EQ(info.st_nlink, 0u);
  ASSERT_EQ(std::fputs("written", file), 1);
  // C requires a repositioning between writing to a stream and reading from it.
  std::rewind(file);
  char back[16] = {};
  EXPECT_EQ(std::fread(back, 1, sizeof back, file), 7u);
  EXPECT_STREQ(back, "written");
  std::fclose(file);
}

TEST_F(TempFilesTest, AMissingDirectoryIsNamedWithTheCause) {
  setenv("TMPDIR", (dir_ + "/gone").c_str(), 1);
  std::string error;
  EXPECT_EQ(platform::open_unnamed_temp_file("phone", &error), nullptr);
  EXPECT_EQ(error, "cannot make a temporary file in " + dir_ + "/gone: No such file or directory");
}

}  // namespace
