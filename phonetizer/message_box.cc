#include "phonetizer/message_box.h"

#include <cstdio>

namespace tarvox {

namespace {

void print_to_stderr(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

MessageBoxHook current_hook = print_to_stderr;

}  // namespace

void set_message_box_hook(MessageBoxHook hook) { current_hook = hook ? hook : print_to_stderr; }

void show_message_box(const char* text, const char* caption) { current_hook(text, caption); }

}  // namespace tarvox
