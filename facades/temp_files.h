// Temporary files of a conversion, and files that appear whole or not at all.
#pragma once

#include <string>

// A new, empty file readable only by the user, named with `prefix` and a
// unique part, in the system's temporary directory; empty when none can be made.
std::string make_temp_file(const char* prefix);

// A new, empty file beside `target`, to be written and then put in its place
// with replace_with; empty when none can be made there, or when `target` is a
// device, a pipe or a directory, which cannot be replaced but only written.
// A symbolic link is followed: the file beside is made where it leads.
std::string make_sibling_file(const std::string& target);
// Removes a file made here that is no longer wanted.
void remove_temp_file(const std::string& name);

// Gives `written` the permissions a newly created file would have and renames
// it to `target`, or to the file that `target` links to, so the link stays.
// On failure `written` is removed and false returned.
bool replace_with(const std::string& written, const std::string& target);
