// Reads entries of Windows-style profile files (".ini") with the rules of the Windows
// profile calls: "[section]" lines and "key=value" lines, sections and keys compared without
// regard to case, blanks around them dropped, ";" lines ignored, one pair of quotes around a
// value removed, the first matching entry taken. A file that cannot be read holds no entries.
#ifndef SAYREL_PLATFORM_PROFILE_FILE_H
#define SAYREL_PLATFORM_PROFILE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The entry's text, or fallback when it is missing; cut to buffer_chars - 1 characters, as a
// buffer of that many characters with its NUL would hold it.
std::string profile_string(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& fallback,
                           size_t buffer_chars);

// The line of the file, counted from 1, that holds the entry profile_string reads; 0 when
// there is none. For messages that point at the entry at fault.
int profile_line(const std::string& file, const std::string& section, const std::string& key);

// The entry as a decimal integer read the way C's strtol reads it (a text that does not
// start with a number gives 0); fallback when the entry is missing or empty.
int32_t profile_int(const std::string& file, const std::string& section, const std::string& key,
                    int32_t fallback);

// A text converted the way C's atof converts it in the "C" locale, whatever the locale of
// the application: 0 when it does not start with a number.
double decimal_from_text(const std::string& text);

}  // namespace platform

#endif
