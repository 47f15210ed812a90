#include "platform/write_behind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/whole_files.h"

namespace platform {
namespace {

// Large enough that the syncs are few, small enough that a few windows are little memory.
constexpr off_t kWindow = 8 << 20;

}  // namespace

std::FILE* WriteBehind::open_stream() {
  cookie_io_functions_t functions{};
  functions.write = write;
  functions.seek = seek;
  functions.close = close;
  return fopencookie(this, "wb", functions);
}

ssize_t WriteBehind::write(void* self, const char* data, size_t size) {
  auto* file = static_cast<WriteBehind*>(self);
  if (!write_all_at(file->descriptor_, data, size, file->position_)) return -1;
  file->position_ += static_cast<off_t>(size);
  file->wrote_up_to(file->position_);
  return static_cast<ssize_t>(size);
}

int WriteBehind::seek(void* self, off64_t* offset, int whence) {
  auto* file = static_cast<WriteBehind*>(self);
  off_t to = whence == SEEK_SET   ? *offset
             : whence == SEEK_CUR ? file->position_ + *offset
                                  : lseek(file->descriptor_, *offset, SEEK_END);
  if (to < 0) {
    errno = EINVAL;
    return -1;
  }
  file->position_ = to;
  *offset = to;
  return 0;
}

int WriteBehind::close(void* self) {
  auto* file = static_cast<WriteBehind*>(self);
  file->finish();
  return ::close(file->descriptor_);
}

void WriteBehind::wrote_up_to(off_t end) {
  if (end - handed_ < kWindow) return;
  handed_ = end;
  std::lock_guard<std::mutex> held(lock_);
  to_sync_ = end;
  if (!syncer_.joinable() && !unsynced_) {
    try {
      syncer_ = std::thread(&WriteBehind::sync_windows, this);
    } catch (const std::system_error&) {
      // No thread to be had (address space is short): the final fsync does it all.
      unsynced_ = true;
    }
  }
  woken_.notify_one();
}

void WriteBehind::sync_windows() {
  std::unique_lock<std::mutex> held(lock_);
  for (off_t synced = 0;;) {
    woken_.wait(held, [&] { return ending_ || to_sync_ > synced; });
    if (ending_) return;
    off_t end = to_sync_;
    held.unlock();
    int failed = fdatasync(descriptor_) == 0 ? 0 : errno;
    // On the disk, so the pages may go.
    if (failed == 0) posix_fadvise(descriptor_, synced, end - synced, POSIX_FADV_DONTNEED);
    held.lock();
    if (error_ == 0) error_ = failed;
    synced = end;
  }
}

void WriteBehind::finish() {
  {
    std::lock_guard<std::mutex> held(lock_);
    ending_ = true;
    woken_.notify_one();
  }
  if (syncer_.joinable()) syncer_.join();
}

}  // namespace platform
