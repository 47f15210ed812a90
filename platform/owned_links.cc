#include "platform/owned_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

namespace platform {
namespace {

// As many links in a row as the kernel follows.
constexpr int kMostLinks = 40;

std::deque<std::string> parts_of(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  return parts;
}

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool fail(int code, const std::string& text, std::string* error) {
  *error = text;
  errno = code;
  return false;
}

// Walks from one directory to the next, closing the one left.
class Walk {
 public:
  ~Walk() {
    if (directory_ >= 0) close(directory_);
  }
  bool start_at(const char* where) {
    if (directory_ >= 0) close(directory_);
    directory_ = open(where, O_PATH | O_DIRECTORY | O_CLOEXEC);
    shown_ = where[0] == '/' ? "/" : "";
    return directory_ >= 0;
  }
  bool enter(const std::string& name) {
    int next = openat(directory_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return false;
    close(directory_);
    directory_ = next;
    shown_ = joined(shown_, name);
    return true;
  }
  bool trusts(const struct stat& link) const {
    struct stat directory;
    return link.st_uid == geteuid() ||
           (fstat(directory_, &directory) == 0 && directory.st_uid == link.st_uid);
  }
  int directory() const { return directory_; }
  const std::string& shown() const { return shown_; }
  // Hands the directory over to `place`.
  void end_in(const std::string& name, OwnedPlace* place) {
    place->directory = directory_;
    place->name = name;
    place->shown = joined(shown_, name);
    directory_ = -1;
  }

 private:
  int directory_ = -1;
  std::string shown_;
};

}  // namespace

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool walk_owned_links(const std::string& path, OwnedPlace* place, std::string* error) {
  Walk walk;
  if (!walk.start_at(!path.empty() && path.front() == '/' ? "/" : ".")) {
    *error = std::strerror(errno);
    return false;
  }
  std::deque<std::string> parts = parts_of(path);
  if (parts.empty()) return fail(EISDIR, std::strerror(EISDIR), error);
  int followed = 0;
  for (;;) {
    std::string name = parts.front();
    parts.pop_front();
    bool last = parts.empty();
    std::string here = joined(walk.shown(), name);
    struct stat info;
    if (fstatat(walk.directory(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && last) {
        walk.end_in(name, place);
        return true;
      }
      return fail(errno, std::strerror(errno), error);
    }
    if (S_ISLNK(info.st_mode)) {
      if (!walk.trusts(info))
        return fail(EACCES, here + " is a symbolic link of another user, which is not followed",
                    error);
      if (++followed > kMostLinks) return fail(ELOOP, path + ": " + std::strerror(ELOOP), error);
      char target[PATH_MAX];
      ssize_t length = readlinkat(walk.directory(), name.c_str(), target, sizeof target - 1);
      if (length <= 0) return fail(errno, std::strerror(errno), error);
      std::string next(target, static_cast<size_t>(length));
      if (next.front() == '/' && !walk.start_at("/")) {
        *error = std::strerror(errno);
        return false;
      }
      std::deque<std::string> leads_to = parts_of(next);
      parts.insert(parts.begin(), leads_to.begin(), leads_to.end());
      if (parts.empty()) return fail(EISDIR, std::strerror(EISDIR), error);
      continue;
    }
    if (last) {
      walk.end_in(name, place);
      return true;
    }
    if (!walk.enter(name)) return fail(errno, std::strerror(errno), error);
  }
}

}  // namespace platform
