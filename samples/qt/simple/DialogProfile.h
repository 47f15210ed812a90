// The dialog's own settings, kept between runs in the user's "sayrel.ini" (in the
// configuration folder of the base directory rules): the voice chosen last.
#pragma once

#include <string>

namespace sayrel::dialog {

// The voice's name, or "" when none was remembered.
std::string remembered_voice();

// Keeps name for the next run, replacing the file whole; false with error set when it
// cannot be written.
bool remember_voice(const std::string& name, std::string* error);

}  // namespace sayrel::dialog
