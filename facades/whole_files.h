// Reading and writing a file whole, with every failure reported.
#pragma once

#include <cstdio>
#include <string>

// Appends everything left in `stream` to `content`; false on a read error.
bool read_whole_stream(FILE* stream, std::string* content);

// Creates or truncates `name` and writes `length` bytes of `data` to it;
// false when it cannot be opened, written or closed.
bool write_whole_file(const std::string& name, const char* data, size_t length);
