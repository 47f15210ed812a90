// Bad values on tarvox's command line and in its surroundings are errors that
// name their file and cause, never a silent success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tools/tests/tarvox_run.h"

namespace {

using tarvox_run::Outcome;
using tarvox_run::slurp;
using tarvox_run::TarvoxCli;

struct BadValue {
  const char* name;
  const char* args;
  int status;
  const char* message;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadValue; without it a failure would print the raw bytes of the struct.
void PrintTo(const BadValue& bad, std::ostream* out) { *out << bad.name; }

class TarvoxBadValue : public TarvoxCli, public ::testing::WithParamInterface<BadValue> {
 protected:
  // The base class goes first because it makes dir_, where the three files are put.
  void SetUp() override {
    TarvoxCli::SetUp();
    mkfifo((dir_ + "/fifo.idx").c_str(), 0600);
    // Opening the stream is enough to create the file; with .key and .dct present as plain files,
    // fifo.idx is the only odd one of the three.
    std::ofstream(dir_ + "/fifo.key") << "";
    std::ofstream(dir_ + "/fifo.dct") << "";
  }
};

TEST_P(TarvoxBadValue, IsAnErrorNamingItsCause) {
  Outcome run = tarvox(GetParam().args, "Hello.\n");
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(temp_dir_is_empty());
  // access() returns 0 for a file that exists, so this demands that no out.pho was made. It tells
  // something only in the cases that pass -o out.pho.
  EXPECT_NE(access((dir_ + "/out.pho").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Options, TarvoxBadValue,
    ::testing::Values(
        BadValue{"EmptyOutputName", "-o ''", 2, "tarvox: -o needs a file name"},
        BadValue{"EmptyWavName", "--wav ''", 2, "tarvox: --wav needs a file name"},
        BadValue{"EmptyDictionary", "--dict ''", 2, "tarvox: --dict needs a file name"},
        BadValue{"MissingDictionary", "--dict nowhere/english -o out.pho", 2,
                 "tarvox: cannot open the dictionary nowhere/english.idx: No such file or directory"},
        // A pipe would keep open() waiting for a writer that never comes.
        BadValue{"DictionaryThatIsAPipe", "--dict fifo -o out.pho", 2,
                 "tarvox: cannot open the dictionary fifo.idx: not a plain file"},
        BadValue{"DiphoneDatabaseThatIsAPipe", "--mode low_level --diphone-db fifo -o out.pho", 1,
                 "Can't open file fifo.idx"}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of the shipped dictionary, damaged as a disk or a careless copy damages files:
// tarvox refuses it, naming the file, instead of reading it wrong without a word.
struct Damage {
  const char* name;
  const char* extension;  // the file damaged
  const char* shell;      // what damages it, in the folder of the copy
  const char* named;      // the file the message names ("": either)
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class TarvoxDamagedDictionary : public TarvoxCli, public ::testing::WithParamInterface<Damage> {};

TEST_P(TarvoxDamagedDictionary, IsRefusedNamingTheFile) {
  std::string copy = "cp " SAYREL_BUILD_DIR "/share/sayrel/english.* '" + dir_ + "' && cd '" +
                     dir_ + "' && f=english" + GetParam().extension + " && " + GetParam().shell;
  ASSERT_EQ(std::system(copy.c_str()), 0);
  Outcome run = tarvox("--dict english -o out.pho", "Hello world.\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("tarvox: the dictionary is damaged: english" + std::string(GetParam().named), 0), 0u)
      << run.err;
  EXPECT_NE(access((dir_ + "/out.pho").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TarvoxDamagedDictionary,
    ::testing::Values(
        Damage{"IndexCutShort", ".idx", "truncate -s 500000 $f", ".idx"},
        Damage{"HeadwordsCutShort", ".key", "truncate -s 500000 $f", ".key"},
        Damage{"PronunciationsCutShort", ".dct", "truncate -s 500000 $f", ".dct"},
        // Random records point past the end of one text file or the other.
        Damage{"IndexOverwritten", ".idx", "head -c 4096 /dev/urandom | dd of=$f conv=notrunc status=none", ""},
        Damage{"PronunciationsOverwritten", ".dct",
               "printf xxxx | dd of=$f bs=1 seek=100000 conv=notrunc status=none", ".idx"},
        Damage{"HeadwordsAndPronunciationsSwapped", ".key",
               "mv $f x && mv english.dct $f && mv x english.dct", ".dct"}),
    [](const auto& info) { return std::string(info.param.name); });

// A temporary directory that cannot be used is named with the cause, not
// only "the conversion failed".
struct BadTemp {
  const char* name;
  // Relative to dir_, since tarvox() changes into that directory before it starts the program.
  const char* tmpdir;
  const char* message;
};

void PrintTo(const BadTemp& bad, std::ostream* out) { *out << bad.name; }

class TarvoxBadTemp : public TarvoxCli, public ::testing::WithParamInterface<BadTemp> {};

TEST_P(TarvoxBadTemp, NamesTheDirectoryAndTheCause) {
  // An existing plain file gives the "Not a directory" case; "gone" is never created, which gives
  // the other.
  std::ofstream(dir_ + "/plain") << "";
  // Replaces the directory set by SetUp, and must come before tarvox(), which builds its command
  // from tmpdir_.
  tmpdir_ = GetParam().tmpdir;
  Outcome run = tarvox("-o out.pho", "Hello.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_NE(access((dir_ + "/out.pho").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Options, TarvoxBadTemp,
    ::testing::Values(
        BadTemp{"Missing", "gone", "tarvox: cannot make a temporary file in gone: No such file or directory"},
        BadTemp{"NotADirectory", "plain", "tarvox: cannot make a temporary file in plain: Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TarvoxCli, TextWithANulByteIsConvertedToItWithANotice) {
  // The length is explicit because a string made from the bare literal would end at the NUL: 6 + 1
  // + 6 + 1 = 14 bytes. The NUL is at offset 6, which the notice counts from one as byte 7.
  std::ofstream(dir_ + "/nul.txt", std::ios::binary) << std::string("Hello.\0World.\n", 14);
  Outcome with_nul = tarvox("nul.txt");
  Outcome before_nul = tarvox("", "Hello.");
  EXPECT_EQ(with_nul.status, 0);
  EXPECT_EQ(with_nul.out, before_nul.out);
  EXPECT_EQ(with_nul.err,
            "tarvox: nul.txt: the text ends at its first NUL byte (byte 7); the rest is not converted\n");
}

}  // namespace
