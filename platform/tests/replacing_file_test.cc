// The replacing-file writer: what it replaces, what it keeps, what it refuses.
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/whole_files.h"

namespace {

namespace fs = std::filesystem;

// A user who owns nothing of the test's.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// A file that cannot be opened gives "" just as an empty one does, so the tests compare with text
// that is not empty.
std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// The mask keeps the set-user-ID, set-group-ID and sticky bits beside the nine permission bits.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Each test works in a new directory of its own, so the list of its entries shows exactly what the
// writer made or left there.
class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique part over the X's, so the pattern must be an array that can be
    // changed.
    char pattern[] = "/tmp/replacing_XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // The iterator leaves out only "." and "..", so a leftover ".part" file would show up here.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
    return names;
  }
  // Writes `content` to `name` through the writer; "" on success, else the error.
  std::string replace(const std::string& name, const std::string& content) {
    std::string error;
    // An empty name is passed on as it is; joined to the directory it would name the directory
    // instead of no file.
    return platform::write_whole_file(name.empty() ? "" : path(name), content, &error) ? "" : error;
  }

  std::string dir_;
};

TEST_F(ReplacingFileTest, ANewFileGetsTheModeANewFileGets) {
  EXPECT_EQ(replace("new.pho", "content"), "");
  EXPECT_EQ(slurp(path("new.pho")), "content");
  // The mask can be read only by setting another, so it is put back at once. With a mask of 022
  // the expected mode is 0644.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(mode_of(path("new.pho")), 0666 & ~mask);
  EXPECT_EQ(entries(), std::set<std::string>{"new.pho"});
}

TEST_F(ReplacingFileTest, WhileItIsWrittenNothingStandsBesideTheTarget) {
  std::ofstream(path("test.pho")) << "old";
  platform::ReplacingFile file(path("test.pho"));
  std::string error;
  ASSERT_TRUE(file.open(&error)) << error;
  std::fputs("half", file.stream());
  // Without the flush "half" could still sit in the stream's buffer, and the old content would
  // prove nothing about where the writing goes.
  std::fflush(file.stream());
  EXPECT_EQ(entries(), std::set<std::string>{"test.pho"});
  EXPECT_EQ(slurp(path("test.pho")), "old");
  file.abandon();
  EXPECT_EQ(entries(), std::set<std::string>{"test.pho"});
  EXPECT_EQ(slurp(path("test.pho")), "old");
}

// A long file goes to the disk while it is written, and its first windows leave the page
// cache; what is written back over its start at the end (as a WAV header's sizes are), and
// what follows, still land where they were written.
TEST_F(ReplacingFileTest, ALongFileKeepsEveryByteWhereItWasWritten) {
  constexpr size_t kBlock = 1 << 20;
  constexpr int kBlocks = 26;  // past three windows of the disk writing
  platform::ReplacingFile file(path("long.wav"));
  std::string error;
  ASSERT_TRUE(file.open(&error)) << error;
  std::FILE* stream = file.stream();
  for (int i = 0; i < kBlocks; ++i)
    ASSERT_EQ(std::fwrite(std::string(kBlock, static_cast<char>('a' + i)).data(), 1, kBlock, stream),
              kBlock);
  long end = std::ftell(stream);
  ASSERT_EQ(end, static_cast<long>(kBlocks * kBlock));
  ASSERT_EQ(std::fseek(stream, 2, SEEK_SET), 0);
  std::fputs("HEAD", stream);
  ASSERT_EQ(std::fseek(stream, 0, SEEK_END), 0);
  std::fputs("tail", stream);
  ASSERT_TRUE(file.commit(&error)) << error;

  std::string written = slurp(path("long.wav"));
  ASSERT_EQ(written.size(), kBlocks * kBlock + 4);
  EXPECT_EQ(written.substr(0, 8), "aaHEADaa");
  for (int i = 0; i < kBlocks; ++i)
    EXPECT_EQ(written.find_first_not_of(static_cast<char>('a' + i), i * kBlock + (i == 0 ? 6 : 0)),
              (i + 1) * kBlock)
        << "block " << i;
  EXPECT_EQ(written.substr(kBlocks * kBlock), "tail");
  EXPECT_EQ(entries(), std::set<std::string>{"long.wav"});
}

TEST_F(ReplacingFileTest, AnAbandonedNewFileNeverAppears) {
  {
    // The inner block ends the writer's life without a commit, so its destructor has to drop the
    // content before the directory is listed.
    platform::ReplacingFile file(path("never.pho"));
    std::string error;
    ASSERT_TRUE(file.open(&error)) << error;
    std::fputs("half", file.stream());
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(ReplacingFileTest, TheNewFileKeepsTheOldOnesModeOwnerAndGroup) {
  std::ofstream(path("private.pho")) << "old";
  chmod(path("private.pho").c_str(), 0600);
  bool root = geteuid() == 0;
  // Giving a file to another user takes root, so the owner and group are checked only then; the
  // mode is checked for every user.
  if (root) {
    ASSERT_EQ(chown(path("private.pho").c_str(), kOtherUser, kOtherGroup), 0);
  }
  EXPECT_EQ(replace("private.pho", "new"), "");
  EXPECT_EQ(slurp(path("private.pho")), "new");
  EXPECT_EQ(mode_of(path("private.pho")), 0600u);
  if (!root) return;
  struct stat info {};
  ASSERT_EQ(stat(path("private.pho").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_EQ(info.st_gid, kOtherGroup);
}

// The kernel lets root open a 0444 file for writing, so this refusal has to come from the writer's
// own look at the mode.
TEST_F(ReplacingFileTest, AReadOnlyFileIsRefusedEvenForRoot) {
  std::ofstream(path("kept.pho")) << "old";
  chmod(path("kept.pho").c_str(), 0444);
  EXPECT_EQ(replace("kept.pho", "new"), "the file is read-only");
  EXPECT_EQ(slurp(path("kept.pho")), "old");
  EXPECT_EQ(entries(), std::set<std::string>{"kept.pho"});
}

// Root may open it, so the writer runs as a user who may not.
TEST_F(ReplacingFileTest, AFileTheUserMayNotWriteIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  // mkdtemp makes the directory with mode 0700, which would keep the other user from even reaching
  // the file. With 0777 the refusal must come from the file's own 0644.
  chmod(dir_.c_str(), 0777);
  std::ofstream(path("roots.pho")) << "old";
  chmod(path("roots.pho").c_str(), 0644);
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process is no longer root and may not change
    // it. Exit status 2 means the change of user failed, 1 a wrong answer of the writer and 0 the
    // expected refusal.
    if (setgid(kOtherGroup) != 0 || setuid(kOtherUser) != 0) _exit(2);
    // _exit ends the child without the exit handlers and stream flushes that belong to the
    // parent's test run.
    _exit(replace("roots.pho", "new") == "Permission denied" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(slurp(path("roots.pho")), "old");
  EXPECT_EQ(entries(), std::set<std::string>{"roots.pho"});
}

TEST_F(ReplacingFileTest, AChainOfOwnLinksIsFollowedAndStays) {
  std::ofstream(path("real.pho")) << "old";
  // The chain mixes both kinds of link: link.pho names middle.pho by its full path, and middle.pho
  // names real.pho relative to its own directory.
  fs::create_symlink("real.pho", path("middle.pho"));
  fs::create_symlink(path("middle.pho"), path("link.pho"));
  EXPECT_EQ(replace("link.pho", "new"), "");
  EXPECT_EQ(slurp(path("real.pho")), "new");
  EXPECT_TRUE(fs::is_symlink(path("link.pho")));
  EXPECT_TRUE(fs::is_symlink(path("middle.pho")));
}

// The file made takes the name the link holds, so the link no longer dangles afterwards and is
// still a link.
TEST_F(ReplacingFileTest, ADanglingOwnLinkMakesTheFileItNames) {
  fs::create_symlink("made.pho", path("link.pho"));
  EXPECT_EQ(replace("link.pho", "new"), "");
  EXPECT_EQ(slurp(path("made.pho")), "new");
  EXPECT_TRUE(fs::is_symlink(path("link.pho")));
}

// A user plants test.pho -> a file of theirs; root writing test.pho must not
// take that file over.
TEST_F(ReplacingFileTest, ALinkOfAnotherUserIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  std::ofstream(path("theirs.txt")) << "theirs";
  ASSERT_EQ(chown(path("theirs.txt").c_str(), kOtherUser, kOtherGroup), 0);
  fs::create_symlink("theirs.txt", path("test.pho"));
  // lchown changes the link itself, where chown would follow it to theirs.txt. The directory was
  // made by root, so the link's owner is neither the running user nor the directory's owner.
  ASSERT_EQ(lchown(path("test.pho").c_str(), kOtherUser, kOtherGroup), 0);
  std::string error = replace("test.pho", "new");
  EXPECT_NE(error.find("is a symbolic link of another user, which is not followed"), std::string::npos)
      << error;
  EXPECT_EQ(slurp(path("theirs.txt")), "theirs");
  struct stat info {};
  ASSERT_EQ(stat(path("theirs.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_TRUE(fs::is_symlink(path("test.pho")));
}

// Root runs the writer, so the link is not its own; it is followed only because the link and its
// directory belong to the same user.
TEST_F(ReplacingFileTest, ALinkOfTheDirectorysOwnerIsFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  std::string shared = path("shared");
  fs::create_directory(shared);
  ASSERT_EQ(chown(shared.c_str(), kOtherUser, kOtherGroup), 0);
  std::ofstream(shared + "/real.pho") << "old";
  fs::create_symlink("real.pho", shared + "/link.pho");
  ASSERT_EQ(lchown((shared + "/link.pho").c_str(), kOtherUser, kOtherGroup), 0);
  EXPECT_EQ(replace("shared/link.pho", "new"), "");
  EXPECT_EQ(slurp(shared + "/real.pho"), "new");
}

// The kernel's own protection of such links is off on many machines: another user's
// link in a world-writable sticky directory, anywhere on the path, leads nowhere.
TEST_F(ReplacingFileTest, ALinkOfAnotherUserOnTheWayIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  fs::create_directory(path("victim"));
  std::ofstream(path("victim/important")) << "root's";
  chmod(path("victim/important").c_str(), 0600);
  fs::create_directory(path("sticky"));
  chmod(path("sticky").c_str(), 01777);
  fs::create_symlink(path("victim"), path("sticky/d"));
  ASSERT_EQ(lchown(path("sticky/d").c_str(), kOtherUser, kOtherGroup), 0);
  std::string error = replace("sticky/d/important", "new");
  EXPECT_EQ(error, path("sticky/d") + " is a symbolic link of another user, which is not followed");
  EXPECT_EQ(slurp(path("victim/important")), "root's");
  EXPECT_EQ(mode_of(path("victim/important")), 0600u);
}

// Links of one's own anywhere on the path, relative, absolute or through "..", lead on.
TEST_F(ReplacingFileTest, OwnLinksOnTheWayAreFollowed) {
  fs::create_directories(path("real/inner"));
  fs::create_symlink("real", path("relative"));
  fs::create_symlink(path("real"), path("absolute"));
  fs::create_symlink("../../real", path("real/inner/up"));
  for (const char* way : {"relative/a.pho", "absolute/a.pho", "real/inner/up/inner/../a.pho"}) {
    std::remove(path("real/a.pho").c_str());
    EXPECT_EQ(replace(way, way), "") << way;
    EXPECT_EQ(slurp(path("real/a.pho")), way);
  }
  EXPECT_TRUE(fs::is_symlink(path("relative")));
}

TEST_F(ReplacingFileTest, AReplacedFileLosesSetuidAndSetgid) {
  std::ofstream(path("tool")) << "old";
  ASSERT_EQ(chmod(path("tool").c_str(), 06755), 0);
  EXPECT_EQ(replace("tool", "new"), "");
  EXPECT_EQ(slurp(path("tool")), "new");
  EXPECT_EQ(mode_of(path("tool")), 0755u);
}

TEST_F(ReplacingFileTest, APipeIsWrittenAsItStandsOrRefusedWhenAsked) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  // The reading end is opened first and without blocking: a plain open would wait for a writer,
  // and with a reader present the writer's open need not wait either.
  int reader = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  platform::ReplacingFile refused(path("pipe"));
  std::string error;
  EXPECT_FALSE(refused.open(&error, platform::Unreplaceable::kRefuse));
  EXPECT_EQ(error, "only a plain file can be replaced, not a pipe or a device");
  EXPECT_EQ(replace("pipe", "through"), "");
  char got[16] = {};
  // Exactly the 7 bytes of "through" arrive, so the refused open before it sent nothing. The zeros
  // in the array end the string.
  EXPECT_EQ(read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
}

TEST_F(ReplacingFileTest, ADeviceIsWrittenAsItStands) {
  fs::create_symlink("/dev/null", path("null.pho"));
  EXPECT_EQ(replace("null.pho", "gone"), "");
  EXPECT_TRUE(fs::is_symlink(path("null.pho")));
  // Run as root, a rename over the link's target would turn /dev/null into a plain file; it must
  // still be a device.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// One refused target with the exact error expected; the name only labels the case.
struct Refusal {
  const char* name;
  const char* target;
  const char* error;
};

// GoogleTest finds this through the type's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ReplacingFileRefusal : public ReplacingFileTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReplacingFileRefusal, NamesTheCauseAndMakesNothing) {
  // The folder serves as the directory in the way and is also the one entry that may remain;
  // "nowhere" is not made, so its case meets a missing directory.
  fs::create_directory(path("folder"));
  EXPECT_EQ(replace(GetParam().target, "new"), GetParam().error);
  EXPECT_EQ(entries(), std::set<std::string>{"folder"});
}

// The names become part of the test names, where GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Causes, ReplacingFileRefusal,
    ::testing::Values(Refusal{"MissingDirectory", "nowhere/a.pho", "No such file or directory"},
                      Refusal{"DirectoryInTheWay", "folder", "Is a directory"},
                      Refusal{"NoName", "", "no file name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
