// The audio modes end to end: the Sun header written by open_output, and
// run_mode loading the diphone database before the low-level steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "phonetizer/config.h"
#include "phonetizer/driver.h"
#include "phonetizer/output.h"
#include "phonetizer/tests/diphone_fixture.h"

namespace tarvox {

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Runs whole conversions through open_output, run_mode and close_output with a temporary input
// stream and an output file that is read back. The defaults suit the header tests; the others
// change mode, format or database before calling convert().
class AudioModeTest : public ::testing::Test {
 protected:
  AudioModeTest() {
    config_init(&config_);
    // With "-" as the database name nothing is loaded and the load still succeeds, so the header
    // tests need no database files.
    config_.input_name = config_.diphone_db = "-";
    config_.audio_format = "sun8k";
    config_.output_type = 7;
    std::snprintf(config_.mode, kModeSize, "%s", "test_diphones");
    // Points into output_path_, which must not be changed while config_ uses it.
    config_.output_name = output_path_.c_str();
  }
  ~AudioModeTest() override {
    config_free(&config_);
    std::filesystem::remove(output_path_);
  }

  // One conversion with `input` as the input stream; the output file's bytes.
  std::string convert(const std::string& input, bool* succeeded = nullptr) {
    config_.input = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), config_.input);
    // C requires a repositioning between writing a stream and reading it; it also takes the reader
    // back to the start.
    std::rewind(config_.input);
    open_output(&config_);
    bool result = run_mode(&config_);
    // The file is read back below, so it has to be closed first for buffered bytes to arrive.
    close_output(&config_);
    std::fclose(config_.input);
    // The stream belongs to this function; clearing the pointer keeps a closed stream out of
    // config_free.
    config_.input = nullptr;
    if (succeeded) *succeeded = result;
    std::ifstream file(output_path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  Config config_{};
  // The process id keeps test programs running at the same time from sharing one file.
  std::string output_path_ =
      (std::filesystem::temp_directory_path() / ("audio-" + std::to_string(::getpid()))).string();
};

struct AudioHeader {
  const char* format;
  const char* encoding_and_rate;  // bytes 12 to 19
};

void PrintTo(const AudioHeader& header, std::ostream* out) { *out << header.format; }

class AudioHeaderTest : public AudioModeTest,
                        public ::testing::WithParamInterface<AudioHeader> {};

TEST_P(AudioHeaderTest, TestDiphonesWritesTheSunHeaderAndNothingElse) {
  config_.audio_format = GetParam().format;
  // The lengths are given because the strings contain zero bytes. The header has 12 + 8 + 12 = 32
  // bytes, which is the 0x20 in its second word; 0xffffffff is the Sun format's mark for an
  // unknown data size.
  std::string expected(".snd\0\0\0\x20\xff\xff\xff\xff", 12);
  expected += std::string(GetParam().encoding_and_rate, 8);
  expected += std::string("\0\0\0\x01\0\0\0\0\0\0\0\0", 12);
  EXPECT_EQ(convert("Text that is not read.\n"), expected);
}

// Encoding 1 is 8-bit mu-law and 3 is 16-bit linear. The rates are big-endian: 0x1f40 is 8000,
// 0x2580 is 9600 and 0x3e80 is 16000.
INSTANTIATE_TEST_SUITE_P(Formats, AudioHeaderTest,
                         ::testing::Values(AudioHeader{"sun8k", "\0\0\0\x01\0\0\x1f\x40"},
                                           AudioHeader{"sun10k", "\0\0\0\x03\0\0\x25\x80"},
                                           AudioHeader{"sun16k", "\0\0\0\x03\0\0\x3e\x80"}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(AudioModeTest, OtherFormatsWriteNoHeader) {
  for (const char* format : {"soundblaster8", "wav"}) {
    config_.audio_format = format;
    EXPECT_EQ(convert(""), "") << format;
  }
}

TEST_F(AudioModeTest, TheHighLevelModeWritesNoHeader) {
  std::snprintf(config_.mode, kModeSize, "%s", "high_level");
  config_.output_type = 5;
  // This format does get a header in test_diphones mode, so the empty file is due to the mode and
  // output type.
  config_.audio_format = "sun16k";
  EXPECT_EQ(convert(""), "");
}

TEST_F(AudioModeTest, LowLevelLoadsTheDatabaseAndRunsTheSteps) {
  TempDiphoneDb db;
  config_.diphone_db = db.base();
  config_.audio_format = "soundblaster8";
  std::snprintf(config_.mode, kModeSize, "%s", "low_level");
  // Starts as the opposite of the expected result, so the check cannot pass unless convert() sets
  // it.
  bool succeeded = false;
  CaptureStderr();
  // The neighbouring pairs are a-b and b-c, both in the default index, so no message about
  // diphones is expected.
  convert("a 100 (0,100)\nb 120 (50,120)\nc 80 (100,90)\n", &succeeded);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(succeeded);
  // The rate comes from the sample file's header and shows that run_mode loaded the database.
  EXPECT_EQ(config_.sample_rate, 10000);
  EXPECT_EQ(config_.spn.n_phones, 3);
  EXPECT_EQ(config_.frames.n_frames, 10);
  EXPECT_GT(config_.frames.n_marks, 0);
}

TEST_F(AudioModeTest, ABadDatabaseFailsTheConversionBeforeAnyStep) {
  TempDiphoneDb db;
  db.write(".dat", "GGG");
  config_.diphone_db = db.base();
  config_.audio_format = "soundblaster8";
  for (const char* mode : {"low_level", "synthesis"}) {
    std::snprintf(config_.mode, kModeSize, "%s", mode);
    bool succeeded = true;
    CaptureStderr();
    convert("a 100 (0,100)\n", &succeeded);
    EXPECT_EQ(GetCapturedStderr(), "Problem with file " + std::string(db.base()) + "\n");
    EXPECT_FALSE(succeeded) << mode;
    // No phone was read from the input, so the run stopped at the database in both modes.
    EXPECT_EQ(config_.spn.n_phones, 0) << mode;
  }
}

}  // namespace

}  // namespace tarvox
