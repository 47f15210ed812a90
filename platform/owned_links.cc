/*
 * Resolves the last part of a path link by link, checking the owner of each link before reading
 * it. The walk ends at the first name that is not a link, even one that does not exist.
 */
#include "platform/owned_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

// As many links in a row as the kernel follows.
constexpr int kMostLinks = 40;

bool trusted(const struct stat& link, const std::string& path) {
  if (link.st_uid == geteuid()) return true;
  struct stat directory;
  return stat(directory_of(path).c_str(), &directory) == 0 && directory.st_uid == link.st_uid;
}

}  // namespace

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool follow_owned_links(const std::string& path, std::string* place, std::string* error) {
  std::string current = path;
  // Forty links may be followed; the last pass only finds a path that has ended, and a forty-first
  // link gives ELOOP.
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *place = current;
      return true;
    }
    if (!trusted(info, current)) {
      *error = current + " is a symbolic link of another user, which is not followed";
      errno = EACCES;
      return false;
    }
    char target[PATH_MAX];
    ssize_t length = readlink(current.c_str(), target, sizeof target - 1);
    if (length <= 0) {
      *place = current;
      return true;
    }
    // readlink writes no NUL, so the length bounds the text.
    std::string next(target, length);
    // A relative target counts from the link's own directory: /a/b pointing to c gives /a/c.
    current = next.front() == '/' ? next : directory_of(current) + "/" + next;
  }
  errno = ELOOP;
  *error = path + ": " + std::strerror(ELOOP);
  return false;
}

}  // namespace platform
