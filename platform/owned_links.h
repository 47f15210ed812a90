// Following symbolic links the way the kernel's protected-symlinks rule
// does in shared directories, for every part of a path: a link is trusted
// when the user running the program owns it, or when the owner of the
// directory it stands in does. The rule holds in every directory, not only in
// world-writable sticky ones, as machines differ in whether the kernel keeps it.
#pragma once

#include <string>

namespace platform {

// The directory `path` stands in: "." for a bare name.
std::string directory_of(const std::string& path);

// Where a path leads: the directory, open (O_PATH), and the name in it, which is
// not a symbolic link (or does not exist). `shown` is the path with its links
// followed, for messages and for removing a file made there.
struct OwnedPlace {
  int directory = -1;
  std::string name;
  std::string shown;
};

// Walks `path` one part at a time with openat and O_NOFOLLOW, so that no part
// is swapped for a link between the check and its use; a trusted link is
// followed, wherever it stands. False, with `error` set and errno telling its
// kind, for a link that is not trusted, a chain that does not end, a part on
// the way that is missing or not a directory, or a path that names a directory.
// On success the caller closes `place->directory`.
bool walk_owned_links(const std::string& path, OwnedPlace* place, std::string* error);

}  // namespace platform
