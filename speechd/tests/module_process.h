// sd_sayrel run as the server runs it, its standard input and output on pipes, and what it
// writes read back as replies and events. Every read waits a bounded time.
#ifndef SAYREL_SPEECHD_TESTS_MODULE_PROCESS_H
#define SAYREL_SPEECHD_TESTS_MODULE_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// One reply or event: its code, the text of its lines after the code and the separator,
// and for 705 AUDIO the decoded samples.
struct ModuleAnswer {
  int code = 0;  // 0 when nothing came in time
  std::vector<std::string> lines;
  std::vector<int16_t> samples;
  std::string last() const { return lines.empty() ? "" : lines.back(); }
};

class ModuleProcess {
 public:
  // address_space, when not 0, limits the module's memory (bytes), as ulimit -v does.
  explicit ModuleProcess(rlim_t address_space = 0) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      rlimit limit{address_space, address_space};
      if (address_space != 0) setrlimit(RLIMIT_AS, &limit);
      dup2(in[0], 0);
      dup2(out[1], 1);
      execl(SAYREL_BUILD_DIR "/bin/sd_sayrel", "sd_sayrel", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~ModuleProcess() {
    close_input();
    if (from_ >= 0) close(from_);
    if (pid_ > 0 && exit_status(10) < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ModuleProcess(const ModuleProcess&) = delete;
  ModuleProcess& operator=(const ModuleProcess&) = delete;

  void send(const std::string& text) {
    size_t at = 0;
    while (to_ >= 0 && at < text.size()) {
      ssize_t written = write(to_, text.data() + at, text.size() - at);
      if (written <= 0) return;
      at += static_cast<size_t>(written);
    }
  }
  void close_input() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }

  // The next reply or event, or code 0 after `seconds`.
  ModuleAnswer next(double seconds = 20) {
    ModuleAnswer answer;
    auto until = deadline(seconds);
    std::string line;
    while (read_line(line, until)) {
      if (line.size() < 4 || (line[3] != '-' && line[3] != ' ')) {
        answer.lines.push_back("unreadable: " + line);
        return answer;
      }
      std::string text = line.substr(4);
      if (text.compare(0, 5, "AUDIO") == 0 && text.size() > 5 && text[5] == '\0') {
        decode_audio(text.substr(6), answer.samples);
        text = "AUDIO";
      }
      answer.lines.push_back(text);
      if (line[3] == ' ') {
        answer.code = std::stoi(line.substr(0, 3));
        return answer;
      }
    }
    return answer;
  }

  // Answers up to and with the first whose code is `code`, or all that came in time.
  std::vector<ModuleAnswer> until(int code, double seconds = 20) {
    std::vector<ModuleAnswer> answers;
    auto until = deadline(seconds);
    while (true) {
      double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
      ModuleAnswer answer = next(left > 0 ? left : 0);
      if (answer.code == 0) return answers;
      answers.push_back(answer);
      if (answer.code == code) return answers;
    }
  }

  // Whether anything at all comes within `seconds`.
  bool quiet_for(double seconds) {
    if (!buffer_.empty()) return false;
    pollfd ready{from_, POLLIN, 0};
    return poll(&ready, 1, static_cast<int>(seconds * 1000)) == 0;
  }

  // The exit status once it has ended within `seconds`, else -1. What it still sends is
  // read and dropped meanwhile, as a server does, so a full pipe cannot hold it up.
  int exit_status(double seconds) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      pollfd ready{from_, POLLIN, 0};
      if (poll(&ready, 1, 10) > 0) {
        char chunk[65536];
        if (read(from_, chunk, sizeof chunk) <= 0) usleep(10000);
      }
    }
    return -1;
  }

 private:
  static std::chrono::steady_clock::time_point deadline(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
  }

  bool read_line(std::string& line, std::chrono::steady_clock::time_point until) {
    while (true) {
      size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd ready{from_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[65536];
      ssize_t got = read(from_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  static void decode_audio(const std::string& data, std::vector<int16_t>& samples) {
    std::string bytes;
    for (size_t i = 0; i < data.size(); ++i) {
      bytes += data[i] == 0x7D && i + 1 < data.size() ? static_cast<char>(data[++i] ^ 0x20)
                                                      : data[i];
    }
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                             static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};

#endif
