#include "speechd/protocol_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sayrel::speechd {

// What the module has written and the server not yet read lies before a STOPPED in the
// pipe: a pipe of a page holds little of it. Another kind of output is taken as it is.
ProtocolOutput::ProtocolOutput(int fd) : fd_(fd) { fcntl(fd, F_SETPIPE_SZ, 4096); }

// A server that has gone away is noticed by the reader at the end of its input; what
// cannot be written is dropped.
void ProtocolOutput::send(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    // write may take part of the text, so the loop goes on from there.
    ssize_t written = ::write(fd_, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += static_cast<size_t>(written);
  }
}

std::string ProtocolOutput::begin_once() {
  if (begun_) return "";
  begun_ = true;
  return "701 BEGIN\n";
}

void ProtocolOutput::take_turn(std::unique_lock<std::mutex>& lock) {
  turn_free_.wait(lock, [this] { return !writing_; });
  writing_ = true;
}

void ProtocolOutput::write_and_end_turn(std::unique_lock<std::mutex>& lock, std::string text) {
  while (!text.empty()) {
    lock.unlock();
    send(text);
    lock.lock();
    text = std::move(left_to_writer_);
    left_to_writer_.clear();
  }
  writing_ = false;
  turn_free_.notify_one();
}

void ProtocolOutput::reply(const std::string& text) {
  std::unique_lock<std::mutex> lock(guard_);
  take_turn(lock);
  write_and_end_turn(lock, text);
}

void ProtocolOutput::start_message(uint64_t id) {
  std::unique_lock<std::mutex> lock(guard_);
  take_turn(lock);
  active_ = id;
  begun_ = false;
  pausing_ = false;
  write_and_end_turn(lock, "200 OK SPEAKING\n");
}

bool ProtocolOutput::speaking() {
  std::lock_guard<std::mutex> lock(guard_);
  return active_ != 0;
}

bool ProtocolOutput::active(uint64_t id) {
  std::lock_guard<std::mutex> lock(guard_);
  return active_ == id;
}

// The message is checked once it is this thread's turn: a STOPPED sent while it waited
// ends the message.
bool ProtocolOutput::event(uint64_t id, const std::string& text) {
  std::unique_lock<std::mutex> lock(guard_);
  take_turn(lock);
  if (active_ != id) {
    write_and_end_turn(lock, "");
    return false;
  }
  write_and_end_turn(lock, begin_once() + text);
  return true;
}

void ProtocolOutput::finish(uint64_t id, const std::string& last) {
  std::unique_lock<std::mutex> lock(guard_);
  take_turn(lock);
  std::string text;
  if (active_ == id) {
    text = begin_once() + last;
    active_ = 0;
  }
  write_and_end_turn(lock, std::move(text));
}

// The message ends here, at once: the writer of the moment, if any, sends STOPPED after
// what it is writing; nothing of the message is written after it.
void ProtocolOutput::stop() {
  std::unique_lock<std::mutex> lock(guard_);
  if (active_ == 0) return;
  active_ = 0;
  std::string text = begin_once() + "703 STOP\n";
  if (writing_) {
    left_to_writer_ += text;
    return;
  }
  writing_ = true;
  write_and_end_turn(lock, std::move(text));
}

void ProtocolOutput::request_pause() {
  std::lock_guard<std::mutex> lock(guard_);
  if (active_ != 0) pausing_ = true;
}

bool ProtocolOutput::pause_requested(uint64_t id) {
  std::lock_guard<std::mutex> lock(guard_);
  return active_ == id && pausing_;
}

}  // namespace sayrel::speechd
