// The module under a real speech-dispatcher server: its own configuration, socket and log
// in a temporary directory, the sound to ALSA's null device, and spd-say as the client.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kServer = "/usr/bin/speech-dispatcher";

// A file that cannot be opened gives an empty string, so a failure message can use this before the
// file exists.
std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SpeechDispatcherServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown still runs after a skip, with server_ at -1 and dir_ empty, which is why it tests
    // both.
    if (access(kServer, X_OK) != 0) GTEST_SKIP() << "speech-dispatcher is not installed";
    std::string pattern = (fs::temp_directory_path() / "sayrel-speechd-XXXXXX").string();
    // mkdtemp writes the real name into pattern itself. dir_ is set only after it succeeds, so
    // TearDown does not try to remove a directory that was never made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "conf" / "modules");
    fs::create_directories(dir_ / "log");
    std::ofstream(dir_ / "conf" / "speechd.conf")
        << "LogLevel 5\n"
           "AddModule \"sayrel\" \"" SAYREL_BUILD_DIR "/bin/sd_sayrel\" \"sayrel.conf\"\n"
           "DefaultModule sayrel\n"
           "AudioOutputMethod \"alsa\"\n";
    fs::copy_file(fs::path(SAYREL_TEST_SOURCE_DIR) / ".." / "sayrel.conf",
                  dir_ / "conf" / "modules" / "sayrel.conf");
    socket_ = (dir_ / "speechd.sock").string();
    start_server();
    // Waits up to 300 * 50 ms = 15 s; the socket file is taken as the sign that the server is up.
    for (int waited = 0; waited < 300 && !fs::exists(socket_); ++waited) usleep(50000);
    ASSERT_TRUE(fs::exists(socket_)) << "the server did not start:\n"
                                     << contents(dir_ / "server.out");
  }

  void TearDown() override {
    // At the initial -1, -server_ would be 1 and the signal would go to process 1.
    if (server_ > 0) {
      // The server and the modules it started share its process group.
      kill(-server_, SIGTERM);
      bool ended = false;
      // Gives the server 100 * 50 ms = 5 s to end by itself.
      for (int waited = 0; waited < 100 && !ended; ++waited) {
        ended = waitpid(server_, nullptr, WNOHANG) == server_;
        if (!ended) usleep(50000);
      }
      // Sent even when the server has ended, since a module in its group may outlive it. The
      // waitpid after it is for a server that the loop has not reaped.
      kill(-server_, SIGKILL);
      if (!ended) waitpid(server_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void start_server() {
    server_ = fork();
    if (server_ != 0) return;
    // Makes a group whose id is the child's pid, which kill(-server_) in TearDown relies on;
    // without it the server would stay in the group of the test itself.
    setpgid(0, 0);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    int out = open((dir_ / "server.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int none = open("/dev/null", O_RDONLY);
    dup2(none, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(kServer, kServer, "-s", "-t", "0", "-c", "unix_socket", "-S", socket_.c_str(), "-C",
          (dir_ / "conf").c_str(), "-L", (dir_ / "log").c_str(), "-P",
          (dir_ / "speechd.pid").c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves out the exit handlers and stdio buffers copied
    // from the test process.
    _exit(127);
  }

  // Runs spd-say against our server; its exit status, with its output in `output`.
  int spd_say(const std::string& args, std::string* output = nullptr) {
    fs::path out = dir_ / "spd-say.out";
    // The shell parses args, so callers put quotes around the text to speak. A client that hangs
    // is ended after 60 seconds and then gives a non-zero status.
    std::string command = "SPEECHD_ADDRESS='unix_socket:" + socket_ + "' HOME='" +
                          dir_.string() + "' timeout 60 spd-say " + args + " >'" +
                          out.string() + "' 2>&1 </dev/null";
    int status = std::system(command.c_str());
    if (output) *output = contents(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string log() const { return contents(dir_ / "log" / "speech-dispatcher.log"); }

  // The samples the module sent in AUDIO events since the log had `from` bytes.
  long samples_since(size_t from) const {
    // The offset is a size of the log taken earlier; substr would throw if the log were now
    // shorter than that.
    std::string text = log().substr(from);
    std::regex count("Got audio parameter num_samples ([0-9]+)");
    long samples = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), count), end; it != end; ++it)
      samples += std::stol((*it)[1]);
    return samples;
  }

  fs::path dir_;
  std::string socket_;
  pid_t server_ = -1;
};

TEST_F(SpeechDispatcherServer, SpeaksThroughTheModuleAndItsEventsReachTheServer) {
  std::string modules;
  EXPECT_EQ(spd_say("-O", &modules), 0);
  EXPECT_NE(modules.find("sayrel"), std::string::npos) << modules;
  std::string voices;
  EXPECT_EQ(spd_say("-o sayrel -L", &voices), 0);
  for (const char* voice : {"kal16", "slt", "rms", "awb"}) {
    EXPECT_NE(voices.find(voice), std::string::npos) << voices;
  }

  size_t before = log().size();
  std::string said;
  ASSERT_EQ(spd_say("-o sayrel -w 'Hello world'", &said), 0) << said;
  std::string events = log().substr(before);
  size_t begin = events.find("Event from output module while speaking: |701 BEGIN");
  size_t audio = events.find("Got audio parameter num_samples");
  size_t end = events.find("Event from output module while speaking: |702 END");
  ASSERT_NE(begin, std::string::npos) << events;
  ASSERT_NE(audio, std::string::npos) << events;
  ASSERT_NE(end, std::string::npos) << events;
  EXPECT_LT(begin, audio);
  EXPECT_LT(audio, end);
}

// The voice types reach the module: female1 (slt) speaks in the same timing as male1 (kal16).
TEST_F(SpeechDispatcherServer, EachVoiceTypeSpeaksInTheSameTiming) {
  const std::string text = "'Hello world.'";
  size_t at = log().size();
  ASSERT_EQ(spd_say("-o sayrel -w -t male1 " + text), 0);
  long male = samples_since(at);
  at = log().size();
  ASSERT_EQ(spd_say("-o sayrel -w -t female1 " + text), 0);
  long female = samples_since(at);
  ASSERT_GT(male, 8000);
  EXPECT_EQ(female, male);
}

TEST_F(SpeechDispatcherServer, AFasterRateGivesLessSound) {
  const std::string text = "'The quick brown fox jumps over the lazy dog.'";
  size_t at = log().size();
  ASSERT_EQ(spd_say("-o sayrel -w -r 0 " + text), 0);
  long normal = samples_since(at);
  at = log().size();
  ASSERT_EQ(spd_say("-o sayrel -w -r 50 " + text), 0);
  long fast = samples_since(at);
  ASSERT_GT(normal, 16000);
  // Rate 50 asks for half the duration; the bound of three quarters leaves some slack.
  EXPECT_LT(fast, normal * 3 / 4) << fast << " samples at rate 50, " << normal << " at 0";
}

}  // namespace
