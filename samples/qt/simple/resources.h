// The program's compiled-in images. They live in a static library, whose
// resources the linker does not register by itself.
#pragma once

namespace sayrel::dialog {

void load_sayrel_resources();

}  // namespace sayrel::dialog
