// The engine's one message box ("Cannot open output file", caption "Tarvox")
// has no owner window. The application gives each engine a hook that shows
// it (the Config's message_box_hook); without one it goes to standard error.
#pragma once

namespace tarvox {

using MessageBoxHook = void (*)(const char* text, const char* caption);

// Calls `hook`, or writes "caption: text" to standard error when it is null.
void show_message_box(MessageBoxHook hook, const char* text, const char* caption);

}  // namespace tarvox
