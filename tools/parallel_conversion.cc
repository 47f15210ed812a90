#include "tools/parallel_conversion.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/whole_files.h"

namespace sayrel::tools {

namespace {

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }

// A result goes to the caller as a frame: a status byte, then for a result the ".pho"
// text, the samples and the rate, for a failure the message; each text after its size.
enum : unsigned char { kResult = 1, kFailure = 2 };

// False at the end of the stream or on an error.
bool read_all(int fd, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_text(int fd, const std::string& text) {
  uint64_t size = text.size();
  return platform::write_all(fd, &size, sizeof size) && platform::write_all(fd, text.data(), text.size());
}

bool read_text(int fd, std::string& text) {
  uint64_t size;
  if (!read_all(fd, &size, sizeof size)) return false;
  text.resize(size);
  return read_all(fd, text.data(), size);
}

bool write_frame(int fd, const BatchResult& result) {
  unsigned char status = kResult;
  return platform::write_all(fd, &status, 1) && write_text(fd, result.pho) &&
         write_text(fd, result.samples) && platform::write_all(fd, &result.rate, sizeof result.rate);
}

bool write_failure(int fd, const std::string& error) {
  unsigned char status = kFailure;
  return platform::write_all(fd, &status, 1) && write_text(fd, error);
}

// What a worker does, ending with _exit so that nothing of the caller's (its buffers, its
// handlers at exit) runs twice.
[[noreturn]] void work_on(int worker, int jobs, const std::vector<std::string>& texts,
                          const std::vector<Batch>& batches, const BatchWork& work, int fd) {
  BatchResult result;
  for (size_t k = static_cast<size_t>(worker); k < batches.size(); k += static_cast<size_t>(jobs)) {
    const Batch& batch = batches[k];
    std::string error;
    bool made = false;
    // Emptied rather than made anew, so that its memory serves every batch.
    result.pho.clear();
    result.samples.clear();
    result.rate = 0;
    try {
      made = work(texts[batch.input].substr(batch.begin, batch.end - batch.begin), result, error);
    } catch (const std::bad_alloc&) {
      error = "tarvox: out of memory";
    }
    if (!made) {
      write_failure(fd, error);
      _exit(1);
    }
    if (!write_frame(fd, result)) _exit(1);
  }
  _exit(0);
}

// Why a worker stopped early, from its exit status.
std::string worker_end(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return "tarvox: a worker process was lost";
  if (WIFSIGNALED(status))
    return std::string("tarvox: a worker process ended on ") + strsignal(WTERMSIG(status));
  return "tarvox: a worker process ended before its work was done";
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;  // where its results come from
};

void end_workers(std::vector<Worker>& workers) {
  for (Worker& worker : workers) {
    if (worker.fd >= 0) close(worker.fd);
    if (worker.pid > 0) {
      kill(worker.pid, SIGKILL);
      waitpid(worker.pid, nullptr, 0);
    }
  }
  workers.clear();
}

bool start_workers(int jobs, const std::vector<std::string>& texts,
                   const std::vector<Batch>& batches, const BatchWork& work,
                   std::vector<Worker>& workers, std::string& error) {
  for (int w = 0; w < jobs; ++w) {
    int ends[2];
    if (pipe(ends) != 0) {
      error = std::string("tarvox: cannot start the workers: ") + std::strerror(errno);
      return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
      error = std::string("tarvox: cannot start the workers: ") + std::strerror(errno);
      close(ends[0]);
      close(ends[1]);
      return false;
    }
    if (pid == 0) {
      close(ends[0]);
      for (const Worker& earlier : workers) close(earlier.fd);
      work_on(w, jobs, texts, batches, work, ends[1]);
    }
    close(ends[1]);
    workers.push_back({pid, ends[0]});
  }
  return true;
}

}  // namespace

std::vector<Batch> cut_into_batches(const std::vector<std::string>& texts, size_t least_bytes) {
  std::vector<Batch> batches;
  for (size_t input = 0; input < texts.size(); ++input) {
    const std::string& text = texts[input];
    size_t begin = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      if (at - begin < least_bytes || at == 0 || !ends_sentence(text[at - 1])) continue;
      batches.push_back({input, begin, at});
      begin = at + 1;
    }
    batches.push_back({input, begin, text.size()});
  }
  return batches;
}

bool convert_in_workers(int jobs, const std::vector<std::string>& texts,
                        const std::vector<Batch>& batches, const BatchWork& work,
                        const BatchTaker& take, std::string& error) {
  std::vector<Worker> workers;
  if (!start_workers(jobs, texts, batches, work, workers, error)) {
    end_workers(workers);
    return false;
  }
  BatchResult result;
  for (size_t k = 0; k < batches.size(); ++k) {
    Worker& worker = workers[k % workers.size()];
    unsigned char status = 0;
    bool read = read_all(worker.fd, &status, 1);
    bool good = read && status == kResult && read_text(worker.fd, result.pho) &&
                read_text(worker.fd, result.samples) &&
                read_all(worker.fd, &result.rate, sizeof result.rate);
    if (!good) {
      if (!read || status != kFailure || !read_text(worker.fd, error)) {
        close(worker.fd);
        worker.fd = -1;
        error = worker_end(worker.pid);
        worker.pid = -1;
      }
      end_workers(workers);
      return false;
    }
    if (!take(result, error)) {
      end_workers(workers);
      return false;
    }
  }
  bool all_done = true;
  for (Worker& worker : workers) {
    close(worker.fd);
    int status = 0;
    if (waitpid(worker.pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      all_done = false;
  }
  if (!all_done) error = "tarvox: a worker process failed at its end";
  return all_done;
}

}  // namespace sayrel::tools
