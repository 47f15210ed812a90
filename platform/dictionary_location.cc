#include "platform/dictionary_location.h"

#include <unistd.h>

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

}  // namespace platform
