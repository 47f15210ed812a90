#include "platform/standard_streams.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {

void open_closed_standard_streams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one. Standard output is opened for
    // reading only, so that output written to it fails with "Bad file descriptor",
    // as it would have, instead of vanishing into /dev/null.
    open("/dev/null", descriptor == 2 ? O_WRONLY : O_RDONLY);
  }
}

}  // namespace platform
