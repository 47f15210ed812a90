// The module's standard output, shared by the command reader (replies, STOP) and the
// speaker (events). It knows which message is being spoken, so that no event of a message
// comes before its "200 OK SPEAKING" or after its STOP, END or PAUSE, and BEGIN comes first.
#ifndef SAYREL_SPEECHD_PROTOCOL_OUTPUT_H
#define SAYREL_SPEECHD_PROTOCOL_OUTPUT_H

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace sayrel::speechd {

class ProtocolOutput {
 public:
  explicit ProtocolOutput(int fd);

  void reply(const std::string& text);
  // Replies "200 OK SPEAKING" and makes the message the one spoken.
  void start_message(uint64_t id);
  bool speaking();
  // Whether the message is still the one spoken.
  bool active(uint64_t id);

  // Sends an event of the message, after BEGIN when it is its first; false, sending
  // nothing, once the message is no longer spoken.
  bool event(uint64_t id, const std::string& text);
  // Ends the message with its last event (END or PAUSE), unless it was stopped.
  void finish(uint64_t id, const std::string& last);
  // STOP: the message being spoken, if any, ends here with STOPPED.
  void stop();
  // PAUSE: asked once the message reaches its next mark.
  void request_pause();
  bool pause_requested(uint64_t id);

 private:
  // One thread writes at a time, without holding the lock while it writes, so that STOP
  // never waits for a write: a STOPPED that comes during another's write is left to the
  // writer, which sends it straight after what it is writing.
  void take_turn(std::unique_lock<std::mutex>& lock);
  // Writes text, then whatever was left to this turn, and ends the turn.
  void write_and_end_turn(std::unique_lock<std::mutex>& lock, std::string text);
  void send(const std::string& text);
  std::string begin_once();

  std::mutex guard_;
  std::condition_variable turn_free_;
  int fd_;
  uint64_t active_ = 0;  // the message spoken, 0 for none
  bool begun_ = false;
  bool pausing_ = false;
  bool writing_ = false;
  std::string left_to_writer_;
};

}  // namespace sayrel::speechd

#endif
