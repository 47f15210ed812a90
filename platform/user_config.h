// Where the user's own files of the programs lie: the base directory rules' configuration
// directory, in its "sayrel" folder.
#pragma once

#include <string>

namespace platform {

// "$XDG_CONFIG_HOME/sayrel/NAME", else "$HOME/.config/sayrel/NAME"; "" when neither
// variable is set. A relative XDG_CONFIG_HOME is ignored, as the rules say.
std::string user_config_file(const std::string& name);

// Makes the folders above the file `path` that are missing (mode 0700, as the rules ask);
// false with `error` set when one cannot be made.
bool make_parent_folders(const std::string& path, std::string* error);

}  // namespace platform
