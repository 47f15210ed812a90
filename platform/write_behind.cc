#include "platform/write_behind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Large enough that the disk takes it in few requests, small enough that a few of them are
// little memory.
constexpr off_t kWindow = 8 << 20;
// Windows on their way to the disk while the next ones are written, before the oldest is
// waited for: the wait then finds it written.
constexpr off_t kWindowsInFlight = 2;

}  // namespace

int start_writing_back(int descriptor, off_t at, off_t size) {
  return sync_file_range(descriptor, at, size, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
}

int drop_written_back(int descriptor, off_t at, off_t size) {
  // Pages may be dropped only once they are on the disk.
  unsigned all = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  if (sync_file_range(descriptor, at, size, all) != 0) return errno;
  posix_fadvise(descriptor, at, size, POSIX_FADV_DONTNEED);
  return 0;
}

std::FILE* WriteBehind::open_stream() {
  cookie_io_functions_t functions{};
  functions.write = write;
  functions.seek = seek;
  functions.close = close;
  return fopencookie(this, "wb", functions);
}

ssize_t WriteBehind::write(void* self, const char* data, size_t size) {
  auto* file = static_cast<WriteBehind*>(self);
  ssize_t written = ::pwrite(file->descriptor_, data, size, file->position_);
  if (written < 0) return -1;
  file->position_ += written;
  file->wrote_up_to(file->position_);
  return written;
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

int WriteBehind::close(void* self) { return ::close(static_cast<WriteBehind*>(self)->descriptor_); }

void WriteBehind::wrote_up_to(off_t end) {
  while (error_ == 0 && end - started_ >= kWindow) {
    error_ = start_writing_back(descriptor_, started_, kWindow);
    started_ += kWindow;
    if (error_ != 0 || started_ - dropped_ <= kWindowsInFlight * kWindow) continue;
    error_ = drop_written_back(descriptor_, dropped_, kWindow);
    dropped_ += kWindow;
  }
}

}  // namespace platform
