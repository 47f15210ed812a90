// Text no one should type, through the facade: each gives a well-formed
// transcription, leaves nothing in the temporary directory and needs memory in
// proportion to its size.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "facades/vkTarvox.h"

namespace {

const std::string kShippedDictionary = SAYREL_BUILD_DIR "/share/sayrel/english";

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

bool is_number(const std::string& text) {
  size_t start = text.size() > 1 && text[0] == '-' ? 1 : 0;
  return start < text.size() && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// A phoneme line: a name, a tab, the duration, then "\tposition pitch" for
// each target; a sentence ends with a line "#", and so does the transcription.
bool is_phoneme_line(const std::string& line) {
  std::istringstream fields(line);
  std::string name, duration, target;
  if (!std::getline(fields, name, '\t') || name.empty() || name.find(' ') != std::string::npos)
    return false;
  if (!std::getline(fields, duration, '\t') || !is_number(duration)) return false;
  while (std::getline(fields, target, '\t')) {
    size_t space = target.find(' ');
    if (space == std::string::npos || !is_number(target.substr(0, space)) ||
        !is_number(target.substr(space + 1)))
      return false;
  }
  return true;
}

::testing::AssertionResult is_pho(const std::string& pho) {
  if (pho.size() < 2 || pho.compare(pho.size() - 2, 2, "#\n") != 0)
    return ::testing::AssertionFailure() << "does not end with its \"#\" line";
  std::istringstream lines(pho);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line != "#" && !is_phoneme_line(line))
      return ::testing::AssertionFailure() << "line " << number << " is \"" << line << "\"";
  }
  return ::testing::AssertionSuccess();
}

size_t sentence_count(const std::string& pho) {
  size_t count = 0;
  for (size_t at = 0; (at = pho.find("\n#\n", at)) != std::string::npos; at += 2) ++count;
  return count;
}

// Peak resident memory of this process so far, in bytes.
size_t peak_memory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

class HostileText : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hostile_text_XXXXXX";
    temp_ = mkdtemp(pattern);
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    rmdir(temp_.c_str());
  }

  std::string transcribe(const std::string& text, const std::string& dictionary = "") {
    vkTarvox tarvox(dictionary);
    tarvox.Init();
    std::string result;
    EXPECT_EQ(tarvox.TextToPhonemes(text, result), 1);
    EXPECT_TRUE(temp_is_empty()) << "a temporary file was left behind";
    return result;
  }

  bool temp_is_empty() {
    return std::system(("test -z \"$(ls -A '" + temp_ + "')\"").c_str()) == 0;
  }

  std::string temp_;
};

struct HostileCase {
  const char* name;
  std::string text;
  bool silent;  // transcribed as the empty text is
};

std::string all_high_bytes() {
  std::string text;
  for (int byte = 0x80; byte <= 0xFF; ++byte) text += static_cast<char>(byte);
  return text + " " + text;
}

std::string control_bytes() {
  std::string text = "one";
  for (int byte = 1; byte < 0x20; ++byte) text += static_cast<char>(byte);
  return text + "two\x7f three.";
}

const HostileCase kHostileCases[] = {
    {"Empty", "", true},
    {"OnlySpaces", std::string(100000, ' '), true},
    {"OnlyWhiteSpace", repeated(" \t\r\n\v\f", 1000), false},
    {"NulFirst", std::string("\0Hello there.", 13), true},
    {"BytesFrom0x80To0xFF", all_high_bytes(), false},
    {"InvalidUtf8", "caf\xc3 na\xef" "ve \xe2\x28\xa1 hello \xf0\x28\x8c\xbc world \xc0\xaf \xff\xfe.",
     false},
    {"ControlBytes", control_bytes(), false},
    {"MegabyteToken", repeated("abc", 350000), false},
    {"TenThousandDigits", repeated("1234567890", 1000), false},
    {"TenThousandDigitOrdinal", repeated("9", 10000) + "1st", false},
    {"SymbolRun", repeated("#@%&*+=<>~^|\\/_`'\"", 5000), false},
    {"SpacedSymbols", repeated("@ & % ", 5000), false},
    {"DollarRun", repeated("$", 100000), false},
    {"DollarsBeforeDigits", repeated("$$1 $", 5000) + repeated("9", 5000), false},
    {"PunctuationRun", repeated(".!?,;:()[]{}", 10000), false},
    {"ManyShortLines", repeated("a\n", 100000), false},
    {"LongLinesOfWords", repeated(repeated("word ", 400) + "\n", 50), false},
};

class HostileTextCase : public HostileText,
                        public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTextCase, GivesAWellFormedTranscription) {
  for (const std::string& dictionary : {std::string(), kShippedDictionary}) {
    SCOPED_TRACE(dictionary.empty() ? "rules alone" : "with the dictionary");
    std::string pho = transcribe(GetParam().text, dictionary);
    EXPECT_TRUE(is_pho(pho));
    if (GetParam().silent) {
      EXPECT_EQ(pho, transcribe("", dictionary));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileTextCase, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten megabytes without punctuation or newlines are cut at a blank after each
// 64 KiB, and the memory grows with the text (whose transcription the test
// holds) and not faster. An eighth of the text comes first: the result strings
// double, so one eight times the size of another needs eight times the memory
// at the same point of its last doubling, where a quadratic step would need
// sixty-four.
TEST_F(HostileText, TenMegabytesWithoutPunctuationAreCutAtBlanksInProportionalMemory) {
  const std::string words = "the quick brown fox jumps over a lazy dog and then some ";
  const size_t times = (10 << 20) / words.size() / 8 * 8;
  const size_t longest = 64 * 1024;
  size_t before = peak_memory();
  std::string small = transcribe(repeated(words, times / 8));
  size_t for_small = peak_memory() - before;
  std::string large = transcribe(repeated(words, times));
  size_t for_large = peak_memory() - before;
  EXPECT_TRUE(is_pho(large));
  size_t text_size = words.size() * times;
  EXPECT_GE(sentence_count(large), text_size / (longest + words.size()));
  EXPECT_LE(sentence_count(large), text_size / longest + 1);
  EXPECT_GT(large.size(), 7 * small.size());
  EXPECT_LT(for_large, 12 * for_small) << "peak memory " << for_small << " then " << for_large;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string little_endian_pair(uint32_t key_offset, uint32_t pron_offset) {
  std::string bytes;
  for (uint32_t word : {key_offset, pron_offset})
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
  return bytes;
}

// A dictionary whose pronunciations are no pronunciations at all, with
// records pointing past its files and a last string without its NUL: the
// words it "knows" still come out as well-formed, if odd, phonemes.
TEST_F(HostileText, CorruptDictionaryGivesAWellFormedTranscription) {
  const std::string text = "HELLO THE CAT, WORLD. A DOG!";
  const std::string rules_alone = transcribe(text);
  const std::pair<std::string, std::string> entries[] = {
      {"HELLO", "zz * qq !! \xff"}, {"THE", "* * * | | ## # . - +"}, {"CAT", std::string(5000, 'k')},
      {"WORLD", " "}, {"A", "@ @ @ ~ ~ ~"}, {"DOG", "  d   * o   g  "}};
  std::string index, keys, pronunciations;
  for (const auto& [headword, pronunciation] : entries) {
    index += little_endian_pair(keys.size(), pronunciations.size());
    keys += headword + '\0';
    pronunciations += pronunciation + '\0';
  }
  // Records pointing outside the files make a damaged dictionary, which is refused; an
  // incomplete last record and a last pronunciation without its NUL are not.
  pronunciations += "unterminated";
  std::string base = temp_ + "/corrupt";
  write_file(base + ".idx", index + "\x01\x02\x03");
  write_file(base + ".key", keys);
  write_file(base + ".dct", pronunciations);
  vkTarvox tarvox(base);
  ASSERT_EQ(tarvox.Init(), 1);
  std::string result;
  EXPECT_EQ(tarvox.TextToPhonemes(text, result), 1);
  EXPECT_TRUE(is_pho(result));
  EXPECT_NE(result, rules_alone) << "the dictionary was not used";
  for (const char* extension : {".idx", ".key", ".dct"}) std::remove((base + extension).c_str());
  EXPECT_TRUE(temp_is_empty());
}

}  // namespace
