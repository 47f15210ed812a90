#include "facades/dictionary_location.h"

#include <unistd.h>

#include <climits>

std::string shipped_dictionary_base() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string executable(path, length);
  std::string bin = executable.substr(0, executable.find_last_of('/'));
  return bin + "/../share/sayrel/english";
}

std::string dictionary_base_or_shipped(const std::string& preferred) {
  if (access((preferred + ".idx").c_str(), R_OK) == 0) return preferred;
  return shipped_dictionary_base();
}
