// Where the pronunciation dictionary is found.
#pragma once

#include <string>

namespace platform {

// The dictionary built and installed with the program, found relative to the
// executable (<bin>/../share/sayrel/english), so it works from any directory.
std::string shipped_dictionary_base();

// `preferred` when its files stand there, else the shipped dictionary.
std::string dictionary_base_or_shipped(const std::string& preferred);

}  // namespace platform
