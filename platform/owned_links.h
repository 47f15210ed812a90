// Following symbolic links the way the kernel's protected-symlinks rule
// does in shared directories: a link is trusted when the user running the
// program owns it, or when the owner of the directory it stands in does.
#pragma once

#include <string>

namespace platform {

// The path `path` leads to with every trusted link of its last part
// followed (the directories on the way are taken as they are). False, with
// `error` set, for a link that is not trusted or a chain that does not end.
// The directory `path` stands in: "." for a bare name.
std::string directory_of(const std::string& path);

bool follow_owned_links(const std::string& path, std::string* place, std::string* error);

}  // namespace platform
