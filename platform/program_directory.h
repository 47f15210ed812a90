// Where the running program lies, so that what is installed beside it (the dictionary, the
// player library) is found from any working directory.
#pragma once

#include <string>

namespace platform {

// The directory of the running executable, without a closing "/"; empty when unknown.
std::string program_directory();

}  // namespace platform
