// Temporary files of a conversion. They have a name only for the moment
// between making and unlinking, so no ending of the process leaves one behind.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The system's temporary directory: $TMPDIR, else /tmp.
std::string temp_directory();

// A new, empty file for reading and writing, readable only by the user,
// made with `prefix` and a unique part in the temporary directory and
// unlinked at once: it lives as long as the stream. Null on failure, with
// `error` naming the directory and the cause.
std::FILE* open_unnamed_temp_file(const char* prefix, std::string* error);

}  // namespace platform
