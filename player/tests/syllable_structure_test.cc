#include "player/syllable_structure.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sayrel::player {

namespace {

// A plan written as phones: "+" before a phone opens an accent, "." after one ends a word,
// "~" after one opens a cluster with the next.
SentencePlan plan_of(const std::string& phones) {
  SentencePlan plan;
  std::istringstream words(phones);
  static std::vector<std::string> names;  // the plan keeps pointers to its phone names
  for (std::string word; words >> word;) {
    VoiceSegment segment{nullptr, 0.05, {}};
    if (word.front() == '+') segment.opens_accent = true, word.erase(0, 1);
    if (word.back() == '.') segment.ends_word = true, word.pop_back();
    if (word.back() == '~') segment.opens_cluster_with_next = true, word.pop_back();
    names.push_back(word);
    plan.segments.push_back(segment);
  }
  size_t i = names.size() - plan.segments.size();
  for (VoiceSegment& segment : plan.segments) segment.phone = names[i++].c_str();
  return plan;
}

// The structure as text: "|" between phrases, "/" between words, "-" between syllables,
// "*" after an accented syllable's phones.
std::string shape_of(const SentencePlan& plan) {
  SentenceStructure structure = infer_structure(plan);
  std::string text;
  SegmentPlace last;
  for (size_t i = 0; i < plan.segments.size(); ++i) {
    const SegmentPlace& place = structure.places[i];
    if (place.phrase < 0) continue;
    if (last.phrase >= 0) {
      if (place.syllable != last.syllable && structure.syllables[last.syllable].accented) {
        text += "*";
      }
      text += place.phrase != last.phrase ? " | "
              : place.word != last.word   ? " / "
              : place.syllable != last.syllable ? " - "
                                                : " ";
    }
    text += plan.segments[i].phone;
    last = place;
  }
  if (last.phrase >= 0 && structure.syllables[last.syllable].accented) text += "*";
  return text;
}

TEST(SyllableStructure, FollowsTheAccentsPausesAndVowels) {
  struct Case {
    const char* plan;
    const char* shape;
  } cases[] = {
      // the birch canoe: the rises open the syllables of birch and -noe.
      // The unaccented syllable after birch stays in its word until the accent's end.
      {"pau dh ax +b er ch k ax +n uw. pau", "dh ax / b er ch* - k ax / n uw*"},
      // One consonant between vowels opens the second syllable, a cluster both.
      {"pau +b ae l ax n. pau", "b ae* - l ax n"},
      {"pau +s eh k~ r ih t. pau", "s eh* - k r ih t"},
      // Unaccented syllables outside an accented word are words of their own.
      {"pau hh ax +l ow. pau", "hh ax / l ow*"},
      {"pau +k ae t. ih z ax pau", "k ae t* / ih / z ax"},
      // A pause divides phrases; a phrase without a vowel is one syllable.
      {"pau +w ah n. pau sh pau", "w ah n* | sh"},
      {"pau pau", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shape_of(plan_of(c.plan)), c.shape) << c.plan;
  }
}

TEST(SyllableStructure, OnlyAnAccentOrAFullVowelIsStressed) {
  SentenceStructure structure = infer_structure(plan_of("pau dh ax +k ae t. ih t pau"));
  ASSERT_EQ(structure.syllables.size(), 3u);
  EXPECT_FALSE(structure.syllables[0].stressed);
  EXPECT_TRUE(structure.syllables[1].stressed && structure.syllables[1].accented);
  EXPECT_TRUE(structure.syllables[2].stressed);
  EXPECT_FALSE(structure.syllables[2].accented);
}

}  // namespace

}  // namespace sayrel::player
