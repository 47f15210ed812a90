/*
 * Passes one message to the application's hook or, without one, to standard error.
 */
#include "phonetizer/message_box.h"

#include <cstdio>

namespace tarvox {

void show_message_box(MessageBoxHook hook, const char* text, const char* caption) {
  if (hook)
    hook(text, caption);
  else
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace tarvox
