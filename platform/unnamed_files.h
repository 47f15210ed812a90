// Files made with O_TMPFILE have no name from the start, so no ending of the
// process, SIGKILL included, can leave one behind.
#pragma once

#include <cerrno>

namespace platform {

// Errors by which open refuses O_TMPFILE where the file system or the kernel
// has no unnamed files; the caller then makes a named file instead.
inline bool no_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace platform
