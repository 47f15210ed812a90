// The player's one thread: it owns the diphone engine, takes the play jobs in the order they
// came, sends their notifications and writes their sound to the card or to a file.
#ifndef SAYREL_PLAYER_PLAYER_THREAD_H
#define SAYREL_PLAYER_PLAYER_THREAD_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/flite_voice.h"
#include "player/play_job.h"
#include "player/sound_sink.h"

namespace sayrel::player {

class PlayerThread {
 public:
  // Started on first use; it lives as long as the process.
  static PlayerThread& instance();

  // Queues the job; without MBR_FLAG_QUEUE the plays before it are stopped. With
  // MBR_FLAG_WAIT, returns once it has ended: 0 when it ended normally. -1 with an error for
  // a refusal or a stop; a failure's reason is already in the last error.
  int play(std::shared_ptr<PlayJob> job, std::string& error);
  // Stops every play queued so far; waits for them unless called from a notification.
  void stop();
  // Waits until nothing plays, the plays started from notifications meanwhile included; -1
  // when one that nobody waited for had failed, or when called from a notification.
  int wait_for_end();
  bool playing();

 private:
  PlayerThread();
  void run();
  void perform(PlayJob& job);
  PlayJob::Outcome sound(PlayJob& job);
  std::unique_ptr<SoundSink> sink_for(const PlayJob& job, bool& open);
  bool card_continues(const PlayJob& job);
  void render_piece(const PlayJob& job, const PlanPiece& piece, std::vector<int16_t>& samples,
                    WarningList& warnings, const StopCheck& stopped, const SoundReady& ready);
  bool cancelled(const PlayJob& job) const { return job.sequence < cancel_below_.load(); }
  bool on_this_thread() const { return std::this_thread::get_id() == id_; }

  std::mutex guard_;
  std::condition_variable work_ready_;
  std::condition_variable job_done_;
  std::deque<std::shared_ptr<PlayJob>> queue_;
  uint64_t submitted_ = 0;
  uint64_t finished_ = 0;  // jobs end in the order they came
  std::atomic<uint64_t> cancel_below_{0};
  bool unreported_failure_ = false;
  std::thread::id id_;

  FliteVoice voice_;  // used on the player's thread only
  // A piece's sound, kept from play to play so that its memory is not taken afresh for each.
  std::vector<int16_t> samples_;
  std::unique_ptr<SoundSink> card_;  // the card, open for the play queued next
};

}  // namespace sayrel::player

#endif
