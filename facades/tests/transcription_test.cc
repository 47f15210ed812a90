// Whole conversions, text to ".pho", through the facade as the programs use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "facades/vkTarvox.h"

namespace {

// SAYREL_BUILD_DIR is a string literal supplied by the build, joined to the rest of the path at
// compile time.
const std::string kShippedDictionary = SAYREL_BUILD_DIR "/share/sayrel/english";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The sentences of a ".pho" transcription, each the lines before its "#".
std::vector<std::vector<std::string>> blocks_of(const std::string& pho) {
  // One block is open from the start and each "#" opens another, so "a", "#", "b", "#" gives {a},
  // {b} and an empty block. That last one is checked and then dropped.
  std::vector<std::vector<std::string>> blocks(1);
  for (const std::string& line : lines_of(pho)) {
    if (line == "#")
      blocks.emplace_back();
    else
      blocks.back().push_back(line);
  }
  EXPECT_TRUE(blocks.back().empty()) << "a transcription ends with its \"#\" line";
  blocks.pop_back();
  return blocks;
}

// Each call uses a fresh instance, so tests share no converter state. The result of Init is not
// checked here, while the conversion itself must return 1.
std::string transcribe(const std::string& text, const std::string& dictionary = kShippedDictionary,
                       int32_t output_type = 7) {
  vkTarvox tarvox(dictionary);
  tarvox.Init();
  tarvox.SetOutputType(output_type);
  std::string result;
  EXPECT_EQ(tarvox.TextToPhonemes(text, result), 1);
  return result;
}

// The name is the text before the first tab. On a line without a tab, find gives npos and substr
// returns the whole line, so a bare name still matches.
bool has_phoneme(const std::vector<std::string>& block, const std::string& name) {
  for (const std::string& line : block)
    if (line.substr(0, line.find('\t')) == name) return true;
  return false;
}

TEST(Transcription, SentenceThenTheEmptySentenceAtTheEnd) {
  auto blocks = blocks_of(transcribe("Hello world.\n"));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].front(), "_\t50\t0 125");
  EXPECT_EQ(blocks[0].back(), "_\t1200\t99 70");
  EXPECT_GT(blocks[0].size(), 6u);
  // The empty sentence is a single silence that carries both the opening pitch point at 0 and the
  // closing one at 99.
  EXPECT_EQ(blocks[1], (std::vector<std::string>{"_\t50\t0 125\t99 70"}));
}

TEST(Transcription, EachSentenceIsABlock) {
  // Two sentences and the empty one at the end make three blocks. Empty text still gives that last
  // block, hence 1 below.
  EXPECT_EQ(blocks_of(transcribe("Hello. World.\n")).size(), 3u);
  EXPECT_EQ(blocks_of(transcribe("")).size(), 1u);
  EXPECT_EQ(blocks_of(transcribe("One.\n\nTwo\n")).size(), 3u);
}

TEST(Transcription, TextEndsAtANulCharacter) {
  // The length 13 counts six characters, the NUL and six more. Without it the constructor would
  // stop at the NUL and the test would compare equal strings.
  std::string with_nul("Hello.\0World.", 13);
  EXPECT_EQ(transcribe(with_nul), transcribe("Hello."));
}

TEST(Transcription, ConversionsDoNotSeeEachOther) {
  vkTarvox tarvox(kShippedDictionary);
  tarvox.Init();
  std::string first, long_one, again;
  tarvox.TextToPhonemes("Yes.", first);
  // A 300-letter word between two equal conversions would show up in the second if the instance
  // kept anything from it. Separate result strings are needed because conversions append.
  tarvox.TextToPhonemes(std::string(300, 'a') + " lot of words here", long_one);
  tarvox.TextToPhonemes("Yes.", again);
  EXPECT_EQ(first, again);
}

struct Sound {
  const char* text;
  const char* phoneme;
  bool present;
};

// GoogleTest finds this by argument-dependent lookup and names the failing word and phoneme in its
// messages.
void PrintTo(const Sound& sound, std::ostream* os) { *os << sound.text << " " << sound.phoneme; }

class DictionarySounds : public ::testing::TestWithParam<Sound> {};

// The shipped dictionary and the context rules together: r-coloured vowels
// reach the ".pho" whole, and an r that no vowel follows is dropped.
TEST_P(DictionarySounds, ReachThePhoFile) {
  auto blocks = blocks_of(transcribe(GetParam().text));
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(has_phoneme(blocks[0], GetParam().phoneme), GetParam().present);
}

// The false rows expect the phoneme to be absent: "car." must yield no line named "r".
INSTANTIATE_TEST_SUITE_P(Words, DictionarySounds,
                         ::testing::Values(Sound{"care.", "e@", true}, Sound{"beer.", "I@", true},
                                           Sound{"tour.", "U@", true}, Sound{"car.", "r", false},
                                           Sound{"four.", "r", false},
                                           Sound{"hello.", "@U", true}));

TEST(Transcription, StreetHasItsAllophonesInThePlainListing) {
  std::vector<std::string> names;
  // Output type 6 replaces the helper's default of 7, and the lines are read directly without
  // splitting them at "#".
  for (const std::string& line : lines_of(transcribe("street\n", kShippedDictionary, 6)))
    names.push_back(line.substr(0, line.find('\t')));
  EXPECT_NE(std::find(names.begin(), names.end(), "_t_"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "_r"), names.end());
}

TEST(Transcription, RulesAloneGiveTheUnreleasedT) {
  std::vector<std::string> names;
  // The dictionary path leads nowhere, so the pronunciation has to come from the rules, and the
  // conversion must still succeed.
  for (const std::string& line : lines_of(transcribe("cat in\n", "/nonexistent/english", 6)))
    names.push_back(line.substr(0, line.find('\t')));
  EXPECT_NE(std::find(names.begin(), names.end(), "t$"), names.end());
}

}  // namespace
