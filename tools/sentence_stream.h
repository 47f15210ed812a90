// Cuts the text read from a file into pieces as soon as a sentence's end has been read, so
// that each piece can be converted and spoken while the rest is still to come. A piece ends
// where a line ends in ".", "!" or "?": it holds the text up to that mark, and the line feed
// after it, which ends the sentence for the engine, is left out, so that the pieces convert
// exactly as the whole text would. What is left at the end of the input is the last piece,
// even when empty (a text that ends in a line feed ends with an empty sentence). A NUL ends
// the text, as it ends a conversion of the whole. A UTF-16 text (its byte order mark tells)
// is one piece: its marks and NULs are not single bytes.
#ifndef SAYREL_TOOLS_SENTENCE_STREAM_H
#define SAYREL_TOOLS_SENTENCE_STREAM_H

#include <cstdint>
#include <optional>
#include <string>

namespace sayrel::tools {

class SentenceStream {
 public:
  explicit SentenceStream(int fd) : fd_(fd) {}

  // The next piece: every complete one read so far, or the last piece; false once all is
  // handed out or the input could not be read (failed()).
  bool next(std::string& piece);
  bool failed() const { return failed_; }
  // The offset of the NUL that ended the text, if one did.
  const std::optional<uint64_t>& nul_at() const { return nul_at_; }

 private:
  // Where the complete pieces in buffer_ end (the position of the last mark + 1), or 0.
  size_t complete_end() const;

  int fd_;
  std::string buffer_;
  size_t searched_ = 0;  // bytes of buffer_ already looked through for a mark
  bool ended_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool utf16_ = false;
  uint64_t read_ = 0;  // bytes taken from the input before this read
  std::optional<uint64_t> nul_at_;
};

}  // namespace sayrel::tools

#endif
