// Reading and writing a file whole, with every failure reported.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "platform/replacing_file.h"

namespace platform {

// Appends the whole file `name` ("-" is standard input) to `content`; false,
// with errno telling why, when it cannot be opened or read.
bool read_whole_file(const std::string& name, std::string* content);

// Appends everything left in `stream` to `content`; false on a read error.
bool read_whole_stream(std::FILE* stream, std::string* content);

// Replaces the file `name` with `content` through a ReplacingFile (so it
// appears whole or not at all); false with `error` set to the cause.
bool write_whole_file(const std::string& name, const std::string& content, std::string* error,
                      Sync sync = Sync::kToDisk);

// Writes `length` bytes of `data` to `stream` and flushes it; false when
// that fails.
bool write_whole_stream(std::FILE* stream, const char* data, size_t length);
// Writes all `size` bytes to the descriptor, again after a signal cut a write short; false
// with errno set on a failure (EIO when the descriptor takes nothing).
bool write_all(int fd, const void* data, size_t size);
// The same at `offset` in a file, leaving the descriptor's own position where it was.
bool write_all_at(int fd, const void* data, size_t size, off_t offset);

}  // namespace platform
