#include "player/parallel_render.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "facades/pending_files.h"

namespace {

// Below these a job is over before the workers would pay for their start.
constexpr size_t kMinParallelSentences = 8;
constexpr size_t kMinSentencesPerWorker = 4;
// Each worker comes to hold some 30 MiB of its own as it renders, while the start of the
// voice and the writing of the file take their time whatever the count: more workers than
// this buy little.
constexpr size_t kMaxWorkers = 8;
// Past this much sound waiting in memory, only the worker of the sentence due next is read
// from, and the others wait on their full pipes.
constexpr size_t kMaxWaitingBytes = 32 << 20;
constexpr int kPipeBytes = 1 << 20;  // fewer wake-ups than the usual 64 KiB
constexpr size_t kReadBytes = 1 << 18;
constexpr int kPollMilliseconds = 20;  // how soon a stop is noticed while the workers work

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
  if (claims_ != nullptr) munmap(claims_, sentences_.size() * sizeof(Claim));
}

void ParallelRender::start_workers(size_t count) {
  static_assert(Claim::is_always_lock_free, "the workers share claims without locks");
  if (count == 0 || sentences_.empty()) return;
  void* shared = mmap(nullptr, sentences_.size() * sizeof(Claim), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return;
  claims_ = static_cast<Claim*>(shared);  // zero-filled: nothing claimed
  workers_.resize(count);
  pid_t parent = getpid();
  for (size_t index = 0; index < count; ++index) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) continue;
    fcntl(ends[0], F_SETPIPE_SZ, kPipeBytes);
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
  forget_pending_files();
  if (getppid() != parent) _exit(1);
  for (const Worker& earlier : workers_) {
    if (earlier.pipe >= 0) ::close(earlier.pipe);
  }
  bool breaks_off = seam_failing_worker.load() == static_cast<int>(index);
  int32_t mine = static_cast<int32_t>(index) + 1;
  try {
    std::vector<int16_t> samples;
    for (size_t sentence = 0; sentence < sentences_.size(); ++sentence) {
      int32_t unclaimed = 0;
      if (!claims_[sentence].compare_exchange_strong(unclaimed, mine)) continue;
      std::string error;
      WarningList warnings;
      if (!voice_.render(sentences_[sentence], rate_, samples, error, warnings)) _exit(1);
      std::string record = encode_sentence(sentence, samples, warnings);
      size_t size = breaks_off ? record.size() / 2 : record.size();
      if (!write_all(pipe, record.data(), size) || breaks_off) _exit(1);
    }
  } catch (...) {
    _exit(1);
  }
  _exit(0);
}

bool ParallelRender::coming(size_t sentence) const {
  int32_t claim = claims_[sentence].load();
  if (claim > 0) return workers_[claim - 1].pipe >= 0;
  // Claims go in the play's order, so one of the workers left will take it.
  return std::any_of(workers_.begin(), workers_.end(),
                     [](const Worker& worker) { return worker.pipe >= 0; });
}

bool ParallelRender::next(std::vector<int16_t>& samples, const StopCheck& stopped,
                          std::string& error) {
  size_t index = next_++;
  if (!workers_.empty()) {
    while (ready_.count(index) == 0 && coming(index)) {
      if (stopped()) {
        samples.clear();
        return true;
      }
      receive(index);
    }
    auto sent = ready_.find(index);
    if (sent != ready_.end()) {
      waiting_bytes_ -= sent->second.samples.size() * sizeof(int16_t);
      samples = std::move(sent->second.samples);
      warnings_.add_all(sent->second.warnings, sent->second.warning_count);
      ready_.erase(sent);
      return true;
    }
  }
  return voice_.render(sentences_[index], rate_, samples, error, warnings_);
}

void ParallelRender::receive(size_t due) {
  int32_t claim = claims_[due].load();
  const Worker* due_worker = claim > 0 ? &workers_[claim - 1] : nullptr;
  std::vector<pollfd> pipes;
  std::vector<Worker*> senders;
  for (Worker& worker : workers_) {
    if (worker.pipe >= 0 && (&worker == due_worker || waiting_bytes_ < kMaxWaitingBytes)) {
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
    size_t index = sentence.index;
    ready_[index] = std::move(sentence);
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
