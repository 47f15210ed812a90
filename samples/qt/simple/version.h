// The program's version information.
#pragma once

namespace sayrel_version {
constexpr const char kFileVersion[] = "1.0.0.1";
constexpr const char kVersionEntry[] = "1, 0, 0, 1";  // FileVersion and ProductVersion
constexpr const char kFileDescription[] = "Sayrel MFC Application";
constexpr const char kInternalName[] = "Sayrel";
constexpr const char kOriginalFilename[] = "Sayrel.EXE";
constexpr const char kProductName[] = "Sayrel Application";
}  // namespace sayrel_version
