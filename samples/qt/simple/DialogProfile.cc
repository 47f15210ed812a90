#include "samples/qt/simple/DialogProfile.h"

#include "platform/profile_file.h"
#include "platform/user_config.h"
#include "platform/whole_files.h"

namespace sayrel::dialog {

namespace {

constexpr const char* kProfileName = "sayrel.ini";
constexpr size_t kNameChars = 64;

}  // namespace

std::string remembered_voice() {
  std::string file = platform::user_config_file(kProfileName);
  if (file.empty()) return "";
  return platform::profile_string(file, "DIALOG", "Voice", "", kNameChars);
}

bool remember_voice(const std::string& name, std::string* error) {
  std::string file = platform::user_config_file(kProfileName);
  if (file.empty()) {
    *error = "neither XDG_CONFIG_HOME nor HOME is set";
    return false;
  }
  return platform::make_parent_folders(file, error) &&
         platform::write_whole_file(file, "[DIALOG]\nVoice=" + name + "\n", error);
}

}  // namespace sayrel::dialog
