// Phoneme files written to targets that are not plain files: a write follows
// symbolic links and leaves them in place, and a pipe or a device is written
// as it stands instead of being replaced by a new file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message_box.h"
#include "vkTarvox.h"

namespace {

// The hook is a plain function pointer with no room for a context argument, so captured boxes land
// in this shared vector. SetUp empties it to keep one test's messages out of the next.
std::vector<std::string> boxes;
void capture_box(const char* text, const char* caption) {
  boxes.push_back(std::string(caption) + ": " + text);
}

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// lstat looks at the link itself, where stat would follow it and report on the target. A missing
// path gives false.
bool is_link(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class OutputTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/output_targets_XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    dir_ = mkdtemp(pattern);
    boxes.clear();
    set_message_box_hook(capture_box);
    // The string conversion supplies the text that the file tests compare against. A failure here
    // keeps the test body from running.
    ASSERT_EQ(tarvox_.TextToPhonemes(kText, expected_), 1);
  }
  void TearDown() override {
    set_message_box_hook(nullptr);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // grep prints nothing when no name contains "part", and then the shell test succeeds. Targets
  // made in dir_ must therefore avoid that word in their names.
  bool no_part_file_left() {
    return std::system(("test -z \"$(ls -A '" + dir_ + "' | grep part)\"").c_str()) == 0;
  }

  const std::string kText = "Hello world.";
  vkTarvox tarvox_{""};
  std::string expected_;
  std::string dir_;
};

TEST_F(OutputTargets, ChainOfLinksIsWrittenThroughAndStays) {
  std::string real = dir_ + "/real.pho", first = dir_ + "/first.pho", second = dir_ + "/second.pho";
  std::ofstream(real) << "old";
  ASSERT_EQ(symlink("real.pho", first.c_str()), 0);
  // The second link is absolute and the first is relative to its own directory, so both ways of
  // resolving a link are passed on the way to real.pho.
  ASSERT_EQ(symlink(first.c_str(), second.c_str()), 0);
  ASSERT_EQ(tarvox_.TextToPhonemeFile(kText, second), 1);
  EXPECT_EQ(slurp(real), expected_);
  EXPECT_TRUE(is_link(first));
  EXPECT_TRUE(is_link(second));
  EXPECT_TRUE(no_part_file_left());
}

TEST_F(OutputTargets, PipeReceivesTheTranscriptionAndStaysAPipe) {
  std::string pipe = dir_ + "/pipe.pho";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A reader that does not wait lets the writer open the pipe, and the short
  // transcription fits the pipe's buffer.
  int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(tarvox_.TextToPhonemeFile(kText, pipe), 1);
  std::string received;
  char chunk[4096];
  // The write has already ended when reading starts. The loop stops at 0, the end of a drained
  // pipe with no writer, or at -1 on an error.
  ssize_t got;
  while ((got = read(reader, chunk, sizeof chunk)) > 0) received.append(chunk, got);
  close(reader);
  EXPECT_EQ(received, expected_);
  struct stat info;
  ASSERT_EQ(stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(no_part_file_left());
}

TEST_F(OutputTargets, LinkToADeviceIsWrittenThroughAndStays) {
  std::string link = dir_ + "/null.pho";
  ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
  // Nothing can be read back from the null device, so the return value and the surviving link are
  // the evidence.
  EXPECT_EQ(tarvox_.TextToPhonemeFile(kText, link), 1);
  EXPECT_TRUE(is_link(link));
  EXPECT_TRUE(no_part_file_left());
}

TEST_F(OutputTargets, DirectoryFailsWithTheMessageAndStaysEmpty) {
  std::string folder = dir_ + "/test.pho";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(tarvox_.TextToPhonemeFile(kText, folder), 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarvox: Cannot open output file"});
  // ls -A also lists hidden names, so a hidden leftover inside the folder would fail this too.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + folder + "')\"").c_str()), 0);
  EXPECT_TRUE(no_part_file_left());
}

}  // namespace
