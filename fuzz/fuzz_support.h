// What the fuzz targets share: one input cut into the parts of a multi-file
// surface, and a scratch directory for the files such a surface reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvox {
struct Config;
}

// Cuts the input at each "\n--8<--\n" into exactly `count` parts; parts past
// the last separator are empty, and the last part keeps any further ones.
std::vector<std::string> split_input(const uint8_t* data, size_t size, size_t count);

// The path of `name` in a directory of this process's own, made on first use
// and removed with everything in it when the process exits (a finding, which
// kills the process, leaves it for the replay).
std::string scratch_path(const std::string& name);

// Replaces the file's content; false when it cannot be written.
bool write_file(const std::string& path, const std::string& content);

// A new engine set up as the facade sets it up, but in `mode` and writing to
// /dev/null; it lives as long as the process. The shipped dictionary is loaded
// when `with_dictionary` is set and the build has made it.
tarvox::Config* make_engine(const char* mode, bool with_dictionary);

// Runs the engine's driver over `size` bytes of `data` as its input.
void run_engine_on(tarvox::Config* engine, const uint8_t* data, size_t size);
