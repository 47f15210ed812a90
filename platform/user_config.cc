#include "platform/user_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string user_config_file(const std::string& name) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (config_home && config_home[0] == '/') return std::string(config_home) + "/sayrel/" + name;
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/sayrel/" + name;
  return "";
}

bool make_parent_folders(const std::string& path, std::string* error) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) continue;
    *error = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace platform
