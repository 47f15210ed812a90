// The module's configuration file (sayrel.conf), in speech-dispatcher's style: one setting a
// line, a name and a quoted value; "#" starts a comment.
#ifndef SAYREL_SPEECHD_MODULE_CONFIG_H
#define SAYREL_SPEECHD_MODULE_CONFIG_H

#include <string>

namespace sayrel::speechd {

struct ModuleConfig {
  std::string dictionary;  // SayrelDictionary: the dictionary's base name; empty for the shipped one
};

// False when the file cannot be read; lines it does not know are passed over.
bool read_module_config(const std::string& path, ModuleConfig& config);

}  // namespace sayrel::speechd

#endif
