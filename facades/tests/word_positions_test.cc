#include "facades/word_positions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "facades/vkTarvox.h"

namespace sayrel::facades {
bool operator==(const WordPosition& a, const WordPosition& b) {
  return a.offset == b.offset && a.line == b.line;
}
void PrintTo(const WordPosition& p, std::ostream* out) { *out << "{" << p.offset << ", " << p.line << "}"; }
}  // namespace sayrel::facades

namespace {

using sayrel::facades::sounds_of;
using sayrel::facades::word_positions;
using sayrel::facades::WordPosition;
using sayrel::facades::WordSounds;
using sayrel::facades::words_of;
using ::testing::ElementsAre;

TEST(WordPositions, WordsAreRunsBetweenBlanksAndSoundsArePhonemeLinesButPauses) {
  std::vector<size_t> offsets;
  for (const auto& word : words_of("  One two,\tthree\n")) offsets.push_back(word.offset);
  EXPECT_THAT(offsets, ElementsAre(2u, 6u, 11u));
  std::vector<std::pair<int32_t, std::string>> sounds;
  for (const auto& sound : sounds_of("_\t50\nh\t56 0 100\n; a remark\n@U\t134\n#\n_ 20\nw 65"))
    sounds.emplace_back(sound.line, sound.name);
  EXPECT_THAT(sounds, ElementsAre(std::pair<int32_t, std::string>{2, "h"},
                                  std::pair<int32_t, std::string>{4, "@U"},
                                  std::pair<int32_t, std::string>{7, "w"}));
}

// Words alone as a small engine would say them, and a sentence whose sounds the rules in
// context changed at the joins.
TEST(WordPositions, EachWordBeginsAtItsFirstSoundThoughTheJoinsChanged) {
  const std::map<std::string, std::string> alone = {
      {"ten", "_ 50\nt 60\ne 80\nn 50\n_ 200\n#\n"},
      {"big", "b 60\nI 70\ng 60\n"},
      {"cats", "k 60\n{ 90\nt 50\ns 80\n"},
      {"-", "_ 50\n"},
  };
  int conversions = 0;
  WordSounds sounds([&](const std::string& word, std::string& pho) {
    ++conversions;
    auto found = alone.find(word);
    if (found == alone.end()) return false;
    pho = found->second;
    return true;
  });
  // "ten" ends in m before "big", a pause comes after it, and "cats" lost its t.
  const std::string pho = "_ 50\nt 60\ne 80\nm 50\n_ 100\nb 60\nI 70\ng 60\nk 60\n{ 90\ns 80\n#\n";
  EXPECT_THAT(word_positions("ten - big cats -", pho, sounds),
              ElementsAre(WordPosition{0, 2}, WordPosition{4, 6}, WordPosition{6, 6},
                          WordPosition{10, 9}, WordPosition{15, 0}));
  EXPECT_EQ(conversions, 4);
  word_positions("cats ten", "k 60\n{ 90\nt 50\ns 80\nt 60\ne 80\nn 50\n", sounds);
  EXPECT_EQ(conversions, 4) << "a word's sounds are made once";
}

TEST(WordPositions, TheEngineTellsWhereEachWordBeginsWithoutChangingItsPho) {
  vkTarvox tarvox(SAYREL_BUILD_DIR "/share/sayrel/english");
  tarvox.Init();
  const std::string text = "The quick brown fox, 42 cats. Then silence.";
  std::string plain, pho;
  std::vector<WordPosition> positions;
  ASSERT_TRUE(tarvox.TextToPhonemes(text, plain));
  ASSERT_TRUE(tarvox.TextToPhonemes(text, pho, positions));
  EXPECT_EQ(pho, plain);
  std::vector<std::string> lines;
  std::istringstream in(pho);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\t')));
  std::vector<std::string> first_sounds;
  for (const WordPosition& position : positions) {
    ASSERT_GT(position.line, 0);
    first_sounds.push_back(text.substr(position.offset, 1) + " " + lines[position.line - 1]);
  }
  EXPECT_THAT(first_sounds, ElementsAre("T D", "q k", "b b", "f f", "4 f", "c k", "T D", "s s"));
}

}  // namespace
