// What tarvox -o and --wav do to the file they replace: a link planted by
// another user is not followed, the old file's mode and owner stay, and a
// read-only file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tests/tarvox_run.h"

namespace {

namespace fs = std::filesystem;
using tarvox_run::Outcome;
using tarvox_run::slurp;
using tarvox_run::TarvoxCli;

constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

struct Target {
  const char* name;
  const char* option;
  const char* file;
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

class TarvoxReplacing : public TarvoxCli, public ::testing::WithParamInterface<Target> {
 protected:
  std::string target() const { return dir_ + "/" + GetParam().file; }
  Outcome write_target() {
    return tarvox(std::string(GetParam().option) + " " + GetParam().file, "Hello world.\n");
  }
};

// A user plants the target as a link to a file of theirs; root's tarvox must
// neither write that file nor give it to root.
TEST_P(TarvoxReplacing, ALinkPlantedByAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  std::string theirs = dir_ + "/theirs.txt";
  std::ofstream(theirs) << "theirs";
  ASSERT_EQ(chown(theirs.c_str(), kOtherUser, kOtherGroup), 0);
  fs::create_symlink("theirs.txt", target());
  ASSERT_EQ(lchown(target().c_str(), kOtherUser, kOtherGroup), 0);
  Outcome run = write_target();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("symbolic link of another user"), std::string::npos) << run.err;
  EXPECT_EQ(slurp(theirs), "theirs");
  struct stat info {};
  ASSERT_EQ(stat(theirs.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Another user's link `sticky/d -> victim/` in a world-writable sticky directory: root's
// tarvox -o sticky/d/FILE must leave root's file in victim/ as it was.
TEST_P(TarvoxReplacing, ALinkPlantedOnTheWayIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  fs::create_directories(dir_ + "/victim");
  std::string important = dir_ + "/victim/" + GetParam().file;
  std::ofstream(important) << "root's";
  chmod(important.c_str(), 0600);
  fs::create_directories(dir_ + "/sticky");
  chmod((dir_ + "/sticky").c_str(), 01777);
  fs::create_symlink(dir_ + "/victim", dir_ + "/sticky/d");
  ASSERT_EQ(lchown((dir_ + "/sticky/d").c_str(), kOtherUser, kOtherGroup), 0);
  Outcome run = tarvox(std::string(GetParam().option) + " sticky/d/" + GetParam().file,
                       "Hello world.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("symbolic link of another user"), std::string::npos) << run.err;
  EXPECT_EQ(slurp(important), "root's");
  EXPECT_EQ(fs::directory_iterator(dir_ + "/victim")->path(), important);
}

TEST_P(TarvoxReplacing, TheOldFilesModeAndOwnerStay) {
  std::ofstream(target()) << "old";
  chmod(target().c_str(), 0600);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target().c_str(), kOtherUser, kOtherGroup), 0);
  }
  Outcome run = write_target();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(slurp(target()), "old");
  struct stat info {};
  ASSERT_EQ(stat(target().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(info.st_uid, kOtherUser);
  }
}

TEST_P(TarvoxReplacing, AReadOnlyFileIsRefusedAndStays) {
  std::ofstream(target()) << "old";
  chmod(target().c_str(), 0444);
  Outcome run = write_target();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + std::string(GetParam().file)), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
  EXPECT_EQ(slurp(target()), "old");
}

INSTANTIATE_TEST_SUITE_P(Replacing, TarvoxReplacing,
                         ::testing::Values(Target{"Pho", "-o", "test.pho"},
                                           Target{"Wav", "--wav", "test.wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
