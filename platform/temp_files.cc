#include "platform/temp_files.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

std::string temp_directory() {
  const char* dir = getenv("TMPDIR");
  return dir && *dir ? dir : P_tmpdir;
}

std::FILE* open_unnamed_temp_file(const char* prefix, std::string* error) {
  std::string pattern = temp_directory() + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // No signal comes between making the name and unlinking it.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  int descriptor = mkstemp(name.data());
  int cause = errno;
  if (descriptor >= 0) unlink(name.data());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
