// tarvox started with standard input, output or error closed: the files it
// opens never take their places, so nothing meant for standard error goes
// into them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "phonetizer/tests/diphone_fixture.h"
#include "tools/tests/tarvox_run.h"

namespace {

using tarvox_run::slurp;
using tarvox_run::TarvoxCli;

struct Closing {
  const char* name;
  const char* redirections;
};

void PrintTo(const Closing& closing, std::ostream* out) { *out << closing.name; }

class TarvoxClosed : public TarvoxCli, public ::testing::WithParamInterface<Closing> {
 protected:
  int run(const std::string& args) {
    std::string command = "cd '" + dir_ + "' && TMPDIR=tmp " SAYREL_BUILD_DIR "/bin/tarvox " +
                          args + " " + GetParam().redirections;
    return WEXITSTATUS(std::system(command.c_str()));
  }
};

TEST_P(TarvoxClosed, WritesACleanPhoFile) {
  std::ofstream(dir_ + "/in.txt") << "The cat sat on the mat. It was warm.\n";
  std::string expected = tarvox("in.txt").out;
  ASSERT_EQ(run("-o out.pho in.txt"), 0);
  EXPECT_EQ(slurp(dir_ + "/out.pho"), expected);
  EXPECT_TRUE(temp_dir_is_empty());
}

// The engine's diagnostics are written while the output is open: with
// standard error closed they must go nowhere, not into the output.
TEST_P(TarvoxClosed, KeepsTheEnginesDiagnosticsOutOfTheOutput) {
  tarvox::TempDiphoneDb db;
  std::ofstream(dir_ + "/odd.spn") << "a 5000 (0,100)\nb 120 (50,120)\n";
  std::string args = "--mode low_level --diphone-db " + std::string(db.base()) + " -o out.au odd.spn";
  tarvox_run::Outcome open_run = tarvox(args);
  ASSERT_NE(open_run.err.find("Unusual duration"), std::string::npos) << open_run.err;
  std::string expected = slurp(dir_ + "/out.au");
  ASSERT_EQ(run(args), 0);
  EXPECT_EQ(slurp(dir_ + "/out.au"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, TarvoxClosed,
    ::testing::Values(Closing{"InputAndError", "<&- 2>&-"}, Closing{"All", "<&- >&- 2>&-"},
                      Closing{"Error", "</dev/null 2>&-"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Output that cannot be written ends tarvox with status 1 and the cause of the write
// that failed, whatever the player did after it.
struct LostOutput {
  const char* name;
  const char* args;
  const char* shell;  // the command around RUN, which runs tarvox with `args`
  const char* cause;
};

void PrintTo(const LostOutput& lost, std::ostream* out) { *out << lost.name; }

class TarvoxLostOutput : public TarvoxCli, public ::testing::WithParamInterface<LostOutput> {};

TEST_P(TarvoxLostOutput, FailsWithTheCauseOfTheWrite) {
  // Longer than a pipe holds, so that a write meets the closed pipe however soon it closes.
  std::ofstream(dir_ + "/in.txt") << tarvox_run::sentences(400);
  std::string command = std::string("cd '") + dir_ + "' && " + GetParam().shell;
  std::string run = "{ " SAYREL_BUILD_DIR "/bin/tarvox " + std::string(GetParam().args) +
                    " in.txt 2>stderr; echo $? >status; }";
  command.replace(command.find("RUN"), 3, run);
  std::system(command.c_str());
  EXPECT_EQ(slurp(dir_ + "/status"), "1\n");
  EXPECT_EQ(slurp(dir_ + "/stderr"),
            "tarvox: cannot write standard output: " + std::string(GetParam().cause) + "\n");
}

constexpr const char kFull[] = "RUN >/dev/full";
constexpr const char kClosed[] = "RUN >&-";
constexpr const char kClosedPipe[] = "trap '' PIPE; RUN | true";

INSTANTIATE_TEST_SUITE_P(
    Outputs, TarvoxLostOutput,
    ::testing::Values(LostOutput{"RawIntoAFullDisk", "--raw", kFull, "No space left on device"},
                      LostOutput{"WavIntoAFullDisk", "--wav -", kFull, "No space left on device"},
                      LostOutput{"PhoIntoAFullDisk", "", kFull, "No space left on device"},
                      LostOutput{"RawIntoAClosedOutput", "--raw", kClosed, "Bad file descriptor"},
                      LostOutput{"PhoIntoAClosedOutput", "", kClosed, "Bad file descriptor"},
                      LostOutput{"RawIntoAClosedPipe", "--raw", kClosedPipe, "Broken pipe"},
                      LostOutput{"WavIntoAClosedPipe", "--wav -", kClosedPipe, "Broken pipe"},
                      LostOutput{"PhoIntoAClosedPipe", "", kClosedPipe, "Broken pipe"},
                      LostOutput{"VersionIntoAClosedOutput", "--version", kClosed,
                                 "Bad file descriptor"},
                      LostOutput{"HelpIntoAFullDisk", "--help", kFull, "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
