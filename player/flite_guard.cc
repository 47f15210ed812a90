#include "player/flite_guard.h"

extern "C" {
#include <flite/cst_error.h>
}

#include <csetjmp>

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
