#include "tools/sentence_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "facades/vkTarvox.h"
#include "textinput/engine_text.h"
#include "textinput/read_text.h"

namespace sayrel::tools {

namespace {

using textinput::to_engine_text;

// A reader that hands the text out in the pieces given, one a read, as a pipe does when
// its writer is slower than the engine.
SentenceStream::Reader pieces_reader(std::vector<std::string> pieces) {
  return [pieces = std::move(pieces), next = size_t{0}](char* into, size_t size) mutable {
    if (next == pieces.size()) return ssize_t{0};
    std::string& piece = pieces[next];
    size_t count = std::min(size, piece.size());
    piece.copy(into, count);
    piece.erase(0, count);
    if (piece.empty()) ++next;
    return static_cast<ssize_t>(count);
  };
}

std::string read_all(std::FILE* file) {
  std::string text;
  for (int c; (c = std::getc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// ".pho" text of the text as the engine reads it from the stream.
std::string streamed_pho(vkTarvox& tarvox, std::vector<std::string> pieces) {
  SentenceStream stream(pieces_reader(std::move(pieces)), false);
  std::FILE* out = std::tmpfile();
  EXPECT_TRUE(tarvox.FileToPhonemeStream(stream.file(), out, "the test file"));
  std::rewind(out);
  std::string pho = read_all(out);
  std::fclose(out);
  return pho;
}

// The whole text through both layers, its lines read as tarvox reads a file's.
std::string whole_pho(vkTarvox& tarvox, const std::string& text) {
  textinput::LinesToRead lines;
  std::string read;
  lines.add(to_engine_text(text), read);
  lines.finish(read);
  std::string pho;
  EXPECT_TRUE(tarvox.TextToPhonemes(read, pho));
  return pho;
}

// Pieces of random lengths, often a single byte, so that every cut falls somewhere.
std::vector<std::string> random_pieces(const std::string& text, std::mt19937& random) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size();) {
    size_t length = std::uniform_int_distribution<size_t>(1, random() % 4 == 0 ? 3000 : 8)(random);
    pieces.push_back(text.substr(at, length));
    at += length;
  }
  return pieces;
}

// Texts of what the engine's sentence cutting looks at: marks before blanks and before
// other bytes, empty lines, CRLF, tabs, lines around the engine's 1023-byte pieces, runs
// longer than its longest sentence, run-on sentences, and bytes outside ASCII in UTF-8 and
// Windows-1252.
std::string random_text(std::mt19937& random) {
  static const std::vector<std::string> parts = {
      "word", "a", "3", ".", "!", "?", " ", " ", "\t", "\n", "\n", "\r\n", ",", "(", ";",
      "Mr.", "caf\xc3\xa9", "\xe9t\xe9", "\xe2\x80\x9cquoted\xe2\x80\x9d", "3.5"};
  // A run-on text, without marks, is cut in parts before the engine reads it.
  bool run_on = random() % 3 == 0;
  auto is_mark = [](const std::string& part) { return part.find_first_of(".!?") != part.npos; };
  std::string text;
  size_t length = std::uniform_int_distribution<size_t>(0, random() % 8 == 0 ? 70000 : 3000)(random);
  while (text.size() < length) {
    const std::string& part = parts[random() % parts.size()];
    if (random() % 40 == 0) text += std::string(1000 + random() % 60, 'x');
    else if (random() % 60 == 0) text += std::string(random() % 2000, ' ');
    else if (!run_on || !is_mark(part)) text += part;
  }
  return text;
}

TEST(SentenceStream, TheEngineConvertsTheStreamExactlyAsTheWholeText) {
  vkTarvox tarvox("");
  tarvox.Init();
  std::mt19937 random(37);
  for (int round = 0; round < 60; ++round) {
    std::string text = random_text(random);
    ASSERT_EQ(streamed_pho(tarvox, random_pieces(text, random)), whole_pho(tarvox, text))
        << "round " << round;
  }
}

struct StreamCase {
  const char* name;
  std::string text;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class StreamedText : public ::testing::TestWithParam<StreamCase> {};

// Cut into single bytes and in one piece, the text converts as the whole does.
TEST_P(StreamedText, ConvertsAsTheWhole) {
  vkTarvox tarvox("");
  tarvox.Init();
  const std::string& text = GetParam().text;
  std::vector<std::string> bytes;
  for (char c : text) bytes.emplace_back(1, c);
  std::string whole = whole_pho(tarvox, text);
  EXPECT_EQ(streamed_pho(tarvox, bytes), whole);
  EXPECT_EQ(streamed_pho(tarvox, {text}), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StreamedText,
    ::testing::Values(
        StreamCase{"Empty", ""},
        StreamCase{"LineOf1023BytesEndingInAMark", std::string(1022, 'a') + ".\nNext one.\n"},
        StreamCase{"LineOf2046BytesEndingInAMark", "Hi. " + std::string(2041, 'a') + ".\nNext.\n"},
        StreamCase{"CrlfLineEnds", "One.\r\nTwo.\r\n\r\nThree.\r\n"},
        StreamCase{"ManySentencesOnOneLine", "One. Two! Three? Four.\tFive.\n"},
        StreamCase{"Utf8ThenAStray1252Byte", "Caf\xc3\xa9 au lait.\nL'\xe9t\xe9 est l\xe0.\n"},
        StreamCase{"LongLineWithoutBlanks", std::string(9000, 'b') + "\xc3\xa9.\n"},
        StreamCase{"Utf8MarkThenAStray1252Byte", "\xef\xbb\xbf" "Caf\xc3\xa9.\nL'\xe9t\xe9.\n"},
        StreamCase{"Utf16WithItsMark", std::string("\xff\xfeH\0i\0.\0 \0Y\0o\0.\0\n\0", 18)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentenceStream, TheTextEndsAtItsFirstNul) {
  SentenceStream stream(pieces_reader({"A.\nB", std::string("\0C.\n", 4)}), false);
  EXPECT_EQ(read_all(stream.file()), "A.\nB");
  ASSERT_TRUE(stream.nul_at().has_value());
  EXPECT_EQ(*stream.nul_at(), 4u);
}

// What a reader of the engine gets while its writer has written only part of the text.
TEST(SentenceStream, HandsOnEachCompleteLineBeforeTheInputEnds) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  SentenceStream stream(ends[0], false);
  ASSERT_EQ(write(ends[1], "One. Two.\nTh", 12), 12);
  char line[64];
  ASSERT_NE(std::fgets(line, sizeof line, stream.file()), nullptr);
  EXPECT_STREQ(line, "One. Two.\n");
  ASSERT_EQ(write(ends[1], "r\xc3\xa9\x65.\n", 6), 6);
  close(ends[1]);
  EXPECT_EQ(read_all(stream.file()), to_engine_text("Thr\xc3\xa9\x65.\n"));
  close(ends[0]);
}

TEST(SentenceStream, AReadErrorEndsTheTextAndIsReported) {
  SentenceStream stream([](char*, size_t) { errno = EIO; return ssize_t{-1}; }, false);
  EXPECT_EQ(std::getc(stream.file()), EOF);
  EXPECT_TRUE(stream.failed());
}

TEST(SentenceStream, StopEndsTheText) {
  SentenceStream stream(pieces_reader({"One.\n", "Two.\n"}), true);
  EXPECT_EQ(std::getc(stream.file()), 'O');
  stream.stop();
  char rest[16];
  EXPECT_EQ(std::fread(rest, 1, sizeof rest, stream.file()), 4u);  // what was handed on
  EXPECT_EQ(std::getc(stream.file()), EOF);
}

}  // namespace

}  // namespace sayrel::tools
