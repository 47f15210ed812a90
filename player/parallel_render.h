// Hands out a play's sentences as sound, one after the other in their order. Rendered
// in-process by default; for a long file job it can fork worker processes that inherit the
// started Festival and share the sentences, so the machine's cores share the signal
// processing while the sound stays exactly what rendering in-process gives. Each worker
// claims the first sentence nobody has claimed yet, so a worker that the machine runs
// faster does more, and all move through the text side by side. A sentence whose worker
// failed is rendered in-process; workers still running when this is destroyed are killed,
// and every worker is reaped.
#ifndef SAYREL_PLAYER_PARALLEL_RENDER_H
#define SAYREL_PLAYER_PARALLEL_RENDER_H

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "player/festival_voice.h"
#include "player/sentence_plan.h"
#include "player/sentence_record.h"
#include "player/sound_sink.h"
#include "player/warning_list.h"

// How many workers a file job of this many sentences is worth on this machine; 0 when it is
// better rendered in-process.
size_t parallel_workers(size_t sentences);

// For tests: the worker count every file job uses instead, 0 for none (-1 restores the usual
// choice), and the worker that breaks off in the middle of its first sentence (-1 for none).
void set_parallel_test_seam(int workers, int failing_worker);

class ParallelRender {
 public:
  ParallelRender(FestivalVoice& voice, const std::vector<SentencePlan>& sentences, int32_t rate,
                 WarningList& warnings);
  ~ParallelRender();
  ParallelRender(const ParallelRender&) = delete;
  ParallelRender& operator=(const ParallelRender&) = delete;

  // Forks the workers; called once the voice is selected, at most once. A worker that
  // cannot be forked leaves its share to the others, or to this process.
  void start_workers(size_t count);
  bool more() const { return next_ < sentences_.size(); }
  // The next sentence's sound, its warnings added to the play's. Returns early, with true
  // and no samples, once stopped() holds.
  bool next(std::vector<int16_t>& samples, const StopCheck& stopped, std::string& error);

 private:
  struct Worker {
    pid_t pid = -1;
    int pipe = -1;      // read end, -1 once the worker has ended
    std::string inbox;  // bytes of a record not yet complete
  };
  using Claim = std::atomic<int32_t>;  // 0, or the claiming worker's index + 1

  [[noreturn]] void work(size_t index, int pipe, pid_t parent);
  // Whether a worker may still send the sentence.
  bool coming(size_t sentence) const;
  // Reads what has come from the workers, waiting a little: from the one whose sentence is
  // due, and from the others while not too much sound waits already.
  void receive(size_t due);
  void read_from(Worker& worker);
  void end(Worker& worker);

  FestivalVoice& voice_;
  const std::vector<SentencePlan>& sentences_;
  int32_t rate_;
  WarningList& warnings_;
  std::vector<Worker> workers_;
  Claim* claims_ = nullptr;  // one a sentence, in memory shared with the workers
  std::map<size_t, RenderedSentence> ready_;  // by sentence
  size_t waiting_bytes_ = 0;  // of the sound in ready_
  size_t next_ = 0;
  std::vector<char> buffer_;  // of each read
};

#endif
