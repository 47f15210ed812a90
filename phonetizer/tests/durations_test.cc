/*
 * Checks how assign_durations fills in the duration of each segment in config.spl, in place. The
 * tests lay out segments with set_segments, run the assignment and read the list back, including
 * whatever was printed for an unknown phoneme. Together they pin the lookup by letters, the
 * lengthening in front of a pause, and the pauses keeping the duration they came with.
 */
#include "phonetizer/durations.h"

#include <cstring>
#include <vector>

#include "phonetizer/table_lookup.h"
#include "phonetizer/tests/sentence_fixtures.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using DurationTest = EngineTest;

TEST_F(DurationTest, TableIsSortedForBisection) {
  // The strict comparison below also rules out duplicates. The order is that of strcmp, by bytes;
  // a bisection would miss names filed out of that order.
  ASSERT_EQ(count_entries(phoneme_durations), 44);
  for (int32_t i = 1; i < count_entries(phoneme_durations); ++i)
    EXPECT_LT(std::strcmp(phoneme_durations[i - 1].name, phoneme_durations[i].name), 0)
        << phoneme_durations[i].name;
}

TEST_F(DurationTest, LengthensOnlyTheStretchBeforeThePause) {
  // The closing pause has 5 as its second field, and the segments with 4, "l" and "oa", form the
  // stretch that is lengthened. "h" and "e" with 3 are outside it.
  set_segments({{"#", 1, 50, "", ""},
                {"h", 3, 0, "", ""},
                {"e", 3, 0, "", ""},
                {"l", 4, 0, "H*", ""},
                {"oa", 4, 0, "", "L-L]"},
                {"#", 5, 1200, "", ""}});
  assign_durations(&config, &config.spl);
  std::vector<int32_t> durations;
  for (int32_t i = 0; i < config.spl.count; ++i) durations.push_back(config.spl.items[i]->duration);
  EXPECT_EQ(durations, (std::vector<int32_t>{50, 56, 89, 65, 174, 1200}));
}

TEST_F(DurationTest, NothingAfterTheLastPauseIsLengthened) {
  set_segments({{"#", 1, 50, "", ""}, {"a", 2, 0, "", ""}, {"t", 3, 0, "", ""}});
  assign_durations(&config, &config.spl);
  // 45 and 64 are the plain table values, the same as for "a" and "_t_" without a pause in the
  // cases further down.
  EXPECT_EQ(config.spl.items[1]->duration, 45);
  EXPECT_EQ(config.spl.items[2]->duration, 64);
}

struct PhonemeCase {
  const char* name;
  bool before_pause;
  int32_t duration;
  const char* message;
};

class PhonemeDurationTest : public EngineTest,
                            public ::testing::WithParamInterface<PhonemeCase> {};

TEST_P(PhonemeDurationTest, LooksUpTheLetters) {
  const PhonemeCase& phoneme = GetParam();
  // The phoneme has number 2. A pause numbered 3 follows directly and lengthens it; one numbered 4
  // does not.
  set_segments({{phoneme.name, 2, 0, "", ""}, {"#", phoneme.before_pause ? 3 : 4, 1200, "", ""}});
  CaptureStderr();
  assign_durations(&config, &config.spl);
  EXPECT_EQ(GetCapturedStderr(), phoneme.message);
  EXPECT_EQ(config.spl.items[0]->duration, phoneme.duration);
  EXPECT_EQ(config.spl.items[1]->duration, 1200);
}

// "_" and "$" are dropped before the lookup, so "_k" and "k$" both give 88, and "_$" leaves an
// empty name in the message. An unknown phoneme gets 100 and is still lengthened like the others:
// 100 becomes 130 before a pause, a factor of 1.3.
INSTANTIATE_TEST_SUITE_P(Phonemes, PhonemeDurationTest,
                         ::testing::Values(PhonemeCase{"oi", false, 177, ""},
                                           PhonemeCase{"dh", false, 25, ""},
                                           PhonemeCase{"a", false, 45, ""},
                                           PhonemeCase{"zh", false, 68, ""},
                                           PhonemeCase{"oor", false, 144, ""},
                                           PhonemeCase{"_k", false, 88, ""},
                                           PhonemeCase{"k$", false, 88, ""},
                                           PhonemeCase{"_t_", false, 64, ""},
                                           PhonemeCase{"er", true, 200, ""},
                                           PhonemeCase{"x", false, 100,
                                                       "Unrecognized phoneme: x\n"},
                                           PhonemeCase{"x", true, 130,
                                                       "Unrecognized phoneme: x\n"},
                                           PhonemeCase{"_$", false, 100,
                                                       "Unrecognized phoneme: \n"}));

}  // namespace

}  // namespace tarvox
