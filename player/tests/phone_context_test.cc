#include "player/phone_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sayrel::player {

namespace {

struct InContext {
  const char* pho;  // one sentence
  size_t index;
  const char* first;
  const char* second;  // nullptr for a single phone
};

void PrintTo(const InContext& example, std::ostream* out) {
  *out << "phoneme " << example.index << " of \"" << example.pho << "\"";
}

class PhoneContext : public ::testing::TestWithParam<InContext> {};

TEST_P(PhoneContext, NeighboursChooseThePhones) {
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text(GetParam().pho, sentences, error)) << error;
  const PhoneMapping* mapping = mappings_in_context(sentences.at(0)).at(GetParam().index);
  ASSERT_NE(mapping, nullptr);
  EXPECT_STREQ(mapping->first, GetParam().first);
  EXPECT_STREQ(mapping->second, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PhoneContext,
    ::testing::Values(InContext{"k 80\nA: 150\nd 40\n", 1, "aa", "r"},     // card
                      InContext{"k 80\nA: 150\n", 1, "aa", "r"},           // car, at the end
                      InContext{"w 50\nA: 120\nz 60\n", 1, "aa", nullptr},  // was
                      InContext{"s 90\nA: 150\nr 40\ni: 90\n", 1, "aa", nullptr},  // sorry
                      InContext{"d 40\nO: 130\n_ 200\n", 1, "ao", "r"},    // door
                      InContext{"w 50\nO: 130\nm 60\n", 1, "ao", "r"},     // warm
                      InContext{"h 50\nO: 130\nl 50\n", 1, "ao", nullptr},  // hall
                      InContext{"w 50 0 100 30 130\nO: 130\nt 60\n@ 45\n", 1, "ao", nullptr},  // water
                      InContext{"f 90\nO: 130\nt 60 0 100 30 130\n", 1, "ao", "r"},  // for ten
                      InContext{"j 40\nO: 130\nk 80 0 100 30 130\n", 1, "ao", "r"},  // your car
                      InContext{"t 60\nO: 130\nr 40\ni: 90\n", 1, "ao", nullptr},  // story
                      InContext{"A: 150\nf 80\nt 60\n", 0, "ae", nullptr},  // after
                      InContext{"l 50\nA: 150\ns 90\n", 1, "ae", nullptr},  // class
                      InContext{"p 80\nA: 150\nT 90\n", 1, "ae", nullptr},  // path
                      InContext{"d 40\nA: 150\nn 50\ns 90\n", 1, "ae", nullptr},  // dance
                      InContext{"z 60\nA: 150\nm 50\np 80\n", 1, "ae", nullptr},  // example
                      InContext{"k 80\nA: 150\nm 50\n", 1, "aa", "r"},  // calm
                      InContext{"z 64 90 100\nA: 150\ns 122 0 100 30 130\nt 83\n", 1, "aa", "r"},  // are stacked
                      InContext{"e@ 122 90 100\nA: 150\nf 118 0 100 30 130\n", 1, "aa", "r"},  // are fast
                      InContext{"i: 91 90 100\nA: 150\ns 94\n@U 134\n", 1, "aa", "r"},  // we are so
                      InContext{"u: 93 90 100\nA: 150\nn 53\nQ 90\n", 1, "aa", "r"},  // you are not
                      InContext{"eI 126 90 100\nA: 150\nf 91\nt 64\n", 1, "ae", nullptr},  // Saturday afternoons
                      InContext{"_ 50\nA: 150 0 100 30 130\nn 53\ns 94\n", 1, "ae", nullptr},  // answer
                      InContext{"D 30\n@ 50\n_ 300\n", 1, "er", nullptr},  // mother, at a pause
                      InContext{"D 30\n@ 50\n", 1, "er", nullptr},         // at the end
                      InContext{"D 30\n@ 45\nk 80\n", 1, "ax", nullptr},   // the cat
                      InContext{"_ 50\naU 164\n@ 45\nt 64 0 100 30 130\n", 2, "er", nullptr},  // our team
                      InContext{"f 90\nl 65\naU 164\n@ 45\n@ 45\nn 53\n", 3, "er", nullptr},  // flour and
                      InContext{"t 60\n@ 45 90 100\nb 70\n", 1, "er", nullptr},  // butter back
                      InContext{"t 60\n@ 45 90 100\nA: 150\n", 1, "er", nullptr},  // water after
                      InContext{"t 60\n@ 45 50 110\nb 70\n", 1, "ax", nullptr},  // not at its end
                      InContext{"r 50\n@ 45 90 100\nb 70\n", 1, "ax", nullptr},  // Sarah
                      InContext{"t 60\n@ 45 90 100\nr 50\nI 60\n", 1, "er", nullptr},  // butter is
                      InContext{"t 60\n@ 45\nz 60 90 100\n", 1, "er", nullptr},  // letters
                      InContext{"v 50\n@ 45\nd 40 90 100\n", 1, "er", nullptr},  // covered
                      InContext{"v 50\n@ 45\nz 60\nk 80\n", 1, "ax", nullptr},  // no word's end
                      InContext{"v 50\n@ 45\nr 50\ni: 90\n", 1, "er", nullptr},  // every
                      InContext{"p 80\n@ 45\n@ 45\ng 60\n", 1, "er", nullptr},  // paper again
                      InContext{"t 60\n@ 45\ni: 90\ntS 90\n", 1, "er", nullptr},  // water each
                      InContext{"v 50\n@ 45\nD 30\n@ 45\n", 1, "er", nullptr},  // over the
                      InContext{"D 30\n@ 45\nr 50\ne 90\n", 1, "ax", nullptr},  // the red
                      InContext{"_ 50\n@ 45\nr 50\ne 90\n", 1, "ah", nullptr},  // a red
                      InContext{"O: 130\n@ 45\nr 50\ni: 90\n", 1, "ah", nullptr},  // for a return
                      InContext{"v 50\n@ 45\nr 50\nd 40\n", 1, "ax", nullptr},  // no vowel after r
                      InContext{"w 50 0 100 30 130\nO: 135\nt 64\n@ 45\nb 73 0 100 30 130\n", 3, "er", nullptr},  // water boils
                      InContext{"s 90 0 100 30 130\nI 58\ns 94\nt 64\n@ 45\nb 73 0 100 30 130\n", 4, "er", nullptr},  // sister bought
                      InContext{"r 47 0 100 30 130\nI 58\nv 46\n@ 45\nf 91 0 100 30 130\n", 3, "er", nullptr},  // river flooded
                      InContext{"l 50 0 100 30 130\ne 89\nf 91\nt 64 90 100\n@ 45\np 97 0 100 30 130\n", 4, "ah", nullptr},  // left a
                      InContext{"@U 134 0 100 30 130\nl 50\nd 42\nt 64\n@ 45\nd 54 0 100 30 130\n", 4, "ax", nullptr},  // old today
                      InContext{"w 50 0 100 30 130\nO: 135\nt 64\n@ 45\nb 73\n", 3, "ax", nullptr},  // no accent after
                      InContext{"w 50\nO: 135\nt 64\n@ 45\nb 73 0 100 30 130\n", 3, "ax", nullptr},  // no accent before
                      InContext{"Q 90 0 100 30 130\nl 50\nI 58\nv 46\n@ 45\nS 104 0 100 30 130\n", 4, "ax", nullptr},  // unaccented vowel before v
                      InContext{"v 46 0 100 30 130\nI 58\nz 64\nI 58\nt 64\n@ 45\nb 73 0 100 30 130\n", 5, "ax", nullptr},  // nor before t
                      InContext{"p 97 0 100 30 130\nQ 90\nk 88\nI 58\nt 64\n@ 45\ng 80 0 100 30 130\n", 5, "ax", nullptr},  // pocket again
                      InContext{"Q 90 0 100 30 130\nl 50\nI 58\nv 46 90 100\n@ 45\nS 104 0 100 30 130\n", 4, "ah", nullptr},  // olive, a shed
                      InContext{"@ 45\nl 50\nI 58\nv 46\n@ 45\nS 104 0 100 30 130\n", 4, "ax", nullptr},  // no accent two back
                      InContext{"e 89 0 100 30 130\nr 47\nI 58\nk 88\n@ 45\n_ 300\n", 4, "er", nullptr},  // at a pause
                      InContext{"Q 90 0 100 30 130\nn 53\nI 58\nk 88\n@ 45\n@ 45\nn 53\n", 4, "er", nullptr},  // before a vowel
                      InContext{"t 64 0 100 30 130\nI 58\nk 88\n@ 45\n_ 300\n", 3, "er", nullptr},  // sticker
                      InContext{"z 64\nI 58\nk 88 90 100\n@ 45\nl 50 0 100 30 130\n", 3, "ah", nullptr},  // music a lot
                      InContext{"tS 90 0 100 30 130\nI 58\nk 88\n@ 45\nr 50\ni: 90\n", 3, "er", nullptr},  // chicory
                      InContext{"e 89 0 100 30 130\nk 88\ns 94\nt 64\nr 47\n@ 45\n_ 300\n", 5, "ax", nullptr},  // extra
                      InContext{"@U 134 0 100 30 130\nb 73\nr 47\n@ 45\n_ 300\n", 3, "ax", nullptr},  // cobra
                      InContext{"m 58 0 100 30 130\nI 58\nr 47\n@ 45\n_ 300\n", 3, "er", nullptr},  // mirror
                      InContext{"{ 116\nf 91\nt 64\n@ 45\nl 50 0 100 30 130\n", 3, "er", nullptr},  // after lunch
                      InContext{"{ 116\nf 91\nt 64\n@ 45\nn 53\nu: 120\n", 3, "er", nullptr},  // afternoon
                      InContext{"@ 45\nn 53 0 100 30 130\n", 0, "ah", nullptr},  // a new, first
                      InContext{"i: 91\n@ 45\nv 59 0 100 30 130\n", 1, "ah", nullptr},  // be a vet
                      InContext{"N 58 90 100\n@ 45\nn 53 0 100 30 130\n", 1, "ah", nullptr},  // showing a
                      InContext{"_ 50\n@ 45\nb 73\naU 164\n", 1, "ah", nullptr},  // about
                      InContext{"m 58\nb 73\n@ 45\nn 53\n", 2, "ax", nullptr},  // inside a word
                      InContext{"@ 45\nQ 90\nv 50\n", 1, "ah", nullptr},      // of
                      InContext{"f 90\nr 50\nQ 90\nm 60\n", 2, "ah", nullptr},  // from
                      InContext{"w 50\nQ 90\nt 60\n", 1, "aa", nullptr},      // what
                      InContext{"k 80\nQ 90\nz 60\n", 1, "ah", nullptr},      // because
                      InContext{"d 40\nQ 90\ng 60\n", 1, "ao", nullptr},      // dog
                      InContext{"h 50\nQ 90\nt 60\n", 1, "aa", nullptr},      // hot
                      InContext{"t 60\nr 50\neI 120\n", 0, "ch", nullptr},  // train
                      InContext{"s 90\nt 60\nr 50\ni: 90\n", 1, "ch", nullptr},  // street
                      InContext{"d 40\nr 50\naI 130\n", 0, "jh", nullptr},  // dry
                      InContext{"t 60\nw 50\ne 90\n", 0, "t", nullptr},  // twelve
                      InContext{"d 40\n@ 45\nr 50\n", 0, "d", nullptr},  // not next to the r
                      InContext{"m 50 90 100\n{ 110\nt 60\nD 25\n", 1, "eh", nullptr},  // name at
                      InContext{"m 50 90 100\n{ 110\nt 60\nD 25\n", 2, "t", "pau"},  // its t
                      InContext{"_ 50\n{ 110\nz 60\n", 1, "eh", nullptr},      // as, first
                      InContext{"{ 110\nn 50\n", 0, "eh", nullptr},            // an, at the start
                      InContext{"k 80 0 100 30 130\n{ 110\nt 60\n", 1, "ae", nullptr},  // cat
                      InContext{"k 80 0 100 30 130\n{ 110\nt 60\n", 2, "t", nullptr},
                      InContext{"_ 50\n{ 110 0 100 30 130\np 80\n", 1, "ae", nullptr},  // apple
                      InContext{"D 25\n{ 110\nt 60\n", 1, "ae", nullptr},      // that
                      InContext{"D 25\n{ 110\nt 60\n", 2, "t", nullptr},
                      InContext{"aU 160\ns 94 90 100\nI 58\nz 64\n", 2, "ih", nullptr},  // house is
                      InContext{"_ 50\ndZ 90\nu: 90\ns 94 90 100\nI 58\nz 64\n", 4, "ih", nullptr},
                      InContext{"f 90\nI 58\ns 94\nI 58\nz 83 90 100\n", 3, "ih", nullptr},
                      InContext{"n 53 90 100\nI 58\nz 64\n", 1, "ih", nullptr},  // cinema is
                      InContext{"_ 50\nI 58\nz 64\nD 25\n", 1, "ih", nullptr},  // , is this
                      InContext{"I 58 0 100 30 130\nz 64 99 120\n", 0, "ih", nullptr},  // Is it
                      InContext{"_ 50\nI 58\nt 64\n", 1, "ih", nullptr},        // , it
                      InContext{"D 25\nI 58\ns 94\nt 110\n", 2, "s", nullptr},  // this town
                      InContext{"D 25\nI 58\ns 94\nd 42\n", 2, "s", nullptr},  // this dress
                      InContext{"D 25\nI 58\ns 94\nk 88\n", 2, "s", nullptr},  // this cafe
                      InContext{"m 58\nI 58\ns 94\nt 64\n", 2, "s", nullptr},  // mist
                      InContext{"n 50\nD 25\n@ 45\nO: 130 0 100 30 130\n", 2, "iy", nullptr},
                      InContext{"n 50\nD 25\n@ 45\ne 90\n", 2, "iy", nullptr},  // the end
                      InContext{"D 25\n@ 45 90 100\nO: 130\n", 1, "er", nullptr},  // mother always
                      InContext{"n 50\nD 25\n@ 45\nh 56 0 100 30 130\nO: 135\n", 2, "ah", nullptr},
                      InContext{"t 64\nD 25\n@ 45\nh 56\n3: 154\n", 2, "ax", nullptr},  // the her
                      InContext{"d 42\nw 50\ni: 91\nD 25 0 100 30 130\nI 58\n", 2, "iy", nullptr},  // within
                      InContext{"w 62\ni: 91\nD 25\n@ 45\n", 1, "iy", nullptr},  // we the, no rise
                      InContext{"s 94 0 100 30 130\ni: 91\nD 25 0 100 30 130\n", 1, "iy", nullptr},  // see them
                      InContext{"A: 150\n", 0, "aa", "r"},                 // alone
                      InContext{"_ 50\nk 80\n", 1, "k", nullptr}));        // no variants

struct Durations {
  const char* pho;  // one sentence
  std::vector<double> milliseconds;
};

void PrintTo(const Durations& example, std::ostream* out) { *out << "\"" << example.pho << "\""; }

class PhoneDurations : public ::testing::TestWithParam<Durations> {};

TEST_P(PhoneDurations, ShortSoundsLengthenedFromTheLastPause) {
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text(GetParam().pho, sentences, error)) << error;
  EXPECT_EQ(milliseconds_in_context(sentences.at(0)), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PhoneDurations,
    ::testing::Values(
        Durations{"_ 50\nI 58\nz 64\nD 25\n_ 200\n", {50, 58, 64, 50, 175}},  // is this
        Durations{"n 53 90 100\nI 58\nz 64\nI 58\nz 64\n_ 10\n", {53, 58, 64, 58, 64, 10}},
        Durations{"n 53 90 100\nI 90\nz 64\n_ 200\n", {53, 90, 64, 200}},  // long already
        Durations{"_ 50\nI 58\nz 64\n", {50, 58, 64}},
        Durations{"f 90\nI 58\ns 94\nI 58\nz 83 90 100\n_ 200\n", {90, 58, 94, 58, 83, 200}},
        Durations{"v 50 0 100 30 130\nI 58\nz 64\n_ 200\n", {50, 58, 64, 200}},  // visit
        // Voiceless stops opening an accented syllable: kettle, and what stays as written.
        Durations{"D 25\nk 88 0 100 30 130\ne 89\nt 64\n_ 200\n", {25, 110, 89, 64, 178}},
        Durations{"k 88 0 100 30 130\nl 50\nQ 90\n_ 200\n", {88, 50, 90, 200}},  // clock
        Durations{"D 25\n@ 45\nk 64 0 100 30 130\ne 89\n_ 200\n", {25, 45, 90, 89, 174}},  // the kettle
        Durations{"D 25\n@ 45\nk 97 0 100 30 130\ne 89\n_ 200\n", {25, 45, 97, 89, 200}},
        Durations{"b 73 0 100 30 130\ni: 91\n_ 200\n", {75, 91, 198}},          // voiced
        Durations{"D 25\n@ 45\nt 64\ni: 91\n_ 200\n", {25, 45, 64, 91, 200}},  // unaccented
        Durations{"t 120 0 100 30 130\ni: 91\n_ 200\n", {120, 91, 200}},      // long already
        // A g opening an accented syllable after a schwa: forgot, and what stays as written.
        Durations{"f 91\n@ 45\ng 62 0 100 30 130\nQ 90\n_ 200\n", {91, 45, 100, 90, 162}},
        Durations{"i: 91\ng 62 0 100 30 130\nQ 90\n_ 200\n", {91, 75, 90, 187}},  // he got
        Durations{"f 91\n@ 45\ng 62\nQ 90\n_ 200\n", {91, 45, 75, 90, 187}},  // unaccented
        Durations{"t 64\n@ 45\ng 62 0 100 30 130\nl 50\nA: 150\n_ 200\n", {64, 45, 62, 50, 150, 200}},
        Durations{"v 46 90 100\nj 39\nO: 135\n_ 200\n", {46, 65, 135, 174}},  // leave your
        Durations{"d 42\nj 39\nU@ 100\n_ 200\n", {42, 65, 100, 174}},         // during
        Durations{"n 53\nj 39\nu: 93\n_ 200\n", {53, 39, 93, 200}},          // new
        // "a" and what stays as written: a new film, the new film, one inside a word.
        Durations{"_ 50\n@ 45\nn 53 0 100 30 130\n_ 200\n", {50, 60, 53, 185}},
        Durations{"i: 91\n@ 45\nv 59 0 100 30 130\n_ 200\n", {91, 60, 59, 185}},  // be a vet
        Durations{"D 25\n@ 45\nn 53 0 100 30 130\n_ 200\n", {25, 45, 53, 200}},
        Durations{"m 58\nb 73\n@ 45\nn 53\n_ 200\n", {58, 75, 45, 53, 198}},
        // The "D" after a hiss: this the, teaches the, and what stays as written: after n or a
        // vowel, one long already.
        Durations{"I 58\ns 94\nD 25\n@ 45\n_ 200\n", {58, 94, 50, 45, 175}},  // this the
        Durations{"tS 90\nI 58\nz 64\nD 25\n_ 200\n", {90, 58, 64, 50, 175}},
        Durations{"i: 91\ntS 90\nD 25\n_ 200\n", {91, 90, 50, 175}},  // teach the
        Durations{"n 53\nD 25\n@ 45\n_ 200\n", {53, 25, 45, 200}},      // in the
        Durations{"i: 91\nD 25\n@ 45\n_ 200\n", {91, 25, 45, 200}},     // see the
        Durations{"s 94\nD 60\n@ 45\n_ 200\n", {94, 60, 45, 200}},
        // The l after a long vowel or diphthong: hall, old, and what stays as written.
        Durations{"h 56\nO: 135\nl 65\n_ 200\n", {56, 135, 80, 185}},        // hall
        Durations{"@U 134\nl 50\nd 42\n_ 200\n", {134, 80, 42, 170}},        // old
        Durations{"U 78\nl 65\n_ 200\n", {78, 65, 200}},                      // full
        Durations{"i: 91\nl 50\nI 58\n_ 200\n", {91, 50, 58, 200}},          // feeling
        Durations{"O: 135\nl 95\n_ 200\n", {135, 95, 200}},                 // long already
        // The schwa before an accented h gives it time: the hall, a hat, a short schwa, and
        // what stays as written: an unaccented h (met her), a schwa ending an accented word.
        Durations{"D 25\n@ 45\nh 56 0 100 30 130\nO: 135\n_ 200\n", {25, 35, 66, 135, 200}},
        Durations{"_ 50\n@ 45\nh 72 0 100 30 130\n{ 150\n_ 200\n", {50, 50, 82, 150, 185}},
        Durations{"D 25\n@ 30\nh 56 0 100 30 130\nO: 135\n_ 200\n", {25, 25, 61, 135, 200}},
        Durations{"D 25\n@ 45\nh 56\n3: 154\n_ 200\n", {25, 45, 56, 154, 200}},
        Durations{"D 25\n@ 45 90 100\nh 56 0 100 30 130\n{ 150\n_ 200\n",
                  {25, 45, 56, 150, 200}},
        // A voiced stop before its voiceless twin opening an accented syllable: red tent,
        // hundred two (the number word's rise split between the t and its vowel), big cat; and
        // what stays as written: and Paul, a twin that opens no accent, seat taken.
        Durations{"e 89\nd 42\nt 64 0 100 30 130\ne 89\n_ 200\n", {89, 30, 110, 89, 166}},
        Durations{"e 89\nd 42\nt 64 0 100\nu: 93 30 130\n_ 200\n", {89, 30, 64, 93, 212}},
        Durations{"g 62\nk 88 0 100 30 130\n{ 116\n_ 200\n", {30, 110, 116, 210}},
        Durations{"n 53\nd 42\np 97 0 100 30 130\nO: 135\n_ 200\n", {53, 42, 110, 135, 187}},
        Durations{"d 42\nt 64\n@ 45\n_ 200\n", {42, 64, 45, 200}},
        Durations{"i: 91\nt 64\nt 64 0 100 30 130\neI 126\n_ 200\n",
                  {91, 64, 110, 126, 154}}));

struct Cluster {
  const char* pho;  // one sentence
  size_t index;
  bool opens;
};

void PrintTo(const Cluster& example, std::ostream* out) {
  *out << "phoneme " << example.index << " of \"" << example.pho << "\"";
}

class OnsetCluster : public ::testing::TestWithParam<Cluster> {};

TEST_P(OnsetCluster, TwoConsonantsBeginTheAccentedSyllable) {
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text(GetParam().pho, sentences, error)) << error;
  EXPECT_EQ(opens_onset_cluster(sentences.at(0), GetParam().index), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, OnsetCluster,
    ::testing::Values(Cluster{"D 25\n@ 45\nk 88 0 100 30 130\nl 50\ni: 91\n", 2, true},  // the cleaner
                      Cluster{"k 88 0 100 30 130\nr 50\ni: 91\nm 60\n", 0, true},       // cream
                      Cluster{"s 94 0 100 30 130\nt 64\neI 126\n", 0, true},              // station
                      Cluster{"s 94 90 100\nt 64\n@ 45\n", 0, false},  // bus to: ends its word
                      Cluster{"k 88\nl 50\ni: 91\n", 0, false},        // unaccented
                      Cluster{"k 88 0 100 30 130\ne 89\nt 64\n", 0, false},  // kettle: one consonant
                      Cluster{"s 94 0 100 30 130\nt 64\nr 50\n", 0, false},  // no vowel after two
                      Cluster{"_ 50 0 100 30 130\nl 50\ni: 91\n", 0, false},  // a pause
                      Cluster{"k 88 0 100 30 130\nl 50\n", 0, false}));       // the sentence ends

// A rule for one kind of voice leaves the other's phones alone (lost); a rule of every voice
// holds for both (dry).
TEST(PhoneContextVoices, EachKindOfVoiceTakesItsOwnRulesAndThoseOfEvery) {
  std::vector<PhoSentence> lost, dry;
  std::string error;
  ASSERT_TRUE(read_pho_text("l 50\nQ 90\ns 94\nt 64\n_ 100\n", lost, error)) << error;
  ASSERT_TRUE(read_pho_text("d 40\nr 50\naI 130\n", dry, error)) << error;
  EXPECT_STREQ(mappings_in_context(lost.at(0), RuleVoices::kDiphone).at(1)->first, "aa");
  EXPECT_STREQ(mappings_in_context(lost.at(0), RuleVoices::kStatistical).at(1)->first, "ao");
  for (RuleVoices voice : {RuleVoices::kDiphone, RuleVoices::kStatistical}) {
    EXPECT_STREQ(mappings_in_context(dry.at(0), voice).at(0)->first, "jh");
  }
}

// The GOAT vowel of "sold" lends an l that closes its syllable time for a statistical voice
// alone; kal16's l gets its floor instead.
TEST(PhoneContextVoices, LengthRulesOfOneKindLeaveTheOthersLengths) {
  std::vector<PhoSentence> sold;
  std::string error;
  ASSERT_TRUE(read_pho_text("s 94\n@U 134\nl 50\nd 42\n_ 200\n", sold, error)) << error;
  EXPECT_EQ(milliseconds_in_context(sold.at(0), RuleVoices::kDiphone),
            (std::vector<double>{94, 134, 80, 42, 170}));
  EXPECT_EQ(milliseconds_in_context(sold.at(0), RuleVoices::kStatistical),
            (std::vector<double>{94, 54, 160, 42, 170}));
}

TEST(PhoneContextStrangers, UnknownNameIsUnknownInAnyContext) {
  std::vector<PhoSentence> sentences;
  std::string error;
  ASSERT_TRUE(read_pho_text("w 50\nxx 80\n_ 100\n", sentences, error)) << error;
  EXPECT_EQ(mappings_in_context(sentences.at(0)).at(1), nullptr);
}

}  // namespace

}  // namespace sayrel::player
