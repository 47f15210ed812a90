#include "tools/parallel_conversion.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/whole_files.h"

namespace sayrel::tools {

namespace {

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }

// A result goes to the caller as a frame: a status byte, then for a result the ".pho" text
// after its size, the size of the samples and the rate, for a failure the message after its
// size; after its last batch a worker says it is done. The caller answers each result with
// the place of its samples.
enum : unsigned char { kResult = 1, kFailure = 2, kDone = 3 };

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
  uint64_t sample_bytes = result.samples.size();
  return platform::write_all(fd, &status, 1) && write_text(fd, result.pho) &&
         platform::write_all(fd, &sample_bytes, sizeof sample_bytes) &&
         platform::write_all(fd, &result.rate, sizeof result.rate);
}

bool read_frame(int fd, BatchResult& result) {
  return read_text(fd, result.pho) && read_all(fd, &result.sample_bytes, sizeof result.sample_bytes) &&
         read_all(fd, &result.rate, sizeof result.rate);
}

[[noreturn]] void fail_in_worker(int fd, const std::string& error) {
  unsigned char status = kFailure;
  if (platform::write_all(fd, &status, 1)) write_text(fd, error);
  _exit(1);
}

// The samples of the worker's batch before, kept until the caller says where they go.
struct HeldSamples {
  std::string samples;
  bool held = false;

  // Waits for the place of the samples held, and puts them there.
  void place(int fd, const SamplePlacer& placer) {
    if (!held) return;
    uint64_t at = 0;
    if (!read_all(fd, &at, sizeof at)) _exit(1);  // the caller has given up
    std::string error;
    if (!placer(samples, at, error)) fail_in_worker(fd, error);
    held = false;
  }
};

// What a worker does, ending with _exit so that nothing of the caller's (its buffers, its
// handlers at exit) runs twice.
[[noreturn]] void work_on(int worker, int jobs, const std::vector<std::string>& texts,
                          const std::vector<Batch>& batches, const BatchWork& work,
                          const SamplePlacer& place, int fd) {
  BatchResult result;
  HeldSamples before;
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
    if (!made) fail_in_worker(fd, error);
    if (!write_frame(fd, result)) _exit(1);
    before.place(fd, place);
    before.samples.swap(result.samples);
    before.held = true;
  }
  before.place(fd, place);
  unsigned char done = kDone;
  _exit(platform::write_all(fd, &done, 1) ? 0 : 1);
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
  int fd = -1;  // its results come from here, and their places go there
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
                   const SamplePlacer& place, std::vector<Worker>& workers, std::string& error) {
  for (int w = 0; w < jobs; ++w) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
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
      work_on(w, jobs, texts, batches, work, place, ends[1]);
    }
    close(ends[1]);
    workers.push_back({pid, ends[0]});
  }
  return true;
}

// The worker's failure, told by the worker or by its end.
std::string failure_of(Worker& worker, bool read, unsigned char status) {
  std::string error;
  if (read && status == kFailure && read_text(worker.fd, error)) return error;
  close(worker.fd);
  worker.fd = -1;
  error = worker_end(worker.pid);
  worker.pid = -1;
  return error;
}

// A place sent to a worker that has ended is lost without a signal; its end is told when
// its next frame is read.
void send_place(const Worker& worker, uint64_t at) {
  send(worker.fd, &at, sizeof at, MSG_NOSIGNAL);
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
                        const BatchTaker& take, const SamplePlacer& place, std::string& error) {
  std::vector<Worker> workers;
  if (!start_workers(jobs, texts, batches, work, place, workers, error)) {
    end_workers(workers);
    return false;
  }
  BatchResult result;
  for (size_t k = 0; k < batches.size(); ++k) {
    Worker& worker = workers[k % workers.size()];
    unsigned char status = 0;
    bool read = read_all(worker.fd, &status, 1);
    uint64_t at = 0;
    if (!read || status != kResult || !read_frame(worker.fd, result)) {
      error = failure_of(worker, read, status);
      end_workers(workers);
      return false;
    }
    if (!take(result, at, error)) {
      end_workers(workers);
      return false;
    }
    send_place(worker, at);
  }
  // Each says it is done once its last samples are placed.
  for (Worker& worker : workers) {
    unsigned char status = 0;
    bool read = read_all(worker.fd, &status, 1);
    if (!read || status != kDone) {
      error = failure_of(worker, read, status);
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
