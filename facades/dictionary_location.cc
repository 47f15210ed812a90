/*
 * Chooses the dictionary's base path, without extension: the preferred one when its .idx file is
 * readable, else one relative to the executable, or "" when that directory is unknown.
 */
#include "facades/dictionary_location.h"

#include <unistd.h>

#include "facades/program_directory.h"

std::string shipped_dictionary_base() {
  std::string bin = program_directory();
  if (bin.empty()) return "";
  return bin + "/../share/sayrel/english";
}

std::string dictionary_base_or_shipped(const std::string& preferred) {
  if (access((preferred + ".idx").c_str(), R_OK) == 0) return preferred;
  return shipped_dictionary_base();
}
