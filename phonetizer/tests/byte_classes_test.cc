/*
 * Checks ByteSet against strchr for the byte values 1 to 255, including sets that are empty or
 * hold bytes above 0x7F.
 */
#include "phonetizer/byte_classes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvox {

namespace {

TEST(ByteSet, HoldsTheBytesStrchrFindsAndNeverNul) {
  for (const char* bytes : {"", "():,;[]{}", ".-+|", "a", "\x80\xff"}) {
    ByteSet set(bytes);
    // strchr finds the terminating NUL in every string, so byte 0 cannot be compared with it in
    // the loop.
    EXPECT_FALSE(set.has('\0')) << bytes;
    for (int byte = 1; byte < 256; ++byte) {
      char c = static_cast<char>(byte);
      EXPECT_EQ(set.has(c), std::strchr(bytes, c) != nullptr) << bytes << " " << byte;
    }
  }
}

}  // namespace

}  // namespace tarvox
