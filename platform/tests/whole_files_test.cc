#include "platform/whole_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct StreamCase {
  const char* label;
  std::FILE* (*open)();
  bool regular;
};

std::FILE* temporary_file() { return std::tmpfile(); }
std::FILE* null_device() { return std::fopen("/dev/null", "w"); }
std::FILE* pipe_end() {
  int ends[2];
  if (pipe(ends) != 0) return nullptr;
  close(ends[0]);
  return fdopen(ends[1], "w");
}
std::FILE* memory_stream() {
  static char bytes[16];
  return fmemopen(bytes, sizeof bytes, "w");
}

TEST(IsRegularFile, TellsAFileFromDevicesPipesAndMemory) {
  for (const StreamCase& c : {StreamCase{"temporary file", temporary_file, true},
                              StreamCase{"/dev/null", null_device, false},
                              StreamCase{"pipe", pipe_end, false},
                              StreamCase{"memory", memory_stream, false}}) {
    std::FILE* stream = c.open();
    ASSERT_NE(stream, nullptr) << c.label;
    EXPECT_EQ(platform::is_regular_file(stream), c.regular) << c.label;
    std::fclose(stream);
  }
}

}  // namespace
