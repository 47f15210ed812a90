#include "player/flite_guard.h"

extern "C" {
#include <flite/cst_error.h>
}

#include <csetjmp>
#include <cstdio>

// Flite's one jump buffer, defined here rather than taken from its archive, whose member that
// holds it also holds the remark function the player replaces (flite_voice.cc).
std::jmp_buf* cst_errjmp = nullptr;

// The standard streams as Flite's archive reaches them (player/CMakeLists.txt renames its
// references): the C library's own, copied when the player is loaded. Hidden, so that they
// bind within the library that holds the player.
#define SAYREL_INSIDE __attribute__((visibility("hidden")))
extern "C" {
SAYREL_INSIDE std::FILE* sayrel_flite_stdin = stdin;
SAYREL_INSIDE std::FILE* sayrel_flite_stdout = stdout;
SAYREL_INSIDE std::FILE* sayrel_flite_stderr = stderr;
}
#undef SAYREL_INSIDE

namespace sayrel::player {

bool run_guarded(void (*step)(void* data), void* data) {
  std::jmp_buf fault;
  std::jmp_buf* outer = cst_errjmp;
  cst_errjmp = &fault;
  if (setjmp(fault) != 0) {
    cst_errjmp = outer;
    return false;
  }
  step(data);
  cst_errjmp = outer;
  return true;
}

}  // namespace sayrel::player
