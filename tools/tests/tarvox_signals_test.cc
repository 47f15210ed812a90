// How tarvox ends when a signal or a lack of memory stops it: no file of its
// own is left behind under any name, and a signal its caller ignores stays
// ignored.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <set>
#include <string>

#include "tools/tests/tarvox_run.h"

namespace {

using tarvox_run::Outcome;
using tarvox_run::sentences;
using tarvox_run::slurp;
using tarvox_run::TarvoxCli;

// The files process `pid` holds open whose names begin with `prefix`; an
// unlinked or unnamed file still shows where it was made.
int open_files_in(pid_t pid, const std::string& prefix) {
  std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(fds.c_str());
  if (!dir) return 0;
  int count = 0;
  while (dirent* entry = readdir(dir)) {
    char target[PATH_MAX];
    ssize_t length = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (length > 0 && std::string(target, length).rfind(prefix, 0) == 0) ++count;
  }
  closedir(dir);
  return count;
}

// Runs `command` in a shell in `dir`, with `dir`/tmp as $TMPDIR, its output
// and errors to /dev/null and no core file.
pid_t start_shell(const std::string& dir, const std::string& command) {
  pid_t child = fork();
  if (child != 0) return child;
  if (chdir(dir.c_str()) != 0) _exit(127);
  setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
  struct rlimit no_core {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  int devnull = open("/dev/null", O_WRONLY);
  dup2(devnull, 1);
  dup2(devnull, 2);
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Waits up to 12 seconds until process `pid` holds a file open below `prefix`.
bool wait_until_holding(pid_t pid, const std::string& prefix) {
  for (int i = 0; i < 600; ++i) {
    if (open_files_in(pid, prefix) > 0) return true;
    usleep(20000);
  }
  return false;
}

std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  DIR* listing = opendir(dir.c_str());
  while (dirent* entry = listing ? readdir(listing) : nullptr) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  if (listing) closedir(listing);
  return names;
}

struct Interruption {
  const char* name;
  const char* args;
  // What tarvox holds open once it is well into the run, below the test's directory.
  const char* busy_with;
  int signal_number;
  int sentences;  // enough to keep it busy, little enough for a WAV file to hold
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class TarvoxInterrupted : public TarvoxCli, public ::testing::WithParamInterface<Interruption> {
};

// Stopped while it writes, tarvox leaves nothing behind and ends as the signal says.
TEST_P(TarvoxInterrupted, LeavesNoFileBehind) {
  std::ofstream(dir_ + "/long.txt") << sentences(GetParam().sentences);
  pid_t child =
      start_shell(dir_, std::string("exec " SAYREL_BUILD_DIR "/bin/tarvox ") + GetParam().args);
  bool seen = wait_until_holding(child, dir_ + "/" + GetParam().busy_with);
  kill(child, GetParam().signal_number);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen) << "tarvox never started writing";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal_number) << status;
  EXPECT_EQ(entries(dir_), (std::set<std::string>{"long.txt", "tmp"}));
  EXPECT_TRUE(temp_dir_is_empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TarvoxInterrupted,
    ::testing::Values(
        Interruption{"PhoByKill", "-o out.pho long.txt", "tmp/", SIGKILL, 40000},
        Interruption{"PhoByCtrlC", "-o out.pho long.txt", "tmp/", SIGINT, 40000},
        Interruption{"PhoByQuit", "-o out.pho long.txt", "tmp/", SIGQUIT, 40000},
        Interruption{"PhoByUser1", "-o out.pho long.txt", "tmp/", SIGUSR1, 40000},
        Interruption{"WavByKill", "--wav out.wav long.txt", "#", SIGKILL, 3000},
        Interruption{"WavByTerm", "--wav out.wav long.txt", "#", SIGTERM, 3000},
        Interruption{"WavByAlarm", "--wav out.wav long.txt", "#", SIGALRM, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// nohup and a shell's trap '' leave a signal ignored, and tarvox keeps it so:
// the hang-up or Ctrl-C meant for others does not end the conversion.
class TarvoxIgnoring : public TarvoxCli, public ::testing::WithParamInterface<int> {};

TEST_P(TarvoxIgnoring, AnInheritedIgnoredSignalStaysIgnored) {
  std::ofstream(dir_ + "/long.txt") << sentences(20000);
  Outcome whole = tarvox("long.txt");
  std::string command = std::string("trap '' ") + std::to_string(GetParam()) +
                        "; exec " SAYREL_BUILD_DIR "/bin/tarvox -o out.pho long.txt";
  pid_t child = start_shell(dir_, command);
  bool seen = wait_until_holding(child, dir_ + "/tmp/");
  kill(child, GetParam());
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen) << "tarvox never started converting";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(slurp(dir_ + "/out.pho"), whole.out);
}

INSTANTIATE_TEST_SUITE_P(Signals, TarvoxIgnoring, ::testing::Values(SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

// With SIGPIPE ignored a closed pipe is an error of writing, reported and
// ended with status 1; otherwise the signal ends tarvox as it ends any
// program in a pipeline.
TEST_F(TarvoxCli, AClosedPipeIsAWriteErrorWhenSigpipeIsIgnored) {
  std::ofstream(dir_ + "/long.txt") << sentences(2000);
  std::string run = "cd '" + dir_ + "' && (trap '' PIPE; TMPDIR=tmp " SAYREL_BUILD_DIR
                    "/bin/tarvox long.txt 2>err; echo $? >status) | head -c 1 >/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(slurp(dir_ + "/status"), "1\n");
  EXPECT_EQ(slurp(dir_ + "/err"), "tarvox: cannot write standard output: Broken pipe\n");
  EXPECT_TRUE(temp_dir_is_empty());
}

// A text whose transcription (8 MB under a 120 MB limit) or whose one long sentence's sound
// (16,000 words under 400 MB, on the player's thread) does not fit the memory tarvox may have
// ends with a clear message and status 2, not an abort, and no file of its own is left.
TEST_F(TarvoxCli, RunningOutOfMemoryIsReportedWithStatus2) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  // The sound is made sentence by sentence in bounded memory: a few sentences of the
  // engine's longest, under a limit that leaves room for the start but not for one of them
  // (as bytes: the reading layer would hand the run-on text on in short parts).
  std::string words;
  while (words.size() < (200 << 10)) words += "many words and no full stop ";
  std::ofstream(dir_ + "/big.txt") << words;
  // The lower limits leave no room for the player's thread itself.
  for (const char* limit : {"48000", "52000", "60000"}) {
    SCOPED_TRACE(limit);
    shell_before_ = std::string("ulimit -v ") + limit + ";";
    Outcome run = tarvox("--bytes --wav out.wav big.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("tarvox: out of memory\n"), std::string::npos) << run.err;
    EXPECT_EQ(entries(dir_),
              (std::set<std::string>{"big.txt", "tmp", "stdin", "stdout", "stderr"}));
    EXPECT_TRUE(temp_dir_is_empty());
  }
}

}  // namespace
