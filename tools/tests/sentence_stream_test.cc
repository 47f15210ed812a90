#include "tools/sentence_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace sayrel::tools {

namespace {

struct StreamCase {
  const char* name;
  std::string text;
  std::vector<std::string> pieces;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class SentenceStreaming : public ::testing::TestWithParam<StreamCase> {};

// The whole text is in the pipe before the first read, so what is complete comes as one piece.
TEST_P(SentenceStreaming, CutsAfterTheLastSentenceThatEndsALine) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], GetParam().text.data(), GetParam().text.size()),
            static_cast<ssize_t>(GetParam().text.size()));
  close(ends[1]);
  SentenceStream stream(ends[0]);
  std::vector<std::string> pieces;
  for (std::string piece; stream.next(piece);) pieces.push_back(piece);
  close(ends[0]);
  EXPECT_FALSE(stream.failed());
  EXPECT_EQ(pieces, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SentenceStreaming,
    ::testing::Values(
        StreamCase{"Empty", "", {""}},
        StreamCase{"NoEnd", "Hello there", {"Hello there"}},
        StreamCase{"EndsInALineFeed", "Hi.\n", {"Hi.", ""}},
        StreamCase{"Rest", "Hi. Yo!\nA line\nwithout end", {"Hi. Yo!", "A line\nwithout end"}},
        StreamCase{"CompleteOnesTogether", "A.\n\nB?\nC", {"A.\n\nB?", "C"}},
        StreamCase{"MarkWithinALine", "Mr. Smith\n", {"Mr. Smith\n"}},
        StreamCase{"NulEndsTheText", std::string("A.\nB\0C.\n", 8), {"A.", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentenceStream, HandsOutASentenceBeforeTheInputEnds) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  SentenceStream stream(ends[0]);
  ASSERT_EQ(write(ends[1], "One.\nTw", 7), 7);
  std::string piece;
  ASSERT_TRUE(stream.next(piece));
  EXPECT_EQ(piece, "One.");
  ASSERT_EQ(write(ends[1], "o.\n", 3), 3);
  ASSERT_TRUE(stream.next(piece));
  EXPECT_EQ(piece, "Two.");
  close(ends[1]);
  ASSERT_TRUE(stream.next(piece));
  EXPECT_EQ(piece, "");
  EXPECT_FALSE(stream.next(piece));
  close(ends[0]);
}

TEST(SentenceStream, AReadErrorIsReported) {
  SentenceStream stream(-1);
  std::string piece;
  EXPECT_FALSE(stream.next(piece));
  EXPECT_TRUE(stream.failed());
}

}  // namespace

}  // namespace sayrel::tools
