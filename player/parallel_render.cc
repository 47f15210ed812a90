#include "parallel_render.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

// Below these a job is over before the workers would pay for their start.
constexpr size_t kMinParallelSentences = 8;
constexpr size_t kMinSentencesPerWorker = 4;
constexpr size_t kMaxWorkers = 16;
// Past this much sound waiting in memory, only the worker of the sentence due next is read
// from, and the others wait on their full pipes.
constexpr size_t kMaxWaitingBytes = 32 << 20;
// What a sentence costs to render besides its sound, in seconds of sound.
constexpr double kSentenceSeconds = 0.1;
constexpr int kPollMilliseconds = 20;  // how soon a stop is noticed while the workers work
constexpr size_t kReadBytes = 1 << 18;

std::atomic<int> seam_workers{-1};
std::atomic<int> seam_failing_worker{-1};

size_t available_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<size_t>(online) : 1;
}

bool write_all(int pipe, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(pipe, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

size_t parallel_workers(size_t sentences) {
  int forced = seam_workers.load();
  if (forced >= 0) return static_cast<size_t>(forced);
  if (sentences < kMinParallelSentences) return 0;
  size_t workers = std::min({available_cores(), sentences / kMinSentencesPerWorker, kMaxWorkers});
  return workers >= 2 ? workers : 0;
}

void set_parallel_test_seam(int workers, int failing_worker) {
  seam_workers = workers;
  seam_failing_worker = failing_worker;
}

ParallelRender::ParallelRender(FestivalVoice& voice, const std::vector<SentencePlan>& sentences,
                               int32_t rate, WarningList& warnings)
    : voice_(voice), sentences_(sentences), rate_(rate), warnings_(warnings) {}

ParallelRender::~ParallelRender() {
  for (Worker& worker : workers_) {
    if (worker.pipe >= 0) end(worker);
  }
}

void ParallelRender::share_out(size_t count) {
  workers_.resize(count);
  renderer_.resize(sentences_.size());
  std::vector<double> load(count, 0);
  for (size_t sentence = 0; sentence < sentences_.size(); ++sentence) {
    size_t least = std::min_element(load.begin(), load.end()) - load.begin();
    renderer_[sentence] = least;
    workers_[least].sentences.push_back(sentence);
    const SentencePlan& plan = sentences_[sentence];
    load[least] += kSentenceSeconds + (plan.voiced() ? plan.seconds : 0);
  }
}

void ParallelRender::start_workers(size_t count) {
  if (count == 0) return;
  share_out(count);
  pid_t parent = getpid();
  for (size_t index = 0; index < count; ++index) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) continue;
    fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
    pid_t pid = fork();
    if (pid == 0) {
      ::close(ends[0]);
      work(index, ends[1], parent);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      continue;
    }
    workers_[index].pid = pid;
    workers_[index].pipe = ends[0];
  }
}

// The worker is a copy of the player's thread alone, so it keeps to Festival, write and
// _exit: the parent's other threads may have held locks at the fork, and its atexit
// handlers and destructors belong to the parent.
void ParallelRender::work(size_t index, int pipe, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  for (const Worker& earlier : workers_) {
    if (earlier.pipe >= 0) ::close(earlier.pipe);
  }
  bool breaks_off = seam_failing_worker.load() == static_cast<int>(index);
  try {
    std::vector<int16_t> samples;
    for (size_t sentence : workers_[index].sentences) {
      std::string error;
      WarningList warnings;
      if (!voice_.render(sentences_[sentence], rate_, samples, error, warnings)) _exit(1);
      std::string record = encode_sentence(samples, warnings);
      size_t size = breaks_off ? record.size() / 2 : record.size();
      if (!write_all(pipe, record.data(), size) || breaks_off) _exit(1);
    }
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

bool ParallelRender::next(std::vector<int16_t>& samples, const StopCheck& stopped,
                          std::string& error) {
  size_t index = next_++;
  if (!workers_.empty()) {
    Worker& worker = workers_[renderer_[index]];
    while (worker.ready.empty() && worker.pipe >= 0) {
      if (stopped()) {
        samples.clear();
        return true;
      }
      receive(worker);
    }
    // What a worker sent comes in its order, which is the play's; a worker that ended
    // before sending a sentence leaves it to this process.
    if (!worker.ready.empty()) {
      RenderedSentence& sentence = worker.ready.front();
      waiting_bytes_ -= sentence.samples.size() * sizeof(int16_t);
      samples = std::move(sentence.samples);
      warnings_.add_all(sentence.warnings, sentence.warning_count);
      worker.ready.pop_front();
      return true;
    }
  }
  return voice_.render(sentences_[index], rate_, samples, error, warnings_);
}

void ParallelRender::receive(Worker& due) {
  std::vector<pollfd> pipes;
  std::vector<Worker*> senders;
  for (Worker& worker : workers_) {
    if (worker.pipe >= 0 && (&worker == &due || waiting_bytes_ < kMaxWaitingBytes)) {
      pipes.push_back({worker.pipe, POLLIN, 0});
      senders.push_back(&worker);
    }
  }
  if (poll(pipes.data(), pipes.size(), kPollMilliseconds) <= 0) return;
  for (size_t i = 0; i < pipes.size(); ++i) {
    if (pipes[i].revents != 0) read_from(*senders[i]);
  }
}

void ParallelRender::read_from(Worker& worker) {
  buffer_.resize(kReadBytes);
  ssize_t got = ::read(worker.pipe, buffer_.data(), buffer_.size());
  if (got < 0 && errno == EINTR) return;
  if (got <= 0) {
    end(worker);
    return;
  }
  worker.inbox.append(buffer_.data(), static_cast<size_t>(got));
  RenderedSentence sentence;
  while (take_sentence(worker.inbox, sentence)) {
    waiting_bytes_ += sentence.samples.size() * sizeof(int16_t);
    worker.ready.push_back(std::move(sentence));
    ++worker.received;
  }
}

// The worker is not yet reaped, so its id cannot have been taken by another process.
void ParallelRender::end(Worker& worker) {
  ::close(worker.pipe);
  worker.pipe = -1;
  worker.inbox.clear();
  kill(worker.pid, SIGKILL);
  while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  worker.pid = -1;
}
