// Reading text files line by line, whatever the length of the lines.
#pragma once

#include <cstdio>
#include <string>

namespace tarvox {

// Reads the next line, its newline included when there is one, into `line`.
// False at the end of the input (a read error counts as the end).
bool read_whole_line(FILE* input, std::string* line);

}  // namespace tarvox
