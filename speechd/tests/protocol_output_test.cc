#include "speechd/protocol_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace sayrel::speechd {

namespace {

std::string read_to_end(int fd) {
  std::string all;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(got));
  return all;
}

// The speaker is in the middle of an event the server has not read (the pipe is full):
// STOP must still be answered at once, its STOPPED straight after that event, and nothing
// of the message after it.
TEST(ProtocolOutput, StopDuringAWriteReturnsAtOnceAndEndsTheMessageAfterIt) {
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  ProtocolOutput output(pipe_ends[1]);
  output.start_message(1);
  const std::string speaking = "200 OK SPEAKING\n";
  std::string heard(speaking.size() + 1, '\0');
  ASSERT_EQ(read(pipe_ends[0], heard.data(), speaking.size()), static_cast<ssize_t>(speaking.size()));
  const std::string event(64 * 1024, 'a');
  bool sent = false;
  std::thread speaker([&] { sent = output.event(1, event); });
  // A byte of the speaker's write: it has begun, and the rest cannot fit in the pipe.
  ASSERT_EQ(read(pipe_ends[0], &heard[speaking.size()], 1), 1);
  output.stop();  // returns with nobody reading
  std::string rest;
  std::thread server([&] { rest = read_to_end(pipe_ends[0]); });
  speaker.join();
  EXPECT_TRUE(sent);
  EXPECT_FALSE(output.event(1, "late\n"));
  output.finish(1, "702 END\n");
  output.reply("210 OK QUIT\n");
  close(pipe_ends[1]);
  server.join();
  close(pipe_ends[0]);
  heard += rest;
  EXPECT_EQ(heard, "200 OK SPEAKING\n701 BEGIN\n" + event + "703 STOP\n210 OK QUIT\n");
}

}  // namespace

}  // namespace sayrel::speechd
