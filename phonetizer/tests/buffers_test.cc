/*
 * Checks how the growable buffers inside a Config start, grow, reset and are freed. The fixture
 * gives each test a freshly initialised Config and frees it afterwards, so the tests can rely on
 * the starting sizes, such as 100 slots in the lists. Two things are tested about growth: the
 * resize and reserve functions must keep what is already stored, and grown_capacity must choose
 * the right new size for given numbers.
 */
#include "phonetizer/buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

#include "phonetizer/config.h"
#include "phonetizer/output.h"

namespace tarvox {

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { config_init(&config); }
  void TearDown() override { config_free(&config); }
  Config config;
};

// 1023 characters and the closing NUL fill 1024 bytes exactly, so the next character is the first
// that needs more room. The value expected back from that call, 1024, equals the new length, while
// the capacity has gone to 2048.
TEST_F(ConfigTest, TextDoublesWhenTheNextCharacterWouldNotFit) {
  for (int i = 0; i < 1023; ++i) text_add_char('x', &config.text);
  EXPECT_EQ(config.text.capacity, 1024);
  EXPECT_EQ(text_add_char('y', &config.text), 1024);
  EXPECT_EQ(config.text.capacity, 2048);
  EXPECT_EQ(std::strlen(config.text.chars), 1024u);
  EXPECT_EQ(config.text.chars[1023], 'y');
}

// The list holds pointers to Word records. Growth may move the array of pointers but must leave
// the records where they are, so a Word* taken earlier stays usable.
TEST_F(ConfigTest, GrownWordListKeepsItsRecordsAndCapacity) {
  Word* first = config.words.items[0];
  words_resize(400, &config.words);
  EXPECT_EQ(config.words.items[0], first);
  for (int i = 0; i < 400; ++i) ASSERT_NE(config.words.items[i], nullptr);
  reset_sentence(&config.text, &config.words);
  EXPECT_EQ(config.words.capacity, 400);
}

TEST_F(ConfigTest, ResetReleasesTheSentenceStrings) {
  config.words.count = 2;
  for (int i = 0; i < 2; ++i) {
    config.words.items[i]->text = strdup("word");
    config.words.items[i]->pronunciation = i == 0 ? strdup("w er d") : nullptr;
  }
  text_add_char('a', &config.text);
  reset_sentence(&config.text, &config.words);
  EXPECT_EQ(config.text.length, 0);
  EXPECT_STREQ(config.text.chars, "");
  EXPECT_EQ(config.words.items[0]->text, nullptr);
  EXPECT_EQ(config.words.items[0]->pronunciation, nullptr);
}

// Index 99 is the last of the 100 phones, and index 100 of the number arrays is a spare slot past
// the capacity. Growth has to carry the spare slot along too, and after growing to 200 the spare
// slot at index 200 must read as zero.
TEST_F(ConfigTest, SpnListGrowthKeepsContentAndSpareSlots) {
  SpnList& spn = config.spn;
  std::strcpy(spn.names[99], "k");
  spn.durations[100] = 7;
  spn.frame_index[100] = 9;
  spn.target_value[100] = 5;
  spn_resize(200, 200, &spn);
  EXPECT_STREQ(spn.names[99], "k");
  EXPECT_EQ(spn.durations[100], 7);
  EXPECT_EQ(spn.frame_index[100], 9);
  EXPECT_EQ(spn.target_value[100], 5);
  EXPECT_EQ(spn.frame_index[200], 0);
  // The new slots bring zeroed name and diphone buffers of their own.
  EXPECT_STREQ(spn.names[199], "");
  EXPECT_STREQ(spn.diphones[199], "");
  // Both buffers are written before either is read back: if they shared memory, the name would
  // read "abc-def".
  std::strcpy(spn.names[199], "abc");
  std::strcpy(spn.diphones[199], "abc-def");
  EXPECT_STREQ(spn.names[199], "abc");
  EXPECT_STREQ(spn.diphones[199], "abc-def");
}

TEST_F(ConfigTest, PhoneStringAndFramesGrowKeepingContent) {
  std::strcpy(config.phones.text, "h e l oa");
  config.phones.entries[99].pause = 250;
  phones_resize(400, 400, &config.phones);
  EXPECT_STREQ(config.phones.text, "h e l oa");
  EXPECT_EQ(config.phones.entries[99].pause, 250);
  config.frames.marks[99] = 42;
  frames_resize(200, 200, &config.frames);
  EXPECT_EQ(config.frames.marks[99], 42);
  EXPECT_EQ(config.frames.frame_capacity, 200);
}

struct Growth {
  int32_t capacity;
  int32_t needed;
  int32_t grown;
};

// GoogleTest finds this function by the type of its argument and uses it to show the parameter in
// messages, in place of raw bytes.
void PrintTo(const Growth& g, std::ostream* os) { *os << g.capacity << " for " << g.needed; }

class GrownCapacityTest : public ::testing::TestWithParam<Growth> {};

TEST_P(GrownCapacityTest, IsTheFirstDoublingThatHolds) {
  EXPECT_EQ(grown_capacity(GetParam().capacity, GetParam().needed), GetParam().grown);
}

// 100 for 401 doubles through 200 and 400 to 800. A capacity of 0 cannot be doubled, so it counts
// from 1, and a need of 3 gives 4. Doubling 1 << 30 would pass the int32_t range, so the result
// stops at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Capacities, GrownCapacityTest,
                         ::testing::Values(Growth{100, 50, 100}, Growth{100, 100, 100},
                                           Growth{100, 101, 200}, Growth{100, 401, 800},
                                           Growth{0, 3, 4}, Growth{0, 0, 1},
                                           Growth{1 << 30, (1 << 30) + 1, INT32_MAX}));

// Lists with two capacities grow each one apart: a need of 350 targets takes 100 through 200 to
// 400, while the phones, with a need of 0, stay at 100.
TEST_F(ConfigTest, ReserveGrowsOnlyWhatDoesNotHold) {
  Word* first = config.words.items[0];
  words_reserve(100, &config.words);
  EXPECT_EQ(config.words.capacity, 100);
  words_reserve(101, &config.words);
  EXPECT_EQ(config.words.capacity, 200);
  EXPECT_EQ(config.words.items[0], first);
  spn_reserve(0, 350, &config.spn);
  EXPECT_EQ(config.spn.phone_capacity, 100);
  EXPECT_EQ(config.spn.target_capacity, 400);
  frames_reserve(101, 0, &config.frames);
  EXPECT_EQ(config.frames.frame_capacity, 200);
  EXPECT_EQ(config.frames.mark_capacity, 100);
  phones_reserve(0, 250, &config.phones);
  EXPECT_EQ(config.phones.text_capacity, 100);
  EXPECT_EQ(config.phones.entry_capacity, 400);
  text_reserve(1025, &config.text);
  EXPECT_EQ(config.text.capacity, 2048);
  spl_reserve(1, &config.spl);
  EXPECT_EQ(config.spl.capacity, 100);
}

// Works without the fixture because the Config has to be looked at after config_free. The name "-"
// selects stdout, which the rest of the process still uses, so it must survive the free.
TEST(ConfigLifecycle, FreeDoesNotCloseStandardOutput) {
  Config config;
  config_init(&config);
  config.output_name = "-";
  std::strcpy(config.mode, "high_level");
  open_output(&config);
  EXPECT_EQ(config.output, stdout);
  config_free(&config);
  EXPECT_EQ(config.output, nullptr);
  EXPECT_NE(std::fflush(stdout), EOF);
  EXPECT_EQ(config.dictionary, nullptr);
}

}  // namespace

}  // namespace tarvox
