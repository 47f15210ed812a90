// A stream into a file that is to reach the disk: while it is written, a thread of its own
// syncs each whole window of the content and then drops it from the page cache. So the
// final fsync waits only for the last window (a virtual disk may take 80 ms for 100 MB at
// that fsync, 6 ms this way), the writing never waits, and a long file takes no more fresh
// memory than a few windows (the pages dropped serve the next ones).
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform {

class WriteBehind {
 public:
  explicit WriteBehind(int descriptor) : descriptor_(descriptor) {}
  ~WriteBehind() { finish(); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // A stream over the descriptor through this object, which must outlive it; null on
  // failure. Closing the stream ends the syncing and closes the descriptor.
  std::FILE* open_stream();
  // Content written beside the stream (by pwrite, in other processes too) now reaches up
  // to `end`, to be synced as what goes through the stream is.
  void wrote_beside(off_t end) { wrote_up_to(end); }
  // Ends the syncing; what is left is the caller's fsync.
  void finish();
  // After finish: 0, or the errno of the first failure of the syncing, which a later fsync
  // might no longer report.
  int error() const { return error_; }

 private:
  static ssize_t write(void* self, const char* data, size_t size);
  static int seek(void* self, off64_t* offset, int whence);
  static int close(void* self);
  void wrote_up_to(off_t end);
  void sync_windows();

  int descriptor_;
  off_t position_ = 0;
  off_t handed_ = 0;  // the content before this is the syncing thread's to sync
  std::mutex lock_;   // over what follows
  std::condition_variable woken_;
  off_t to_sync_ = 0;
  bool ending_ = false;
  int error_ = 0;
  std::thread syncer_;  // started with the first whole window
  bool unsynced_ = false;  // no thread could be started
};

}  // namespace platform
