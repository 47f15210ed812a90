// The engine's one message box ("Cannot open output file", caption "Tarvox")
// has no owner window. The application installs a hook that shows it; without
// one it goes to standard error.
#pragma once

namespace tarvox {

using MessageBoxHook = void (*)(const char* text, const char* caption);

// Installs the hook; a null hook restores the standard-error default.
void set_message_box_hook(MessageBoxHook hook);
void show_message_box(const char* text, const char* caption);

}  // namespace tarvox
