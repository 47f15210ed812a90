/*
 * Asks Linux for the executable's path through /proc and cuts off the last name; readlink's length
 * marks the end.
 */
#include "platform/program_directory.h"

#include <unistd.h>

#include <climits>

namespace platform {

std::string program_directory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string executable(path, length);
  return executable.substr(0, executable.find_last_of('/'));
}

}  // namespace platform
