#include "platform/temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/unnamed_files.h"

namespace platform {

std::string temp_directory() {
  const char* dir = getenv("TMPDIR");
  return dir && *dir ? dir : P_tmpdir;
}

namespace {

// Where the file system has no unnamed files: a name that lives only until the
// unlink right after it.
int make_and_unlink(const char* prefix) {
  std::string pattern = temp_directory() + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // No signal but SIGKILL comes between making the name and unlinking it.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  int descriptor = mkstemp(name.data());
  int cause = errno;
  if (descriptor >= 0) unlink(name.data());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = cause;
  return descriptor;
}

}  // namespace

std::FILE* open_unnamed_temp_file(const char* prefix, std::string* error) {
  int descriptor = ::open(temp_directory().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor < 0 && no_unnamed_files(errno)) descriptor = make_and_unlink(prefix);
  int cause = errno;
  if (descriptor < 0) {
    *error = "cannot make a temporary file in " + temp_directory() + ": " + std::strerror(cause);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "w+b");
  if (!file) {
    *error = std::string("cannot open a temporary file: ") + std::strerror(errno);
    close(descriptor);
  }
  return file;
}

}  // namespace platform
