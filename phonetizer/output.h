// Opening and closing the conversion's output, with the Sun audio header that
// the audio modes write first.
#pragma once

#include "phonetizer/config.h"

namespace tarvox {

// "-" is the standard output stream. A file that cannot be opened is reported
// through the message box and leaves `output` none.
void open_output(Config* config);
// Makes `stream`, opened by the caller, the conversion's output, with the
// audio header the mode writes first. The caller closes it.
void use_output_stream(Config* config, FILE* stream);
// Closes the output unless it is the standard output stream; clears `output`.
void close_output(Config* config);

}  // namespace tarvox
