#include "phonetizer/segments_testing.h"

#include <string>
#include <vector>

#include "phonetizer/table_lookup.h"
#include "phonetizer/tests/sentence_fixtures.h"
#include "phonetizer/writers.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// The last value is the pause, which becomes the duration of the "#" segment made from a "##"
// mark.
const BoundaryEntry kOpening = {"H[", 1.0f, 50};
const BoundaryEntry kFullStop = {"L-L]", 1.0f, 1200};

struct ExpectedSegment {
  const char* name;
  int32_t group;
  int32_t duration;
  const char* accent;
  float accent_strength;
  const char* boundary_tone;
  float boundary_strength;
};

struct SegmentCase {
  // Used as the gtest name of the case, so it has to be unique and free of blanks and punctuation.
  const char* label;
  const char* text;
  // One for each "#" or "##" in the text, in order; a mark left without one gets duration 0.
  std::vector<BoundaryEntry> entries;
  std::vector<ExpectedSegment> segments;
};

class SegmentListTest : public EngineTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentListTest, BuildsSegments) {
  const SegmentCase& sentence = GetParam();
  PhoneString* phones = &config.phones;
  set_phone_string(sentence.text, {});
  // set_phone_string takes an initializer list, which a vector cannot become, so it is called with
  // no entries and they are added here.
  for (const BoundaryEntry& entry : sentence.entries) phones->entries[phones->count++] = entry;
  build_segments(&config, phones, &config.spl);
  // Has to stop the test on a mismatch, because the loop below indexes both lists by the expected
  // size.
  ASSERT_EQ(config.spl.count, static_cast<int32_t>(sentence.segments.size()));
  for (size_t i = 0; i < sentence.segments.size(); ++i) {
    const ExpectedSegment& want = sentence.segments[i];
    const SplEntry& got = *config.spl.items[i];
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.group, want.group);
    EXPECT_EQ(got.duration, want.duration);
    EXPECT_STREQ(got.accent, want.accent);
    EXPECT_FLOAT_EQ(got.accent_strength, want.accent_strength);
    EXPECT_STREQ(got.boundary_tone, want.boundary_tone);
    EXPECT_FLOAT_EQ(got.boundary_strength, want.boundary_strength);
  }
}

// Groups in "Hello": the opening "##" is 1 and leaves 2, "|" makes 3 for h and e, "." makes 4 for
// l and oa, and the closing "##" is 5; "*" changes no group but accents the next phoneme. A
// closing tone goes back to an earlier vowel: in "k a # _t ##" it passes over _t and replaces the
// "L-H]" already on a. "@" is named "a" and takes no tone, and a ten-letter token keeps its first
// seven letters.
INSTANTIATE_TEST_SUITE_P(
    PhoneStrings, SegmentListTest,
    ::testing::Values(
        SegmentCase{"Hello",
                    "## | h e . * l oa ##",
                    {kOpening, kFullStop},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f},
                     {"h", 3, 0, "", 0.0f, "", 0.0f},
                     {"e", 3, 0, "", 0.0f, "", 0.0f},
                     {"l", 4, 0, "H*", 0.5f, "", 0.0f},
                     {"oa", 4, 0, "", 0.0f, "L-L]", 1.0f},
                     {"#", 5, 1200, "", 1.0f, "", 0.0f}}},
        SegmentCase{"ReducedVowelTakesNoTone",
                    "## @ ##",
                    {kOpening, kFullStop},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f},
                     {"a", 2, 0, "", 0.0f, "", 0.0f},
                     {"#", 3, 1200, "", 1.0f, "", 0.0f}}},
        SegmentCase{"LaterToneReplacesEarlierOne",
                    "## k a # _t ##",
                    {kOpening, {"L-H]", 0.2f, 0}, kFullStop},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f},
                     {"k", 2, 0, "", 0.0f, "", 0.0f},
                     {"a", 2, 0, "", 0.0f, "L-L]", 1.0f},
                     {"_t", 3, 0, "", 0.0f, "", 0.0f},
                     {"#", 4, 1200, "", 1.0f, "", 0.0f}}},
        SegmentCase{"AccentSurvivesMarks",
                    "## ~ . - k a ##",
                    {kOpening, kFullStop},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f},
                     {"k", 4, 0, "H*", 0.5f, "", 0.0f},
                     {"a", 4, 0, "", 0.0f, "L-L]", 1.0f},
                     {"#", 5, 1200, "", 1.0f, "", 0.0f}}},
        SegmentCase{"BoundaryClearsAccent",
                    "## * # k",
                    {kOpening, {"L-H]", 0.2f, 0}},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f}, {"k", 3, 0, "", 0.0f, "", 0.0f}}},
        SegmentCase{"LongTokenIsCut",
                    "## abcdefghij",
                    {kOpening},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f}, {"abcdefg", 2, 0, "", 0.0f, "", 0.0f}}},
        SegmentCase{"MarkWithoutEntryHasNoPause",
                    "## ##",
                    {kOpening},
                    {{"#", 1, 50, "", 1.0f, "", 0.0f}, {"#", 3, 0, "", 0.0f, "", 0.0f}}}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.label; });

using SegmentFaultTest = EngineTest;

// The two bad tokens are reported in text order and leave no gap: "#", "k", "a" and "#" remain,
// and the closing tone still reaches the a.
TEST_F(SegmentFaultTest, SkipsTokenThatIsNeitherMarkNorPhoneme) {
  set_phone_string("## Q k 3 a ##", {kOpening, kFullStop});
  CaptureStderr();
  build_segments(&config, &config.phones, &config.spl);
  EXPECT_EQ(GetCapturedStderr(), "Conv2: Q???\nConv2: 3???\n");
  ASSERT_EQ(config.spl.count, 4);
  EXPECT_STREQ(config.spl.items[1]->name, "k");
  EXPECT_STREQ(config.spl.items[2]->name, "a");
  EXPECT_STREQ(config.spl.items[2]->boundary_tone, "L-L]");
}

TEST_F(SegmentFaultTest, ToneBeyondTheListIsRefused) {
  CaptureStderr();
  // An index equal to the capacity is the first one outside the list.
  spl_cat(config.spl.capacity, "L-L]", 1.0f, &config.spl);
  EXPECT_EQ(GetCapturedStderr(), "Spl problem in spl_cat\n");
}

// Each segment knows its name's place among the writer's names, which the later stages
// read instead of the name; a name that is none of them, or is cut, has none.
TEST_F(SegmentFaultTest, EachSegmentKnowsItsPlaceAmongTheWritersNames) {
  std::string text = "##";
  std::vector<std::string> names;
  for (int32_t i = 0; i < count_entries(pho_names); ++i) {
    if (pho_names[i].name[0] == '#') continue;
    text += std::string(" ") + pho_names[i].name;
    names.push_back(pho_names[i].name);
  }
  text += " @ xyz abcdefghij ##";
  set_phone_string(text.c_str(), {kOpening, kFullStop});
  build_segments(&config, &config.phones, &config.spl);
  ASSERT_EQ(config.spl.count, static_cast<int32_t>(names.size()) + 5);
  for (int32_t i = 1; i < config.spl.count - 1; ++i) {
    const SplEntry& segment = *config.spl.items[i];
    const PhoName* entry = find_entry(segment.name, pho_names, count_entries(pho_names));
    EXPECT_EQ(segment.phone, entry ? entry - pho_names + 1 : 0) << segment.name;
  }
  EXPECT_STREQ(config.spl.items[names.size() + 1]->name, "a");
  EXPECT_EQ(config.spl.items[names.size() + 1]->phone,
            find_entry("a", pho_names, count_entries(pho_names)) - pho_names + 1);
  EXPECT_EQ(config.spl.items[names.size() + 2]->phone, 0);
  EXPECT_STREQ(config.spl.items[names.size() + 3]->name, "abcdefg");
  EXPECT_EQ(config.spl.items[names.size() + 3]->phone, 0);
  EXPECT_EQ(config.spl.items[0]->phone, 1);  // the pause, "#"
}

using SegmentGrowthTest = EngineTest;

TEST_F(SegmentGrowthTest, GrowsByDoublingAndKeepsItsSize) {
  std::string text = "##";
  for (int i = 0; i < 200; ++i) text += " k";
  set_phone_string(text.c_str(), {kOpening});
  build_segments(&config, &config.phones, &config.spl);
  // One opening pause and 200 phonemes. Doubling reaches 400 from 200, which is one too small for
  // 201.
  EXPECT_EQ(config.spl.count, 201);
  EXPECT_EQ(config.spl.capacity, 400);
  EXPECT_STREQ(config.spl.items[200]->name, "k");

  // A shorter string afterwards lowers the count but leaves the capacity, so the list does not
  // shrink between sentences.
  set_phone_string("## a", {kOpening});
  build_segments(&config, &config.phones, &config.spl);
  EXPECT_EQ(config.spl.count, 2);
  EXPECT_EQ(config.spl.capacity, 400);
}

}  // namespace

}  // namespace tarvox
