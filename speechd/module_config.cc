#include "speechd/module_config.h"

#include <fstream>
#include <sstream>

namespace sayrel::speechd {

bool read_module_config(const std::string& path, ModuleConfig& config) {
  std::ifstream file(path);
  if (!file) return false;
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line);
    std::string name;
    if (!(fields >> name) || name[0] == '#') continue;
    std::string value;
    std::getline(fields >> std::ws, value);
    // Takes off one surrounding pair of quotes; a lone quote mark stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (name == "SayrelDictionary") config.dictionary = value;
  }
  return true;
}

}  // namespace sayrel::speechd
