#include "player/flite_guard.h"

extern "C" {
#include <flite/cst_error.h>
}

#include <gtest/gtest.h>

namespace sayrel::player {

namespace {

void fails(void* data) {
  ++*static_cast<int*>(data);
  cst_error();
  ++*static_cast<int*>(data);
}

void succeeds(void* data) { ++*static_cast<int*>(data); }

// Flite's fatal error jumps back out of the step, which is reported, and the hook is left as
// it was, so a later step (or an outer guard) is caught as well.
TEST(FliteGuard, AFatalErrorEndsOnlyItsStep) {
  jmp_buf* before = cst_errjmp;
  int steps = 0;
  EXPECT_FALSE(run_guarded(fails, &steps));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(cst_errjmp, before);
  EXPECT_TRUE(run_guarded(succeeds, &steps));
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(run_guarded(fails, &steps));
  EXPECT_EQ(steps, 3);
}

}  // namespace

}  // namespace sayrel::player
