#include "player/rise_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sayrel::player {

namespace {

struct Placement {
  const char* name;
  const char* pho;  // one sentence
  std::vector<std::vector<double>> percents;  // each phoneme's target percentages afterwards
};

void PrintTo(const Placement& example, std::ostream* out) { *out << example.name; }

class RisePlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(RisePlacement, RisesMoveFromConsonantsToTheirVowels) {
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text(GetParam().pho, sentences, error)) << error;
  PhoSentence moved = with_rises_on_vowels(sentences.at(0));
  // Ends the test on a mismatch, since the loop below indexes the expected list by phoneme.
  ASSERT_EQ(moved.size(), GetParam().percents.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    std::vector<double> percents;
    for (const PhoTarget& target : moved[i].targets) percents.push_back(target.percent);
    EXPECT_EQ(percents, GetParam().percents[i]) << "phoneme " << i << " " << moved[i].name;
  }
}

// In ThreeAhead the vowel stands three phonemes after the s and takes its 0 and 30; in NoVowelNear
// it stands four after, and they stay. MergedInOrder joins 0 and 30 with the vowel's own 20 and 99
// in rising order. Across an l, as in ThroughL, the 30 arrives and the 0 is dropped, but
// LAfterInnerPause, with a pause inside the sentence before the cluster, keeps both.
INSTANTIATE_TEST_SUITE_P(
    Examples, RisePlacement,
    ::testing::Values(
        Placement{"Stop", "k 80 0 100 30 130\neI 120\nt 60\n", {{}, {0, 30}, {}}},  // Kate
        Placement{"Fricative", "s 90 0 100 30 130\nV 90\nn 50\n", {{}, {0, 30}, {}}},  // sun
        Placement{"ThreeAhead", "s 90 0 100 30 130\nt 60\nr 50\ni: 90\n",
                  {{}, {}, {}, {0, 30}}},  // street
        Placement{"MergedInOrder", "h 56 0 100 30 130\n@U 170 20 120 99 80\n",
                  {{}, {0, 20, 30, 99}}},  // home
        Placement{"SonorantKeeps", "l 65 0 100 30 130\n@U 170\n", {{0, 30}, {}}},  // low
        Placement{"WordEndKeeps", "{ 90\nt 64 90 100\n_ 200\n", {{}, {90}, {}}},  // at
        Placement{"RiseAndEndKeep", "D 25 0 100 95 90\n@ 45\n", {{0, 95}, {}}},
        Placement{"NoVowelNear", "s 90 0 100 30 130\nt 60\nr 50\nn 50\n@ 45\n",
                  {{0, 30}, {}, {}, {}, {}}},
        Placement{"AtTheEnd", "{ 90\ns 90 0 100 30 130\n", {{}, {0, 30}}},
        Placement{"ThroughL", "_ 50 0 125\np 97 0 100 30 130\nl 50\ni: 91\n",
                  {{0}, {}, {}, {30}}},  // please
        Placement{"ThroughLInsideSentence", "@ 45\nk 80 0 100 30 130\nl 50\nQ 90\n",
                  {{}, {}, {}, {30}}},  // the clock
        Placement{"ThroughLTwoAhead", "s 90 0 100 30 130\np 60\nl 50\n{ 90\n",
                  {{}, {}, {}, {30}}},  // splash
        Placement{"LAfterInnerPause", "dZ 118 90 100\n_ 200\np 126 0 100 30 130\nl 65\ni: 118\n",
                  {{90}, {}, {}, {}, {0, 30}}},  // the fridge, please
        Placement{"LAfterTheVowel", "f 90 0 100 30 130\ni: 90\nl 50\n", {{}, {0, 30}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace sayrel::player
