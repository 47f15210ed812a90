// Temporary files of a conversion. They have no name (O_TMPFILE), or where the
// file system cannot make such files, a name only for the moment between making
// and unlinking, so no ending of the process leaves one behind.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The system's temporary directory: $TMPDIR, else /tmp.
std::string temp_directory();

// A new, empty file for reading and writing, readable only by the user, in the
// temporary directory, without a name (else named with `prefix` and a unique
// part and unlinked at once): it lives as long as the stream. Null on failure,
// with `error` naming the directory and the cause.
std::FILE* open_unnamed_temp_file(const char* prefix, std::string* error);

}  // namespace platform
