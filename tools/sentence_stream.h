// The text of an input as the engine reads it, handed on as soon as it has been read: the
// engine reads it from file() and so cuts the sentences itself, in mid-line, at a blank of
// a long sentence and wherever else its cutting rules say, exactly as it cuts the whole
// text, and writes each sentence's result before it reads on. The text-input layer converts
// each line (a long line: each piece of it) on its own once the line is complete, and the
// reading layer reads the lines as it reads a whole text's; the text
// ends at its first NUL, as a conversion of the whole ends there. A text that begins with a
// byte order mark goes by it: UTF-16, whose marks and NULs are not single bytes, is
// converted whole at its end, and after a UTF-8 mark every line is read as UTF-8.
#ifndef SAYREL_TOOLS_SENTENCE_STREAM_H
#define SAYREL_TOOLS_SENTENCE_STREAM_H

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "textinput/read_text.h"

namespace sayrel::tools {

class SentenceStream {
 public:
  // Reads up to `size` bytes into `into`: the count, 0 at the end, -1 with errno set.
  using Reader = std::function<ssize_t(char* into, size_t size)>;

  // Reads the file descriptor `fd`; `as_bytes` hands its bytes on unconverted.
  SentenceStream(int fd, bool as_bytes);
  SentenceStream(Reader reader, bool as_bytes);
  ~SentenceStream();
  SentenceStream(const SentenceStream&) = delete;
  SentenceStream& operator=(const SentenceStream&) = delete;

  // The stream the engine reads; it ends at the end of the text, after a failed read, and
  // once stop() was called.
  std::FILE* file() const { return file_; }
  // Ends the text at what has been handed on, as when the sound can no longer go out.
  void stop() { stopped_ = true; }
  // The input could not be read (errno tells why).
  bool failed() const { return failed_; }
  // What was thrown while the text was converted (the text-input library is missing, ICU
  // fails, memory ran out), which cannot go through the engine's reading; null if nothing.
  std::exception_ptr thrown() const { return thrown_; }
  // The offset of the NUL that ended the text, if one did.
  const std::optional<uint64_t>& nul_at() const { return nul_at_; }

 private:
  static ssize_t read_for_engine(void* stream, char* into, size_t size);
  // Reads once more from the input and converts what is complete; false at the end.
  bool read_more();
  void convert_complete();
  std::string converted(std::string_view bytes);

  Reader reader_;
  bool as_bytes_;
  std::FILE* file_ = nullptr;
  std::string raw_;        // read, not yet converted
  std::string text_;       // converted, not yet handed on
  textinput::LinesToRead reading_;
  size_t handed_ = 0;      // bytes of text_ handed on
  bool ended_ = false;     // the input has ended (or a NUL ended the text)
  bool stopped_ = false;
  bool failed_ = false;
  std::exception_ptr thrown_;
  bool utf16_ = false;
  bool utf8_marked_ = false;
  bool converted_any_ = false;
  uint64_t read_ = 0;      // bytes taken from the input
  std::optional<uint64_t> nul_at_;
};

}  // namespace sayrel::tools

#endif
