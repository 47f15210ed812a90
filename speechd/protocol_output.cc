#include "speechd/protocol_output.h"

#include <unistd.h>

#include <cerrno>

namespace sayrel::speechd {

// A server that has gone away is noticed by the reader at the end of its input; what
// cannot be written is dropped.
void ProtocolOutput::send(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    ssize_t written = ::write(fd_, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += static_cast<size_t>(written);
  }
}

void ProtocolOutput::begin_once() {
  if (begun_) return;
  send("701 BEGIN\n");
  begun_ = true;
}

void ProtocolOutput::reply(const std::string& text) {
  std::lock_guard<std::mutex> lock(guard_);
  send(text);
}

void ProtocolOutput::start_message(uint64_t id) {
  std::lock_guard<std::mutex> lock(guard_);
  send("200 OK SPEAKING\n");
  active_ = id;
  begun_ = false;
  pausing_ = false;
}

bool ProtocolOutput::speaking() {
  std::lock_guard<std::mutex> lock(guard_);
  return active_ != 0;
}

bool ProtocolOutput::active(uint64_t id) {
  std::lock_guard<std::mutex> lock(guard_);
  return active_ == id;
}

bool ProtocolOutput::event(uint64_t id, const std::string& text) {
  std::lock_guard<std::mutex> lock(guard_);
  if (active_ != id) return false;
  begin_once();
  send(text);
  return true;
}

void ProtocolOutput::finish(uint64_t id, const std::string& last) {
  std::lock_guard<std::mutex> lock(guard_);
  if (active_ != id) return;
  begin_once();
  send(last);
  active_ = 0;
}

void ProtocolOutput::stop() {
  std::lock_guard<std::mutex> lock(guard_);
  if (active_ == 0) return;
  begin_once();
  send("703 STOP\n");
  active_ = 0;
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
