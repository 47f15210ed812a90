#include "facades/vkTarvox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// File-level because the hook is a plain function and cannot carry the fixture with it.
std::vector<std::string> boxes;
void capture_box(const char* text, const char* caption) {
  boxes.push_back(std::string(caption) + ": " + text);
}

// Uses lstat, since stat would follow the link and describe what it leads to.
bool is_link(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

class VkTarvoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vktarvox_XXXXXX";
    dir_ = mkdtemp(pattern);
    temp_ = dir_ + "/tmp";
    mkdir(temp_.c_str(), 0700);
    // Temporary files go to a directory inside dir_, so dir_ itself holds one entry before a test
    // adds any. The counts below include it.
    setenv("TMPDIR", temp_.c_str(), 1);
    boxes.clear();
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    // Write permission is given back first, because rm cannot take entries out of a directory that
    // lacks it, and one test makes such a directory.
    std::system(("chmod -R u+w '" + dir_ + "'; rm -rf '" + dir_ + "'").c_str());
  }
  // Counts by asking the shell whether the number of names equals 0, 1 and so on up to 9. Ten or
  // more gives -1, which matches no expected count. Hidden names are included.
  int entries(const std::string& dir) {
    std::string command = "test $(ls -A '" + dir + "' | wc -l) -eq ";
    for (int n = 0; n < 10; ++n)
      if (std::system((command + std::to_string(n)).c_str()) == 0) return n;
    return -1;
  }

  std::string dir_;
  std::string temp_;
};

TEST_F(VkTarvoxTest, ConversionLeavesNoTemporaryFile) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  EXPECT_EQ(tarvox.Init(), 1);
  std::string result;
  EXPECT_EQ(tarvox.TextToPhonemes("Hello world.", result), 1);
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello world.", dir_ + "/test.pho"), 1);
  // Both conversions have run by now, so neither may leave its working files behind.
  EXPECT_EQ(entries(temp_), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VkTarvoxTest, ResultIsAppendedToWhatTheCallerHad) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string alone, appended = "before\n";
  ASSERT_EQ(tarvox.TextToPhonemes("One. Two.", alone), 1);
  ASSERT_EQ(tarvox.TextToPhonemes("One. Two.", appended), 1);
  // The conversion adds to the caller's string and does not clear it first. A caller that reuses a
  // string gets both texts.
  EXPECT_EQ(appended, "before\n" + alone);
}

TEST_F(VkTarvoxTest, PhonemeFileHoldsWhatTheStringConversionReturns) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string expected;
  ASSERT_EQ(tarvox.TextToPhonemes("The cat sat.", expected), 1);
  std::string path = dir_ + "/test.pho";
  // The old content is 5000 characters long, so any tail of it that survived the write would make
  // the comparison fail.
  std::ofstream(path) << std::string(5000, 'z');
  ASSERT_EQ(tarvox.TextToPhonemeFile("The cat sat.", path), 1);
  EXPECT_EQ(slurp(path), expected);
  EXPECT_EQ(entries(dir_), 2);  // test.pho and the temporary directory, nothing half-written
}

// Root may write anywhere, so as root the conversion runs as the user nobody, by its
// effective user id, and the checks after it as root again.
TEST_F(VkTarvoxTest, UnwritableTargetFailsWithTheMessageAndLeavesNothing) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string locked = dir_ + "/locked";
  mkdir(locked.c_str(), 0500);
  constexpr uid_t kNobody = 65534;
  bool as_root = geteuid() == 0;
  if (as_root) {
    for (const std::string& path : {dir_, temp_, locked})
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    ASSERT_EQ(seteuid(kNobody), 0) << "running as root, and the user nobody cannot be taken on";
  }
  int converted = tarvox.TextToPhonemeFile("Hello.", locked + "/test.pho");
  if (as_root) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarvox: Cannot open output file"});
  EXPECT_EQ(entries(locked), 0);
  EXPECT_EQ(entries(temp_), 0);
}

TEST_F(VkTarvoxTest, MissingDirectoryFailsWithTheMessageAndLeavesNothing) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  // Missing parent directories are not created, and the failure looks the same to the caller as an
  // unwritable one.
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello.", dir_ + "/no/such/test.pho"), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarvox: Cannot open output file"});
  EXPECT_EQ(entries(temp_), 0);
}

TEST_F(VkTarvoxTest, NoTemporaryDirectoryFailsWithoutChangingTheResult) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  // TMPDIR now names a directory that does not exist, so no working file can be made.
  setenv("TMPDIR", (dir_ + "/gone").c_str(), 1);
  std::string result = "kept";
  EXPECT_EQ(tarvox.TextToPhonemes("Hello.", result), 0);
  EXPECT_EQ(result, "kept");
  // The target's own directory is writable, yet the conversion fails, so writing a phoneme file
  // depends on the temporary directory too. The target must not appear half-made.
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello.", dir_ + "/test.pho"), 0);
  EXPECT_NE(access((dir_ + "/test.pho").c_str(), F_OK), 0);
}

TEST_F(VkTarvoxTest, MissingDictionaryStillInitialises) {
  vkTarvox tarvox(dir_ + "/nowhere/english");
  tarvox.SetMessageBoxHook(capture_box);
  // Init succeeds without its dictionary, and the conversion after it still returns 1.
  EXPECT_EQ(tarvox.Init(), 1);
  std::string result;
  EXPECT_EQ(tarvox.TextToPhonemes("Hello.", result), 1);
}

// A phoneme file reached through symbolic links is written where they lead,
// and the links stay.
TEST_F(VkTarvoxTest, ChainOfLinksIsWrittenThroughAndStays) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string expected;
  ASSERT_EQ(tarvox.TextToPhonemes("Hello world.", expected), 1);
  std::string real = dir_ + "/real.pho", first = dir_ + "/first.pho", second = dir_ + "/second.pho";
  std::ofstream(real) << "old";
  // A relative link is resolved from the directory that holds it, not from the working directory
  // of the process.
  ASSERT_EQ(symlink("real.pho", first.c_str()), 0);
  ASSERT_EQ(symlink(first.c_str(), second.c_str()), 0);
  ASSERT_EQ(tarvox.TextToPhonemeFile("Hello world.", second), 1);
  EXPECT_EQ(slurp(real), expected);
  EXPECT_TRUE(is_link(first));
  EXPECT_TRUE(is_link(second));
  EXPECT_EQ(entries(dir_), 4);  // the three and the temporary directory: no part file
}

// A pipe or a device cannot be replaced by a new file: it is written as it stands.
TEST_F(VkTarvoxTest, PipeReceivesTheTranscriptionAndStaysAPipe) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string expected;
  ASSERT_EQ(tarvox.TextToPhonemes("Hello world.", expected), 1);
  std::string pipe = dir_ + "/pipe.pho";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A reader that does not wait lets the writer open the pipe, and the short
  // transcription fits the pipe's buffer.
  int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello world.", pipe), 1);
  // One byte more than expected is offered, so a surplus byte would be read and fail the
  // comparison.
  std::string received(expected.size() + 1, '\0');
  // read gives -1 on an error. Taking the maximum with 0 turns that into an empty string instead
  // of a huge size.
  received.resize(std::max<ssize_t>(0, read(reader, received.data(), received.size())));
  close(reader);
  EXPECT_EQ(received, expected);
  struct stat info;
  ASSERT_EQ(stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(entries(dir_), 2);
}

TEST_F(VkTarvoxTest, LinkToADeviceIsWrittenThroughAndStays) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string link = dir_ + "/null.pho";
  ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello world.", link), 1);
  EXPECT_TRUE(is_link(link));
  // The link and the temporary directory are the two entries, so no working file was left beside
  // the link.
  EXPECT_EQ(entries(dir_), 2);
}

TEST_F(VkTarvoxTest, DirectoryInPlaceOfTheFileFailsWithTheMessageAndStaysEmpty) {
  vkTarvox tarvox("");
  tarvox.SetMessageBoxHook(capture_box);
  std::string folder = dir_ + "/test.pho";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(tarvox.TextToPhonemeFile("Hello world.", folder), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarvox: Cannot open output file"});
  // The three counts cover the places where a working file could stay: inside the folder, beside
  // it and in the temporary directory.
  EXPECT_EQ(entries(folder), 0);
  EXPECT_EQ(entries(dir_), 2);
  EXPECT_EQ(entries(temp_), 0);
}

}  // namespace
