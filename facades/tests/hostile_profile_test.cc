// Corrupt mbroli.ini files: Init reads what it can, crashes on nothing, and
// the speech output it leaves behind still speaks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "facades/vkMbrola.h"
#include "player/mbrplay.h"

namespace {

namespace fs = std::filesystem;

// One short word between two silences: 40 + 60 + 120 + 80 = 300 ms of speech.
const char* const kWord = "_ 40 0 120\nm 60\ni: 120 50 130\n_ 80 99 80\n#\n";
// The leading newline ends whatever unfinished line a case puts before it, such as the megabyte of
// "x", so the section header starts its own line.
const std::string kDefault = "\n[DATABASE]\nDefault=en1\n";

std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// 37 is odd, so the sequence passes through all 256 byte values before it repeats: 11, 48, 85 and
// so on. The 4096 bytes hold each value 16 times, NUL, newline and "[" included.
std::string binary_junk() {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  return junk;
}

struct CorruptIni {
  const char* name;
  std::string text;
  // 1 in the cases where the default voice en1 can be read from its section, 0 in the others.
  int result;  // of Init
};

// The table uses kDefault while it is being initialized, so kDefault must stay defined above it.
// The length 28 in NulInsideAValue counts the NUL and the 5 bytes after it; without it the string
// would end at "en1".
const CorruptIni kCorruptFiles[] = {
    {"Empty", "", 0},
    {"OnlyComments", repeated("; nothing here\n", 100), 0},
    {"BinaryJunk", binary_junk(), 0},
    {"BinaryJunkBeforeTheEntries", binary_junk() + kDefault, 1},
    {"NulInsideAValue", std::string("[DATABASE]\nDefault=en1\0junk\n", 28), 1},
    {"MegabyteLine", std::string(1 << 20, 'x') + kDefault, 1},
    {"MegabyteValue", "[GENERAL]\nPath=" + std::string(1 << 20, 'p') + kDefault, 1},
    {"HundredThousandSections", repeated("[S]\nk=v\n", 100000) + kDefault, 1},
    {"UnclosedSections", "[GENERAL\nPath=x\n[DATABASE\nDefault=en1\n", 0},
    {"KeysWithoutSections", "Default=en1\nMin=3\n", 0},
    {"HugeNumbers",
     "[PITCH]\nMin=1e300\nMax=-1e300\n[TIME]\nMin=-0\nMax=1e-300\n"
     "[VOICE]\nMin=-99999999999999999999\nMax=99999999999999999999" + kDefault,
     1},
    {"NotNumbers", "[PITCH]\nMin=nan\nMax=inf\n[TIME]\nMin=0x\nMax=--1\n[VOICE]\nMin=\nMax=z" +
                       kDefault,
     1},
    {"InvertedLimits", "[PITCH]\nMin=8\nMax=0.2\n[VOICE]\nMin=32000\nMax=8000" + kDefault, 1},
    {"NoFinalNewline", "[DATABASE]\nDefault=en1", 1},
    {"CarriageReturns", "[DATABASE]\r\nDefault=en1\r\n", 1},
    {"UnknownDefault", "[DATABASE]\nDefault=" + std::string(300, 'd') + "\n", 0},
};

class CorruptProfile : public ::testing::TestWithParam<CorruptIni> {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's in place, so afterwards the pattern is the
    // directory's real path.
    std::string pattern = (fs::temp_directory_path() / "sayrel-corrupt-ini-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    fs::remove_all(directory_);
    // The limits are set through the player's own call, not through the vkMbrola object, so they
    // are put back here lest one case's limits reach the next.
    MBR_SetLimits(0.2f, 8.0f, 0.2f, 8.0f, 8000, 32000);
  }

  fs::path directory_;
};

TEST_P(CorruptProfile, InitReadsWhatItCanAndTheVoiceStillSpeaks) {
  std::string ini = (directory_ / "mbroli.ini").string();
  // The temporary stream is closed at the end of this statement, so the whole text is in the file
  // before Init reads it.
  std::ofstream(ini, std::ios::binary) << GetParam().text;
  vkMbrola speech;
  // Not fatal, and 0 is expected in some cases: the steps below must work whatever Init made of
  // the file.
  EXPECT_EQ(speech.Init(ini), GetParam().result);
  ASSERT_EQ(speech.SetDatabase("en1"), 1);
  EXPECT_EQ(speech.SetPitchRatio(1), 1);
  EXPECT_EQ(speech.SetDurationRatio(1), 1);
  std::string wav = (directory_ / "test.wav").string();
  EXPECT_EQ(speech.PlayToFile(kWord, wav, true), 1) << speech.LastError();
  // A plain WAV header takes 44 bytes, so a larger file holds samples too.
  EXPECT_GT(fs::file_size(wav), 44u);
}

// The names become parts of test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, CorruptProfile, ::testing::ValuesIn(kCorruptFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
