#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/owned_links.h"
#include "platform/pending_files.h"
#include "platform/unnamed_files.h"

namespace platform {
namespace {

// A name beside `place` that no other writer of this process takes: engines on several
// threads may replace files at once. Another process may still have made the name, so its
// users retry on EEXIST.
std::string part_name(const std::string& place) {
  static std::atomic<unsigned> counter{0};
  return place + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
}

constexpr int kPartNameAttempts = 100;

std::string reason() { return std::strerror(errno); }

constexpr size_t kBufferSize = 1 << 20;

// A refusal with errno telling its kind, as a failed open would.
bool refuse(int code, const std::string& text, std::string* error) {
  *error = text;
  errno = code;
  return false;
}

bool give_to(int descriptor, uid_t owner, gid_t group) {
  return fchown(descriptor, owner, group) == 0;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, Sync sync, Buffering buffering)
    : target_(std::move(target)), sync_(sync), buffering_(buffering) {}

ReplacingFile::~ReplacingFile() {
  abandon();
  if (directory_ >= 0) ::close(directory_);
}

bool ReplacingFile::open(std::string* error, Unreplaceable unreplaceable) {
  if (target_.empty()) return refuse(ENOENT, "no file name", error);
  OwnedPlace place;
  if (!walk_owned_links(target_, &place, error)) return false;
  directory_ = place.directory;
  name_ = place.name;
  place_ = place.shown;
  struct stat info;
  if (fstatat(directory_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return open_beside(error);
    *error = reason();
    return false;
  }
  if (S_ISDIR(info.st_mode)) return refuse(EISDIR, std::strerror(EISDIR), error);
  if (!S_ISREG(info.st_mode) && unreplaceable == Unreplaceable::kRefuse)
    return refuse(EPERM, "only a plain file can be replaced, not a pipe or a device", error);
  if (!S_ISREG(info.st_mode)) {
    int descriptor =
        openat(directory_, name_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 || !attach(descriptor, false)) {
      *error = reason();
      return false;
    }
    in_place_ = true;
    return true;
  }
  // Root may open any file for writing; a file nobody may write is still
  // meant to stay as it is.
  if ((info.st_mode & 0222) == 0) return refuse(EACCES, "the file is read-only", error);
  if (faccessat(directory_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
    *error = reason();
    return false;
  }
  replaces_ = true;
  old_mode_ = info.st_mode & 07777;
  old_owner_ = info.st_uid;
  old_group_ = info.st_gid;
  return open_beside(error);
}

bool ReplacingFile::open_beside(std::string* error) {
  // An unnamed file is put in place through its /proc link.
  if (access("/proc/self/fd", X_OK) == 0) {
    if (open_unnamed()) return true;
    if (!no_unnamed_files(errno)) {
      *error = reason();
      return false;
    }
  }
  return open_part_file(error);
}

bool ReplacingFile::open_unnamed() {
  int descriptor = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0 || !attach(descriptor, sync_ == Sync::kToDisk)) return false;
  keep_old_permissions();
  return true;
}

bool ReplacingFile::open_part_file(std::string* error) {
  for (int attempt = 0; attempt < kPartNameAttempts; ++attempt) {
    std::string name = part_name(name_);
    std::string shown = part_name_shown(name);
    track_pending_file(shown.c_str());
    int descriptor = openat(directory_, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      int cause = errno;
      untrack_pending_file(shown.c_str());
      if (cause == EEXIST) continue;
      *error = std::strerror(cause);
      return false;
    }
    part_ = name;
    if (!attach(descriptor, sync_ == Sync::kToDisk)) {
      *error = reason();
      abandon();
      return false;
    }
    keep_old_permissions();
    return true;
  }
  *error = std::strerror(EEXIST);
  return false;
}

std::string ReplacingFile::part_name_shown(const std::string& part) const {
  return directory_of(place_) + "/" + part;
}

bool ReplacingFile::attach(int descriptor, bool to_disk) {
  if (to_disk) write_behind_ = std::make_unique<WriteBehind>(descriptor);
  stream_ = to_disk ? write_behind_->open_stream() : fdopen(descriptor, "wb");
  if (!stream_) {
    ::close(descriptor);
    write_behind_.reset();
    return false;
  }
  descriptor_ = descriptor;
  if (buffering_ == Buffering::kStandard) return true;
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferSize);
  return true;
}

void ReplacingFile::keep_old_permissions() {
  if (!replaces_) return;
  int descriptor = descriptor_;
  // Only root may give a file away; a user may still give it one of their groups.
  if (!give_to(descriptor, old_owner_, old_group_)) give_to(descriptor, -1, old_group_);
  // A new file runs nothing with its owner's rights: setuid and setgid go, as editors drop them.
  fchmod(descriptor, old_mode_ & ~(S_ISUID | S_ISGID));
}

bool ReplacingFile::commit(std::string* error) {
  if (!stream_) {
    *error = "the file is not open";
    return false;
  }
  if (in_place_) {
    if (close_stream()) return true;
    *error = reason();
    return false;
  }
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  if (write_behind_) {
    write_behind_->finish();
    if (written && write_behind_->error() != 0) {
      errno = write_behind_->error();
      written = false;
    }
  }
  written = written && (sync_ == Sync::kNone || fsync(descriptor_) == 0);
  if (!written) *error = reason();
  if (!written || !put_in_place(error)) {
    abandon();
    return false;
  }
  // The content is on the disk and in place; closing loses nothing.
  close_stream();
  return true;
}

bool ReplacingFile::put_in_place(std::string* error) {
  if (!part_.empty()) {
    if (renameat(directory_, part_.c_str(), directory_, name_.c_str()) != 0) {
      *error = reason();
      return false;
    }
    untrack_pending_file(part_name_shown(part_).c_str());
    part_.clear();
    return true;
  }
  if (!replaces_) {
    if (link_unnamed(name_)) return true;
    if (errno != EEXIST) {
      *error = reason();
      return false;
    }
  }
  // A link cannot replace a file: the complete file gets a name beside the
  // target for the moment of the rename. A name already taken is somebody
  // else's file, never to be removed.
  for (int attempt = 0; attempt < kPartNameAttempts; ++attempt) {
    std::string name = part_name(name_);
    std::string shown = part_name_shown(name);
    track_pending_file(shown.c_str());
    if (!link_unnamed(name)) {
      int cause = errno;
      untrack_pending_file(shown.c_str());
      if (cause == EEXIST) continue;
      *error = std::strerror(cause);
      return false;
    }
    bool placed = renameat(directory_, name.c_str(), directory_, name_.c_str()) == 0;
    if (!placed) {
      *error = reason();
      unlinkat(directory_, name.c_str(), 0);
    }
    untrack_pending_file(shown.c_str());
    return placed;
  }
  *error = std::strerror(EEXIST);
  return false;
}

bool ReplacingFile::link_unnamed(const std::string& name) {
  std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
  return linkat(AT_FDCWD, self.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool ReplacingFile::close_stream() {
  std::FILE* stream = stream_;
  stream_ = nullptr;
  descriptor_ = -1;
  bool closed = std::fclose(stream) == 0;
  write_behind_.reset();
  return closed;
}

void ReplacingFile::abandon() {
  if (stream_) close_stream();
  if (!part_.empty()) {
    unlinkat(directory_, part_.c_str(), 0);
    untrack_pending_file(part_name_shown(part_).c_str());
    part_.clear();
  }
}

}  // namespace platform
