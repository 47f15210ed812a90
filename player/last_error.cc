#include "player/last_error.h"

#include <mutex>

namespace sayrel::player {

namespace {

std::mutex guard;
std::string text_held;

}  // namespace

void set_last_error(std::string text) {
  std::lock_guard<std::mutex> lock(guard);
  text_held = std::move(text);
}

void append_last_error(const std::string& text) {
  std::lock_guard<std::mutex> lock(guard);
  if (!text_held.empty()) text_held += '\n';
  text_held += text;
}

std::string last_error() {
  std::lock_guard<std::mutex> lock(guard);
  return text_held;
}

}  // namespace sayrel::player
