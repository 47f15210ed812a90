// Where the pronunciation dictionary is found, and whether its files can be read.
#pragma once

#include <string>

namespace platform {

// The dictionary built and installed with the program, found relative to the
// executable (<bin>/../share/sayrel/english), so it works from any directory.
std::string shipped_dictionary_base();

// `preferred` when its files stand there, else the shipped dictionary.
std::string dictionary_base_or_shipped(const std::string& preferred);

// True when BASE.idx, BASE.key and BASE.dct are plain files that can be
// opened for reading; else false with `error` naming the first that cannot
// and why. A pipe or a device is refused without waiting on it.
bool dictionary_files_readable(const std::string& base, std::string* error);

}  // namespace platform
