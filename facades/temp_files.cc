#include "facades/temp_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "facades/pending_files.h"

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
  track_pending_file(name.data());
  return name.data();
}

// The file that writing to `target` replaces: the end of its symbolic links,
// so that the links stay. Empty when that is a file of another kind (a
// device, a pipe, a directory), which can only be written as it stands.
std::string replaced_file(const std::string& target) {
  struct stat info;
  if (stat(target.c_str(), &info) != 0) return target;
  if (!S_ISREG(info.st_mode)) return "";
  char* resolved = realpath(target.c_str(), nullptr);
  if (!resolved) return target;
  std::string file = resolved;
  free(resolved);
  return file;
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
  std::string file = replaced_file(target);
  return file.empty() ? "" : make_unique_file(file + ".partXXXXXX");
}

void remove_temp_file(const std::string& name) {
  std::remove(name.c_str());
  untrack_pending_file(name.c_str());
}

bool replace_with(const std::string& written, const std::string& target) {
  std::string file = replaced_file(target);
  if (!file.empty() && chmod(written.c_str(), creation_mode()) == 0 &&
      std::rename(written.c_str(), file.c_str()) == 0) {
    untrack_pending_file(written.c_str());
    return true;
  }
  remove_temp_file(written);
  return false;
}
