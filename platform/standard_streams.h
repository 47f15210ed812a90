// The three standard descriptors, made safe before a program opens anything.
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that a
// file the program opens later never becomes its standard input, output or
// error by chance (and the engine's diagnostics never go into it). Writing to a
// standard output that was closed still fails, with EBADF.
void open_closed_standard_streams();

}  // namespace platform
