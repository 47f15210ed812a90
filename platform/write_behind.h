// A stream into a file that is to reach the disk: while it is written, each whole window of
// the content is started on its way to the disk, and once there it is dropped from the page
// cache. So the final fsync waits only for the last window, and a long file takes no more
// fresh memory than a few windows (the pages dropped serve the next ones).
#pragma once

#include <sys/types.h>

#include <cstdio>

namespace platform {

// For content written at given places (pwrite) rather than through the stream: starts
// [at, at + size) on its way to the disk; 0 or the errno of the failure.
int start_writing_back(int descriptor, off_t at, off_t size);
// Waits until [at, at + size) is on the disk and drops it from the page cache; 0 or the errno.
int drop_written_back(int descriptor, off_t at, off_t size);

class WriteBehind {
 public:
  explicit WriteBehind(int descriptor) : descriptor_(descriptor) {}
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // A stream over the descriptor through this object, which must outlive it; null on
  // failure. Closing the stream closes the descriptor.
  std::FILE* open_stream();
  // 0, or the errno of the first failure of the writing to the disk, which a later fsync
  // might no longer report.
  int error() const { return error_; }

 private:
  static ssize_t write(void* self, const char* data, size_t size);
  static int seek(void* self, off64_t* offset, int whence);
  static int close(void* self);
  void wrote_up_to(off_t end);

  int descriptor_;
  off_t position_ = 0;
  off_t started_ = 0;  // the content before this is on its way to the disk
  off_t dropped_ = 0;  // and before this on the disk and out of the cache
  int error_ = 0;
};

}  // namespace platform
