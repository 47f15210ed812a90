/*
 * Chooses the base path of the dictionary and, in a separate step, opens each of its three files
 * to prove that they can be read.
 */
#include "platform/dictionary_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/program_directory.h"

namespace platform {

std::string shipped_dictionary_base() {
  std::string bin = program_directory();
  if (bin.empty()) return "";
  return bin + "/../share/sayrel/english";
}

std::string dictionary_base_or_shipped(const std::string& preferred) {
  // The .idx file alone decides the choice.
  if (access((preferred + ".idx").c_str(), R_OK) == 0) return preferred;
  return shipped_dictionary_base();
}

bool dictionary_files_readable(const std::string& base, std::string* error) {
  for (const char* extension : {".idx", ".key", ".dct"}) {
    std::string name = base + extension;
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here.
    int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    bool plain = descriptor >= 0 && fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    // Saved before close, which may change errno.
    int cause = errno;
    if (descriptor >= 0) close(descriptor);
    if (!plain) {
      *error = name + ": " + (descriptor >= 0 ? "not a plain file" : std::strerror(cause));
      return false;
    }
  }
  return true;
}

}  // namespace platform
