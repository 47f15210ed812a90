// Running the built tarvox program the way scripts use it, in a directory of
// the test's own with its own temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvox_run {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::string sentences(int count) {
  std::string words;
  for (int i = 0; i < count; ++i) words += "A long text keeps the engine busy for a while. ";
  return words;
}

class TarvoxCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvox_cli_XXXXXX";
    dir_ = mkdtemp(pattern);
    mkdir((dir_ + "/tmp").c_str(), 0700);
    tmpdir_ = dir_ + "/tmp";
  }
  void TearDown() override { std::system(("chmod -R u+w '" + dir_ + "'; rm -rf '" + dir_ + "'").c_str()); }

  // Runs tarvox (or the copy `program`) with `args` in a shell, feeding
  // `input` on standard input, after `shell_before_` (a trap, a ulimit).
  Outcome tarvox(const std::string& args, const std::string& input = "",
                 const std::string& program = SAYREL_BUILD_DIR "/bin/tarvox") {
    std::string in = dir_ + "/stdin", out = dir_ + "/stdout", err = dir_ + "/stderr";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = "cd '" + dir_ + "' && " + shell_before_ + " TMPDIR='" + tmpdir_ + "' " +
                          program + " " + args + " <stdin >stdout 2>stderr";
    int status = std::system(command.c_str());
    return {WEXITSTATUS(status), slurp(out), slurp(err)};
  }

  bool temp_dir_is_empty() {
    return std::system(("test -z \"$(ls -A '" + dir_ + "/tmp')\"").c_str()) == 0;
  }

  std::string dir_;
  std::string tmpdir_;  // what tarvox gets as $TMPDIR
  std::string shell_before_;
};

}  // namespace tarvox_run
