#include "tools/sentence_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "textinput/ascii_text.h"
#include "textinput/byte_order_marks.h"
#include "textinput/engine_text.h"
#include "textinput/text_pieces.h"

namespace sayrel::tools {

namespace {

using textinput::is_ascii;
using textinput::kLongestTextPiece;
using textinput::kUtf8Mark;
using textinput::starts_as_utf16;
using textinput::starts_with_mark;
using textinput::text_piece_length;
using textinput::to_engine_text;

constexpr size_t kReadBytes = 1 << 16;
// The first read is short, so that the first sentence waits on the reading layer's work on
// a few lines rather than on a whole read's (0.7 ms of a run-on text's first sound).
constexpr size_t kFirstReadBytes = 1 << 12;

}  // namespace

SentenceStream::SentenceStream(int fd, bool as_bytes)
    : SentenceStream([fd](char* into, size_t size) { return ::read(fd, into, size); }, as_bytes) {}

SentenceStream::SentenceStream(Reader reader, bool as_bytes)
    : reader_(std::move(reader)), as_bytes_(as_bytes) {
  cookie_io_functions_t functions{};
  functions.read = read_for_engine;
  file_ = fopencookie(this, "r", functions);
  if (file_ == nullptr) throw std::bad_alloc();
}

SentenceStream::~SentenceStream() { std::fclose(file_); }

ssize_t SentenceStream::read_for_engine(void* context, char* into, size_t size) {
  auto* stream = static_cast<SentenceStream*>(context);
  while (stream->handed_ == stream->text_.size()) {
    stream->text_.clear();
    stream->handed_ = 0;
    if (stream->stopped_) return 0;
    // Nothing may be thrown through the engine's reading.
    try {
      if (!stream->read_more()) return 0;
    } catch (...) {
      stream->thrown_ = std::current_exception();
      stream->stopped_ = true;
      return 0;
    }
  }
  size_t count = std::min(size, stream->text_.size() - stream->handed_);
  std::memcpy(into, stream->text_.data() + stream->handed_, count);
  stream->handed_ += count;
  return static_cast<ssize_t>(count);
}

bool SentenceStream::read_more() {
  if (ended_) {
    if (raw_.empty()) return false;
    convert_complete();
    return true;
  }
  char chunk[kReadBytes];
  ssize_t got;
  do got = reader_(chunk, read_ == 0 ? kFirstReadBytes : sizeof chunk);
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    failed_ = true;
    return false;
  }
  size_t length = static_cast<size_t>(got);
  // A read from a pipe may bring the mark's first byte alone.
  if (read_ < 2) utf16_ = starts_as_utf16(raw_ + std::string(chunk, std::min<size_t>(length, 2)));
  const char* nul = utf16_ ? nullptr : static_cast<const char*>(std::memchr(chunk, '\0', length));
  if (nul != nullptr) {
    length = static_cast<size_t>(nul - chunk);
    nul_at_ = read_ + length;
  }
  read_ += static_cast<uint64_t>(got);
  raw_.append(chunk, length);
  ended_ = got == 0 || nul != nullptr;
  convert_complete();
  return true;
}

// Hands on the complete pieces of what was read, every byte at the end of the input;
// bytes handed on as they are need no piece to be complete, and UTF-16 is converted whole.
void SentenceStream::convert_complete() {
  if (as_bytes_) {
    text_ += raw_;
    raw_.clear();
    return;
  }
  if (utf16_ && !ended_) return;
  size_t complete = ended_ ? raw_.size() : 0;
  std::string_view rest(raw_);
  while (!ended_) {
    size_t length = text_piece_length(rest);
    bool whole = length > 0 && (rest[length - 1] == '\n' || rest.size() > kLongestTextPiece);
    if (!whole) break;
    complete += length;
    rest.remove_prefix(length);
  }
  // The reading layer takes the lines as a whole text's are taken, so that a rule reads
  // the same wherever the pieces were cut.
  if (complete != 0) {
    reading_.add(converted(std::string_view(raw_).substr(0, complete)), text_);
    raw_.erase(0, complete);
  }
  if (ended_) reading_.finish(text_);
}

// After a UTF-8 mark at the start of the text, every later piece is read as UTF-8 too, as
// in the whole text: each is converted behind the mark.
std::string SentenceStream::converted(std::string_view bytes) {
  if (!converted_any_) {
    converted_any_ = true;
    utf8_marked_ = starts_with_mark(bytes, kUtf8Mark);
    return to_engine_text(bytes);
  }
  if (!utf8_marked_) return to_engine_text(bytes);
  std::string text;
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, text_piece_length(bytes));
    bytes.remove_prefix(piece.size());
    text += is_ascii(piece) ? std::string(piece) : to_engine_text(std::string(kUtf8Mark) += piece);
  }
  return text;
}

}  // namespace sayrel::tools
