/*
 * Loads small databases written to a temporary directory into a Config and checks what
 * diphone_db_load leaves there, what it prints and when it refuses. A test builds a TempDiphoneDb,
 * hands it to load(), then reads config_ and the captured messages_. Bad index entries or too many
 * of them still give a usable database, with silence or a message in their place, while a missing
 * or malformed file fails the load. The parameterized part at the end sends malformed sample files
 * through the same load().
 */
#include "phonetizer/diphone_db.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "phonetizer/low_level.h"
#include "phonetizer/tests/diphone_fixture.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class DiphoneDbTest : public ::testing::Test {
 protected:
  // Runs after refused loads and after the name "-" too, so freeing has to cope with a Config that
  // received no database.
  ~DiphoneDbTest() override { diphone_db_free(&config_); }

  bool load(const TempDiphoneDb& db) {
    // Borrowed from `db`, so the name is good only as long as that object lives.
    config_.diphone_db = db.base();
    CaptureStderr();
    bool loaded = diphone_db_load(&config_);
    messages_ = GetCapturedStderr();
    return loaded;
  }

  Config config_{};
  std::string messages_;
};

TEST_F(DiphoneDbTest, TakesTheValuesFromTheHeaderAndTheFirstFrame) {
  // 44100 is above 32767, so a rate read as a signed word would come out negative.
  TempDiphoneDb db("a-b 1 2 3\n", layout_where([](SampleLayout& l) { l.sample_rate = 44100; }));
  ASSERT_TRUE(load(db));
  EXPECT_EQ(messages_, "");
  EXPECT_EQ(config_.record_length, 10);
  EXPECT_EQ(config_.header_word5, 7);
  EXPECT_EQ(config_.sample_rate, 44100);
  EXPECT_EQ(config_.default_period, 100);
  EXPECT_EQ(config_.peak_value, 70);  // word 0 of frame 7, the largest
  EXPECT_EQ(config_.diphone_index_file, nullptr);
  EXPECT_EQ(config_.diphone_data_file, nullptr);
}

TEST_F(DiphoneDbTest, KeepsTheHeadersLargestValueWhenGiven) {
  // The frames still reach 70, so 3 can only come from the header. With 0 in this word, as in the
  // default layout, the peak is taken from the frames.
  TempDiphoneDb db(kTestIndex, layout_where([](SampleLayout& l) { l.word7 = 3; }));
  ASSERT_TRUE(load(db));
  EXPECT_EQ(config_.peak_value, 3);
}

TEST_F(DiphoneDbTest, FramesAreByteSwappedWithSilenceFirst) {
  TempDiphoneDb db;
  ASSERT_TRUE(load(db));
  const int16_t* silence = diphone_frame(&config_.diphones, 0);
  EXPECT_EQ(silence[0], 0);
  EXPECT_EQ(silence[2], 100);  // the period is copied into the silent frame
  EXPECT_EQ(silence[3], 0);
  const int16_t* seventh = diphone_frame(&config_.diphones, 7);
  EXPECT_EQ(seventh[0], 70);
  EXPECT_EQ(seventh[1], 7);
  // Without the swap a little-endian machine would read 0x3412 here, and the -2 below (0xFFFE)
  // would become -257.
  EXPECT_EQ(seventh[3], 0x1234);
  EXPECT_EQ(seventh[9], -2);
}

TEST_F(DiphoneDbTest, FindsDiphonesByName) {
  TempDiphoneDb db;
  ASSERT_TRUE(load(db));
  const DiphoneEntry* entry = find_diphone(&config_.diphones, "b-c");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->first, 4);
  EXPECT_EQ(entry->middle, 5);
  EXPECT_EQ(entry->last, 6);
  EXPECT_EQ(find_diphone(&config_.diphones, "c-a"), nullptr);
  EXPECT_STREQ(fallback_diphone(&config_.diphones)->name, "a-b");
}

TEST_F(DiphoneDbTest, ALongIndexLineIsOneEntry) {
  // The 9 stands behind 300 blanks: a reader that took the line in pieces could mistake this tail
  // for an entry of its own.
  TempDiphoneDb db("a-b 1 2 3" + std::string(300, ' ') + "9\nb-c 4 5 6\n");
  ASSERT_TRUE(load(db));
  EXPECT_EQ(messages_, "");
  ASSERT_NE(find_diphone(&config_.diphones, "b-c"), nullptr);
}

TEST_F(DiphoneDbTest, ALongNameIsCutToFit) {
  TempDiphoneDb db(std::string(40, 'z') + " 1 2 3\n");
  ASSERT_TRUE(load(db));
  EXPECT_STREQ(fallback_diphone(&config_.diphones)->name, "zzzzzzzzzzz");
}

TEST_F(DiphoneDbTest, EntriesBeyondTheLoadedFramesBecomeSilence) {
  TempDiphoneDb db("a-b 1 2 8\nb-c 3 2 4\nc-d 1 1 1\n");
  ASSERT_TRUE(load(db));
  EXPECT_EQ(messages_, "Bad diphone entry in " + db.path(".idx") + ", line 1\n" +
                           "Bad diphone entry in " + db.path(".idx") + ", line 2\n");
  for (const char* name : {"a-b", "b-c"}) {
    const DiphoneEntry* entry = find_diphone(&config_.diphones, name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->last, 0) << name;
  }
  EXPECT_EQ(find_diphone(&config_.diphones, "c-d")->last, 1);
}

TEST_F(DiphoneDbTest, AnIncompleteLastFrameIsNotLoaded) {
  // 19 bytes are one short of a frame of ten 16-bit words, so there is no frame 8 and the entry
  // naming it turns to silence.
  TempDiphoneDb db("a-b 1 2 8\n", layout_where([](SampleLayout& l) { l.trailing_bytes = 19; }));
  ASSERT_TRUE(load(db));
  EXPECT_EQ(find_diphone(&config_.diphones, "a-b")->last, 0);
}

TEST_F(DiphoneDbTest, UsesAtMost3000Entries) {
  std::string index;
  char line[32];
  // Counts from 0 to 3000 inclusive, which makes 3001 entries; d3000 is the one past the limit.
  for (int i = 0; i <= 3000; ++i) {
    std::snprintf(line, sizeof line, "d%04d 1 1 1\n", i);
    index += line;
  }
  TempDiphoneDb db(index);
  ASSERT_TRUE(load(db));
  EXPECT_NE(find_diphone(&config_.diphones, "d2999"), nullptr);
  EXPECT_EQ(find_diphone(&config_.diphones, "d3000"), nullptr);
  EXPECT_NE(messages_.find("More than 3000 diphones"), std::string::npos);
}

TEST_F(DiphoneDbTest, ReloadingReplacesTheDatabase) {
  TempDiphoneDb first;
  TempDiphoneDb second("x-y 1 1 1\n", layout_where([](SampleLayout& l) { l.sample_rate = 16000; }));
  ASSERT_TRUE(load(first));
  // Nothing is freed between the loads, so the second load itself has to drop the old entries, or
  // a-b would still be found.
  ASSERT_TRUE(load(second));
  EXPECT_EQ(find_diphone(&config_.diphones, "a-b"), nullptr);
  EXPECT_NE(find_diphone(&config_.diphones, "x-y"), nullptr);
  EXPECT_EQ(config_.sample_rate, 16000);
}

TEST_F(DiphoneDbTest, TheNameDashLoadsNothing) {
  config_.diphone_db = "-";
  EXPECT_TRUE(diphone_db_load(&config_));
  EXPECT_EQ(config_.sample_rate, 0);
  // Not even the silent frame 0 exists without a database, and the lookup answers null.
  EXPECT_EQ(diphone_frame(&config_.diphones, 0), nullptr);
}

TEST_F(DiphoneDbTest, AMissingFileFailsTheLoad) {
  for (const char* suffix : {".idx", ".dat"}) {
    TempDiphoneDb db;
    db.remove(suffix);
    EXPECT_FALSE(load(db));
    EXPECT_EQ(messages_, "Can't open file " + db.path(suffix) + "\n");
    // In the .idx round the sample file is intact, yet its rate must not be left in config_ by the
    // failed load.
    EXPECT_EQ(config_.sample_rate, 0);
  }
}

// A pipe would keep the open waiting for a writer that never comes.
TEST_F(DiphoneDbTest, AFileThatIsNotPlainFailsTheLoadWithoutWaiting) {
  for (const char* suffix : {".idx", ".dat"}) {
    TempDiphoneDb db;
    // mkfifo fails on a name that already exists, so the plain file has to go first.
    db.remove(suffix);
    ASSERT_EQ(mkfifo(db.path(suffix).c_str(), 0600), 0);
    EXPECT_FALSE(load(db));
    EXPECT_EQ(messages_, "Can't open file " + db.path(suffix) + "\n");
    std::remove(db.path(suffix).c_str());
  }
}

struct BadSampleFile {
  const char* what;
  // Applied to the default layout; null in the cases that give `bytes`.
  void (*edit)(SampleLayout&);
  const char* bytes;  // the whole file instead of a layout, when given
};

void PrintTo(const BadSampleFile& bad, std::ostream* out) { *out << bad.what; }

class BadSampleFileTest : public DiphoneDbTest,
                          public ::testing::WithParamInterface<BadSampleFile> {};

TEST_P(BadSampleFileTest, IsRefusedWithTheProblemMessage) {
  TempDiphoneDb db;
  const BadSampleFile& bad = GetParam();
  // The index stays valid, so the refusal must come from the sample file. `bytes` is tested for
  // null, not for length: the "empty" case passes "" and has to get an empty file.
  db.write(".dat", bad.bytes ? bad.bytes : sample_file(layout_where(bad.edit)));
  EXPECT_FALSE(load(db));
  EXPECT_EQ(messages_, "Problem with file " + std::string(db.base()) + "\n");
  EXPECT_EQ(config_.default_period, 0);
}

// The mark must be exactly two Gs at the start. The header has eight words, so a record length of
// 7 cannot hold it. The names become parts of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadSampleFileTest,
    ::testing::Values(
        BadSampleFile{"empty", nullptr, ""},
        BadSampleFile{"one_G", [](SampleLayout& l) { l.magic = "G"; }, nullptr},
        BadSampleFile{"three_Gs", [](SampleLayout& l) { l.magic = "GGG"; }, nullptr},
        BadSampleFile{"Gs_not_at_the_start", [](SampleLayout& l) { l.magic = "xGG"; }, nullptr},
        BadSampleFile{"header_cut_short", nullptr, "GGxxxxxxxx"},
        BadSampleFile{"frames_shorter_than_the_header",
                      [](SampleLayout& l) { l.record_length = 7; }, nullptr},
        BadSampleFile{"no_sample_rate", [](SampleLayout& l) { l.sample_rate = 0; }, nullptr},
        BadSampleFile{"no_data_frames", [](SampleLayout& l) { l.data_frames = 0; }, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace

}  // namespace tarvox
