#include "tools/sentence_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "textinput/byte_order_marks.h"

namespace sayrel::tools {

namespace {

constexpr size_t kReadBytes = 1 << 16;

bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }

}  // namespace

size_t SentenceStream::complete_end() const {
  if (utf16_) return 0;
  for (size_t at = buffer_.size(); at > searched_ && at >= 2; --at) {
    if (buffer_[at - 1] == '\n' && ends_sentence(buffer_[at - 2])) return at - 1;
  }
  return 0;
}

bool SentenceStream::next(std::string& piece) {
  while (!done_) {
    size_t end = complete_end();
    if (end > 0) {
      piece = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);  // with the line feed that ends the sentence
      searched_ = 0;
      return true;
    }
    searched_ = buffer_.empty() ? 0 : buffer_.size() - 1;
    if (ended_) {
      piece = buffer_;
      buffer_.clear();
      done_ = true;
      return true;
    }
    char chunk[kReadBytes];
    ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      return false;
    }
    // A read from a pipe may bring the mark's first byte alone.
    if (read_ < 2)
      utf16_ = textinput::starts_as_utf16(buffer_ + std::string(chunk, std::min<ssize_t>(got, 2)));
    const char* nul =
        utf16_ ? nullptr
               : static_cast<const char*>(std::memchr(chunk, '\0', static_cast<size_t>(got)));
    if (nul != nullptr) nul_at_ = read_ + static_cast<size_t>(nul - chunk);
    read_ += static_cast<size_t>(got);
    buffer_.append(chunk, nul ? static_cast<size_t>(nul - chunk) : static_cast<size_t>(got));
    ended_ = got == 0 || nul != nullptr;
  }
  return false;
}

}  // namespace sayrel::tools
