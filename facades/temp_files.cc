#include "temp_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

std::string temp_directory() {
  const char* dir = getenv("TMPDIR");
  return dir && *dir ? dir : P_tmpdir;
}

std::string make_unique_file(std::string pattern) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return "";
  close(fd);
  return name.data();
}

mode_t creation_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string make_temp_file(const char* prefix) {
  return make_unique_file(temp_directory() + "/" + prefix + "XXXXXX");
}

std::string make_sibling_file(const std::string& target) {
  return make_unique_file(target + ".partXXXXXX");
}

bool replace_with(const std::string& written, const std::string& target) {
  if (chmod(written.c_str(), creation_mode()) == 0 &&
      std::rename(written.c_str(), target.c_str()) == 0)
    return true;
  std::remove(written.c_str());
  return false;
}
