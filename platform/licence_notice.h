// What the programs print under their name and version for --version.
#pragma once

namespace platform {

constexpr const char kLicenceNotice[] =
    "Copyright (c) 2026 The Sayrel developers\n"
    "License MIT: <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace platform
