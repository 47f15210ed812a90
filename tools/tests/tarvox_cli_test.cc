// Runs the built tarvox program the way scripts use it.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "phonetizer/tests/diphone_fixture.h"
#include "tools/tarvox_options.h"
#include "tools/tests/tarvox_run.h"

namespace sayrel::tools {

namespace {

using tarvox_run::Outcome;
using tarvox_run::slurp;
using tarvox_run::TarvoxCli;

TEST_F(TarvoxCli, ConvertsStandardInputAndLeavesNoTemporaryFile) {
  Outcome run = tarvox("", "Hello. World.\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, UnreadableInputIsNamedAndNothingIsWritten) {
  Outcome run = tarvox("-o out.pho missing.txt");
  // Status 2 is also what a bad command line gives; an output that cannot be written gives 1.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos);
  EXPECT_NE(access((dir_ + "/out.pho").c_str(), F_OK), 0);
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, OutputFileMatchesStandardOutput) {
  std::ofstream(dir_ + "/a.txt") << "The cat sat.\n";
  Outcome to_stdout = tarvox("a.txt");
  Outcome to_file = tarvox("-o out.pho a.txt");
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(slurp(dir_ + "/out.pho"), to_stdout.out);
  // Looks for a leftover file with "part" in its name: grep prints nothing when there is none, and
  // test -z then succeeds.
  EXPECT_EQ(std::system(("test -z \"$(ls '" + dir_ + "' | grep part)\"").c_str()), 0);
}

TEST_F(TarvoxCli, UnwritableOutputFailsAndLeavesNothing) {
  Outcome run = tarvox("-o no/such/dir/out.pho", "Hello.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no/such/dir/out.pho"), std::string::npos);
  EXPECT_TRUE(temp_dir_is_empty());
}

// Putting a finished file in place of the given name would turn the link or the pipe into a
// regular file. The test checks that the text arrives through both and that both are still there
// afterwards.
TEST_F(TarvoxCli, OutputThroughALinkOrIntoAPipeKeepsThem) {
  std::ofstream(dir_ + "/real.pho") << "old";
  ASSERT_EQ(symlink("real.pho", (dir_ + "/link.pho").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ + "/pipe.pho").c_str(), 0600), 0);
  Outcome to_stdout = tarvox("", "The cat sat.\n");
  EXPECT_EQ(tarvox("-o link.pho", "The cat sat.\n").status, 0);
  EXPECT_EQ(slurp(dir_ + "/real.pho"), to_stdout.out);
  // A reader that does not wait lets tarvox open the pipe; the short
  // transcription fits the pipe's buffer.
  int reader = open((dir_ + "/pipe.pho").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(tarvox("-o pipe.pho", "The cat sat.\n").status, 0);
  // One byte longer than the expected text, so that surplus output makes the comparison fail
  // instead of being cut off unseen.
  std::string piped(to_stdout.out.size() + 1, '\0');
  // read returns -1 on failure, which must not reach resize as a huge unsigned size.
  piped.resize(std::max<ssize_t>(0, read(reader, piped.data(), piped.size())));
  close(reader);
  EXPECT_EQ(piped, to_stdout.out);
  struct stat info;
  // lstat looks at the link itself, where stat would follow it and report the regular file
  // real.pho.
  ASSERT_EQ(lstat((dir_ + "/link.pho").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat((dir_ + "/pipe.pho").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(TarvoxCli, WritesTheSpokenTextToAWavFile) {
  Outcome run = tarvox("--wav out.wav", "Hello world.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  std::string wav = slurp(dir_ + "/out.wav");
  // 44 bytes are the header. At 16000 samples a second and two bytes a sample, 16000 bytes are
  // half a second of sound.
  ASSERT_GT(wav.size(), 44u + 16000u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, SpeaksThroughTheSoundCardAndKeepsThePhoWhenAsked) {
  Outcome run = tarvox("--speak -o said.pho", "Hello.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // A ".pho" line starts with the phoneme and then gives its length; "_" is MBROLA's silence, so
  // the text opens with a pause.
  EXPECT_EQ(slurp(dir_ + "/said.pho").substr(0, 2), "_\t");
}

TEST_F(TarvoxCli, AnUnwritableWavFileFailsAndLeavesNothing) {
  Outcome run = tarvox("--wav no/such/dir/out.wav", "Hello.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write no/such/dir/out.wav"), std::string::npos);
  EXPECT_TRUE(temp_dir_is_empty());
}

// Writing phonemes starts without the player: its synthesis and sound libraries are loaded
// only to speak, and ICU only for text that is not all ASCII.
TEST_F(TarvoxCli, LinksNoSoundSynthesisOrUnicodeLibrary) {
  // ldd lists the libraries that are loaded at program start, including indirect ones, but not
  // those opened later while running. SAYREL_BUILD_DIR has to be a string literal, since it is
  // joined with its neighbours here.
  FILE* listing = popen("ldd " SAYREL_BUILD_DIR "/bin/tarvox", "r");
  ASSERT_NE(listing, nullptr);
  std::string libraries;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) libraries += line;
  ASSERT_EQ(pclose(listing), 0);
  // Finding the C library shows that the listing is real; on an empty one the checks below would
  // pass without proving anything.
  EXPECT_NE(libraries.find("libc.so"), std::string::npos);
  for (const char* library : {"libasound", "libpulse", "libX11", "libest", "libflite",
                              "libFestival", "libsndfile", "libicu"}) {
    EXPECT_EQ(libraries.find(library), std::string::npos) << library;
  }
}

TEST_F(TarvoxCli, WithoutThePlayerLibraryPhonemesStillWorkAndSoundFailsClearly) {
  // The program is copied alone into a directory of the test's own. From there it is expected not
  // to find the player library, while the one in the build directory does.
  std::string lone = dir_ + "/bin/tarvox";
  mkdir((dir_ + "/bin").c_str(), 0700);
  ASSERT_EQ(std::system(("cp " SAYREL_BUILD_DIR "/bin/tarvox '" + lone + "'").c_str()), 0);
  Outcome phonemes = tarvox("", "Hello.\n", lone);
  EXPECT_EQ(phonemes.status, 0) << phonemes.err;
  EXPECT_NE(phonemes.out.find("#"), std::string::npos);
  Outcome sound = tarvox("--wav out.wav", "Hello.\n", lone);
  EXPECT_EQ(sound.status, 1);
  EXPECT_NE(sound.err.find("cannot write out.wav: cannot load the player library"),
            std::string::npos) << sound.err;
  // A sound that fails must not leave a WAV file behind, not even an empty one.
  EXPECT_NE(access((dir_ + "/out.wav").c_str(), F_OK), 0);
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, WithoutTheTextInputLibraryAsciiStillWorksAndOtherTextFailsClearly) {
  std::string lone = dir_ + "/bin/tarvox";
  mkdir((dir_ + "/bin").c_str(), 0700);
  ASSERT_EQ(std::system(("cp " SAYREL_BUILD_DIR "/bin/tarvox '" + lone + "'").c_str()), 0);
  // ASCII text needs no conversion, so it works without the library whether or not its bytes are
  // passed on unchanged.
  for (const char* options : {"", "--bytes"}) {
    Outcome ascii = tarvox(options, "Cafe.\n", lone);
    EXPECT_EQ(ascii.status, 0) << options << ": " << ascii.err;
    EXPECT_NE(ascii.out.find("#"), std::string::npos) << options;
  }
  // The two bytes are the UTF-8 form of an accented e. With --bytes they go to the engine as they
  // are, so the missing library does not matter.
  EXPECT_EQ(tarvox("--bytes", "Caf\xc3\xa9.\n", lone).status, 0);
  // Without --bytes the accent has to be converted, which needs the library. The failure must be
  // the same for each kind of output and must leave no file.
  for (const char* options : {"", "-o out.pho", "--wav out.wav"}) {
    Outcome accented = tarvox(options, "Caf\xc3\xa9.\n", lone);
    EXPECT_EQ(accented.status, 1) << options;
    EXPECT_NE(accented.err.find("tarvox: cannot load the text-input library"), std::string::npos)
        << options << ": " << accented.err;
    EXPECT_EQ(accented.out, "") << options;
  }
  EXPECT_NE(access((dir_ + "/out.pho").c_str(), F_OK), 0);
  EXPECT_NE(access((dir_ + "/out.wav").c_str(), F_OK), 0);
  EXPECT_TRUE(temp_dir_is_empty());
}

// The phoneme lines of ".pho" text: name and duration.
std::vector<std::pair<std::string, int>> phonemes_of(const std::string& pho) {
  std::vector<std::pair<std::string, int>> phonemes;
  std::istringstream lines(pho);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    int milliseconds = 0;
    if (line[0] != '#' && fields >> name >> milliseconds) phonemes.emplace_back(name, milliseconds);
  }
  return phonemes;
}

int total_milliseconds(const std::string& pho) {
  int total = 0;
  for (const auto& phoneme : phonemes_of(pho)) total += phoneme.second;
  return total;
}

TEST_F(TarvoxCli, SsmlBreaksProsodyAndSayAsShapeThePhoAndTheSound) {
  Outcome plain = tarvox("--ssml", "<speak>Wait now</speak>");
  Outcome pause = tarvox("--ssml", "<speak>Wait<break time=\"1s\"/>now</speak>");
  ASSERT_EQ(pause.status, 0) << pause.err;
  auto phonemes = phonemes_of(pause.out);
  EXPECT_NE(std::find(phonemes.begin(), phonemes.end(), std::make_pair(std::string("_"), 1000)),
            phonemes.end()) << pause.out;
  EXPECT_GE(total_milliseconds(pause.out), total_milliseconds(plain.out) + 900);
  Outcome slow = tarvox("--ssml", "<prosody rate=\"50%\">Wait now</prosody>");
  EXPECT_NEAR(double(total_milliseconds(slow.out)) / total_milliseconds(plain.out), 2.0, 0.1);
  EXPECT_EQ(tarvox("--ssml", "<say-as interpret-as=\"characters\">ab</say-as>").out,
            tarvox("", "a b").out);
  // Sloppy SSML is read as well as it can be; plain text is its own SSML.
  EXPECT_EQ(tarvox("--ssml", "<speak>Tom &amp Jerry &lt; <s>cats").status, 0);
  EXPECT_EQ(tarvox("--ssml", "The cat sat.").out, tarvox("", "The cat sat.").out);
  ASSERT_EQ(tarvox("--ssml --wav paused.wav", "Wait<break time=\"1s\"/>now").status, 0);
  ASSERT_EQ(tarvox("--ssml --wav plain.wav", "Wait now").status, 0);
  EXPECT_GE(slurp(dir_ + "/paused.wav").size(), slurp(dir_ + "/plain.wav").size() + 2 * 16000);
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, SoundNeedsPhoText) {
  EXPECT_EQ(tarvox("--ssml --plain", "a").status, 2);
  EXPECT_EQ(tarvox("--wav x.wav --plain", "a").status, 2);
  EXPECT_EQ(tarvox("--speak --mode low_level", "a").status, 2);
}

TEST_F(TarvoxCli, HelpVersionAndBadOptions) {
  Outcome help = tarvox("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tarvox"), std::string::npos);
  Outcome version = tarvox("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "tarvox 1.0.0");
  EXPECT_NE(version.out.find("License MIT"), std::string::npos) << version.out;
  Outcome bad = tarvox("--frobnicate");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("unknown option --frobnicate"), std::string::npos);
}

TEST_F(TarvoxCli, TestDiphonesWritesTheAudioHeaderAlone) {
  Outcome run = tarvox("--mode test_diphones --audio-format sun16k -o h.au");
  EXPECT_EQ(run.status, 0);
  // The length 32 is given because the literal holds NUL bytes. The layout is the big-endian
  // header of Sun's .au format: 0x20 is the header's own size of 32 bytes, and 0x3e80 is 16000,
  // the sample rate that sun16k asks for.
  EXPECT_EQ(slurp(dir_ + "/h.au"), std::string(".snd\0\0\0\x20\xff\xff\xff\xff\0\0\0\x03"
                                               "\0\0\x3e\x80\0\0\0\x01\0\0\0\0\0\0\0\0",
                                               32));
}

TEST_F(TarvoxCli, LowLevelRunsTheSpnInputThroughTheDiphoneSteps) {
  // Has to live until the run is over, since the program opens the database files under this
  // object's base name.
  tarvox::TempDiphoneDb db;
  std::ofstream(dir_ + "/abc.spn") << "a 100 (0,100)\nb 120 (50,120)\nc 80 (100,90)\n";
  // soundblaster8 is the format without a header, so nothing at all is expected on standard output
  // although the synthesis ran.
  Outcome run = tarvox("--mode low_level --audio-format soundblaster8 --diphone-db " +
                       std::string(db.base()) + " abc.spn");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");  // the synthesis writes no samples
  EXPECT_TRUE(temp_dir_is_empty());
}

// An unusable database is unusable input: the engine names it, and nothing is said of an
// output that was never at fault.
TEST_F(TarvoxCli, AMissingOrBadDiphoneDatabaseIsNamedAndFailsAsInput) {
  std::ofstream(dir_ + "/bad.idx") << "a-b 0 2 1\n";
  std::ofstream(dir_ + "/bad.dat") << "not frames";
  struct Case {
    const char* args;
    const char* told;
  };
  for (const Case& c : {Case{"--diphone-db nowhere -o out.au", "Can't open file nowhere.idx"},
                        Case{"--diphone-db nowhere", "Can't open file nowhere.idx"},
                        Case{"--diphone-db bad -o out.au", "Problem with file bad"}}) {
    Outcome run = tarvox(std::string("--mode low_level ") + c.args, "a 100 (0,100)\n");
    EXPECT_NE(run.err.find(c.told), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(run.err.find("cannot write"), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(run.status, 2) << c.args;
  }
  EXPECT_NE(access((dir_ + "/out.au").c_str(), F_OK), 0);
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST(TarvoxModeOptions, ReadsTheSynthesisSettings) {
  const char* argv[] = {"tarvox", "--mode", "low_level", "--audio-format", "sun10k",
                        "--diphone-db", "voices/en", "in.spn"};
  TarvoxOptions options;
  std::string error;
  // The count 8 is the program name and the seven words after it, and has to follow the array. The
  // cast only fits main's signature; the parser does not write to the strings.
  ASSERT_TRUE(parse_tarvox_options(8, const_cast<char**>(argv), &options, &error)) << error;
  EXPECT_EQ(options.mode, "low_level");
  EXPECT_EQ(options.audio_format, "sun10k");
  EXPECT_EQ(options.diphone_db, "voices/en");
  // Compares the defaults with literal names instead of the library's constants, so a changed
  // constant shows up here; the usage text promises sun8k and high_level.
  TarvoxOptions defaults;
  EXPECT_EQ(defaults.mode, "high_level");
  EXPECT_EQ(defaults.audio_format, "sun8k");
  EXPECT_EQ(defaults.diphone_db, "-");
}

// inputs and output are compared only when ok is true, so the refused cases leave them blank.
struct OptionCase {
  std::vector<const char*> argv;
  bool ok;
  std::vector<std::string> inputs;
  std::string output;
};

class OptionParsing : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionParsing, ReadsInputsAndValues) {
  // The cases leave out the program name, but the parser starts at index 1, so it is put in front.
  // No null pointer closes the list, as the parser goes by argc alone.
  std::vector<char*> argv{const_cast<char*>("tarvox")};
  for (const char* arg : GetParam().argv) argv.push_back(const_cast<char*>(arg));
  TarvoxOptions options;
  std::string error;
  ASSERT_EQ(parse_tarvox_options(argv.size(), argv.data(), &options, &error), GetParam().ok)
      << error;
  if (!GetParam().ok) return;
  EXPECT_EQ(options.inputs, GetParam().inputs);
  EXPECT_EQ(options.output, GetParam().output);
}

// The long mode name has 40 characters, more than kLongestModeName allows. "synthesis" is accepted
// because the parser does not check a mode against a list of names. Two inputs are good for
// high_level but not for low_level.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, OptionParsing,
    ::testing::Values(OptionCase{{}, true, {"-"}, "-"},
                      OptionCase{{"a", "-", "b"}, true, {"a", "-", "b"}, "-"},
                      OptionCase{{"-o", "x.pho", "a"}, true, {"a"}, "x.pho"},
                      OptionCase{{"--", "-o"}, true, {"-o"}, "-"},
                      OptionCase{{"-o"}, false, {}, ""},
                      OptionCase{{"--dict"}, false, {}, ""},
                      OptionCase{{"--mode"}, false, {}, ""},
                      OptionCase{{"--mode", ""}, false, {}, ""},
                      OptionCase{{"--mode", "m234567890123456789012345678901234567890"}, false,
                                 {}, ""},
                      OptionCase{{"--mode", "synthesis", "a"}, true, {"a"}, "-"},
                      OptionCase{{"--mode", "low_level", "a", "b"}, false, {}, ""},
                      OptionCase{{"--audio-format", "wav"}, false, {}, ""},
                      OptionCase{{"--audio-format", "soundblaster8"}, true, {"-"}, "-"},
                      OptionCase{{"--diphone-db"}, false, {}, ""}));

struct VoiceControlCase {
  std::vector<const char*> argv;
  bool ok;
  // Searched for in accepted cases too, so it must not be null.
  const char* error;  // part of the message when refused
};

class NumberParsing : public ::testing::TestWithParam<VoiceControlCase> {};

// The voice controls take percents from 25 to 400 for the sound; --jobs a count from 1 to 64
// for the files.
TEST_P(NumberParsing, TakesWholeNumbersWithinTheirRangeWhereTheyApply) {
  std::vector<char*> argv{const_cast<char*>("tarvox")};
  for (const char* arg : GetParam().argv) argv.push_back(const_cast<char*>(arg));
  TarvoxOptions options;
  std::string error;
  EXPECT_EQ(parse_tarvox_options(argv.size(), argv.data(), &options, &error), GetParam().ok);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Stops before the quoted value, so one constant serves for each bad percentage. It has to follow
// the wording in read_percent.
constexpr const char* kPercentError = "needs a whole number of percent from 25 to 400, not";

INSTANTIATE_TEST_SUITE_P(
    VoiceControls, NumberParsing,
    ::testing::Values(VoiceControlCase{{"--speak", "--rate", "25"}, true, ""},
                      VoiceControlCase{{"--speak", "--pitch", "400"}, true, ""},
                      VoiceControlCase{{"--wav", "x.wav", "--volume", "100"}, true, ""},
                      VoiceControlCase{{"--speak", "--rate", "24"}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--pitch", "401"}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--volume", "abc"}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--rate", "150%"}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--rate", "+150"}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--rate", ""}, false, kPercentError},
                      VoiceControlCase{{"--speak", "--rate", "99999999999999999999"}, false,
                                       kPercentError},
                      VoiceControlCase{{"--speak", "--rate"}, false, "needs a value"},
                      VoiceControlCase{{"--rate", "200"}, false, "give --wav, --speak or --raw"},
                      VoiceControlCase{{"--speak", "--voice", "slt"}, true, ""},
                      VoiceControlCase{{"--speak", "--voice", ""}, false, "name of a voice"},
                      VoiceControlCase{{"--voice", "slt"}, false, "give --wav, --speak or --raw"}));

TEST_F(TarvoxCli, VoiceControlsShapeTheWav) {
  const std::string text = "Hello world. The rate changes the length.\n";
  ASSERT_EQ(tarvox("--wav normal.wav", text).status, 0);
  ASSERT_EQ(tarvox("--rate 200 --wav fast.wav", text).status, 0);
  ASSERT_EQ(tarvox("--rate 50 --volume 50 --wav slow.wav", text).status, 0);
  ASSERT_EQ(tarvox("--pitch 200 --wav high.wav", text).status, 0);
  // The header is taken off so that the ratios compare samples alone. Twice the rate should halve
  // the length and half the rate should double it; the tolerances leave room for small differences
  // in timing.
  double normal = slurp(dir_ + "/normal.wav").size() - 44;
  EXPECT_NEAR((slurp(dir_ + "/fast.wav").size() - 44) / normal, 0.5, 0.05);
  // This run also has --volume 50, which must not change the length.
  EXPECT_NEAR((slurp(dir_ + "/slow.wav").size() - 44) / normal, 2.0, 0.1);
  EXPECT_NEAR((slurp(dir_ + "/high.wav").size() - 44) / normal, 1.0, 0.05);
  // The length at pitch 200 is meant to stay about the same, so only this comparison shows that
  // --pitch did anything.
  EXPECT_NE(slurp(dir_ + "/high.wav"), slurp(dir_ + "/normal.wav"));
}

TEST_F(TarvoxCli, ListsTheVoicesAndSpeaksWithTheOneChosen) {
  Outcome list = tarvox("--list-voices");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out,
            "kal16\tmale\tAmerican\tdiphone\nslt\tfemale\tAmerican\tstatistical\n"
            "rms\tmale\tAmerican\tstatistical\nawb\tmale\tScottish\tstatistical\n");
  const std::string text = "Hello world. Each voice keeps the timing.\n";
  ASSERT_EQ(tarvox("--wav default.wav", text).status, 0);
  for (const char* voice : {"kal16", "slt", "rms", "awb"}) {
    SCOPED_TRACE(voice);
    std::string args = std::string("--voice ") + voice + " --wav ";
    ASSERT_EQ(tarvox(args + "first.wav", text).status, 0);
    ASSERT_EQ(tarvox(args + "second.wav", text).status, 0);
    std::string first = slurp(dir_ + "/first.wav");
    EXPECT_EQ(first, slurp(dir_ + "/second.wav"));
    // Streamed sentence by sentence, the same sound.
    EXPECT_EQ(tarvox(std::string("--voice ") + voice + " --wav -", text).out, first);
    EXPECT_EQ(tarvox(std::string("--voice ") + voice + " --raw", text).out, first.substr(44));
    EXPECT_EQ(first.size(), slurp(dir_ + "/default.wav").size());
    EXPECT_EQ(first == slurp(dir_ + "/default.wav"), std::string(voice) == "kal16");
  }
}

TEST_F(TarvoxCli, AnUnknownVoiceIsRefusedWithTheListAndStatus2) {
  Outcome run = tarvox("--voice kal --wav x.wav", "Hello.\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tarvox: unknown voice \"kal\"; the voices are kal16, slt, rms, awb\n");
  EXPECT_FALSE(std::ifstream(dir_ + "/x.wav").good());
}

TEST_F(TarvoxCli, ABadVoiceControlIsNamedWithStatus2) {
  Outcome run = tarvox("--speak --rate fast", "Hello.\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("tarvox: --rate needs a whole number of percent from 25 to 400, not "
                         "\"fast\""),
            std::string::npos)
      << run.err;
}

constexpr const char* kJobsError = "--jobs needs a whole number from 1 to 64, not";
constexpr const char* kJobsForFiles = "--jobs works for -o and --wav FILE";

INSTANTIATE_TEST_SUITE_P(
    Jobs, NumberParsing,
    ::testing::Values(VoiceControlCase{{"--jobs", "1", "--speak"}, true, ""},
                      VoiceControlCase{{"--jobs", "64", "-o", "x.pho"}, true, ""},
                      VoiceControlCase{{"--jobs", "8", "--wav", "x.wav"}, true, ""},
                      VoiceControlCase{{"--jobs", "0"}, false, kJobsError},
                      VoiceControlCase{{"--jobs", "65"}, false, kJobsError},
                      VoiceControlCase{{"--jobs", "two"}, false, kJobsError},
                      VoiceControlCase{{"--jobs", "-2"}, false, kJobsError},
                      VoiceControlCase{{"--jobs"}, false, "needs a value"},
                      VoiceControlCase{{"--jobs", "2", "--speak"}, false, kJobsForFiles},
                      VoiceControlCase{{"--jobs", "2", "--raw"}, false, kJobsForFiles},
                      VoiceControlCase{{"--jobs", "2", "--wav", "-"}, false, kJobsForFiles},
                      VoiceControlCase{{"--jobs", "2", "--ssml"}, false, kJobsForFiles},
                      VoiceControlCase{{"--jobs", "2", "--mode", "synthesis"}, false,
                                       kJobsForFiles}));

// Long enough for several batches of the workers, a sentence a line.
std::string sentence_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "Line " + std::to_string(i) + " keeps the engine busy for a while.\n";
  return text;
}

TEST_F(TarvoxCli, JobsWriteTheSameFilesAsOneProcess) {
  std::ofstream(dir_ + "/a.txt") << sentence_lines(300) << "A last line without its end";
  std::ofstream(dir_ + "/b.txt") << "Hello world.\n";
  ASSERT_EQ(tarvox("-o one.pho --wav one.wav a.txt b.txt").status, 0);
  Outcome run = tarvox("--jobs 3 -o three.pho --wav three.wav a.txt b.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(slurp(dir_ + "/three.pho"), slurp(dir_ + "/one.pho"));
  EXPECT_EQ(slurp(dir_ + "/three.wav"), slurp(dir_ + "/one.wav"));
  EXPECT_EQ(tarvox("--jobs 2 a.txt b.txt").out, slurp(dir_ + "/one.pho"));
  EXPECT_TRUE(temp_dir_is_empty());
}

TEST_F(TarvoxCli, JobsIntoAnUnwritableFileFailAndLeaveNothing) {
  std::ofstream(dir_ + "/a.txt") << sentence_lines(200);
  Outcome run = tarvox("--jobs 2 --wav no/such/dir/out.wav a.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write no/such/dir/out.wav"), std::string::npos) << run.err;
  run = tarvox("--jobs 2 -o no/such/dir/out.pho a.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write no/such/dir/out.pho"), std::string::npos) << run.err;
  EXPECT_TRUE(temp_dir_is_empty());
}

// tarvox with its standard input and output on pipes, so that the test writes a line, keeps
// standard input open and sees what comes out meanwhile.
struct PipedTarvox {
  // -1 means that there is no process to kill or wait for.
  pid_t pid = -1;
  // -1 marks an end that is not open, which keeps the destructor from closing it.
  int in = -1;
  int out = -1;

  explicit PipedTarvox(const std::string& args) {
    int to[2], from[2];
    // Close-on-exec drops the child's spare copies of the pipe ends. Otherwise tarvox would itself
    // hold the write end of its standard input and would never see that input end.
    if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return;
    pid = fork();
    if (pid == 0) {
      // The copies made by dup2 do not inherit close-on-exec, so descriptors 0 and 1 stay open in
      // the new program.
      dup2(to[0], 0);
      dup2(from[1], 1);
      // With exec the shell is replaced by tarvox, so pid, the kill signal and the exit status all
      // belong to tarvox. The shell splits args into words, which lets "--wav -" be passed as one
      // string.
      std::string command = "exec " SAYREL_BUILD_DIR "/bin/tarvox " + args;
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only when the shell cannot be started. _exit leaves out the cleanup and buffered
      // output that the child inherited from the test program.
      _exit(127);
    }
    // The parent gives up the child's ends. While it held a write end of the output pipe, a read
    // from that pipe could not see the end.
    close(to[0]);
    close(from[1]);
    in = to[1];
    out = from[0];
  }
  // A test that stops early may leave the program waiting on a pipe, so it is killed, and waitpid
  // then removes the dead process. After finish there is nothing left to kill.
  ~PipedTarvox() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // What comes out within `seconds`.
  std::string read_for(double seconds) {
    std::string got;
    pollfd ready{out, POLLIN, 0};
    // The full time applies to the first output only; after each chunk the wait drops to 0.2
    // seconds. With read_for(20) and a single burst after 3 seconds, the call returns after about
    // 3.2.
    while (poll(&ready, 1, static_cast<int>(seconds * 1000)) > 0) {
      char chunk[65536];
      ssize_t n = read(out, chunk, sizeof chunk);
      // Zero is the end of the output. poll reports a closed pipe as ready, so without this the
      // loop would spin.
      if (n <= 0) break;
      got.append(chunk, static_cast<size_t>(n));
      seconds = 0.2;  // the rest of what is already on its way
    }
    return got;
  }
  // Ends the input, waits for the program and returns its exit status, or -1 when a signal ended
  // it. To be called once, after the last write.
  int finish() {
    close(in);
    in = -1;
    // Output is taken off the pipe before waiting, because a program blocked on a full pipe would
    // not exit.
    read_for(30);
    int status = 0;
    waitpid(pid, &status, 0);
    // The process is gone and its number may be used again, so the destructor must not send it a
    // signal.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

class TarvoxStreaming : public ::testing::TestWithParam<const char*> {};

TEST_P(TarvoxStreaming, EachSentenceComesOutWhileStandardInputStaysOpen) {
  PipedTarvox tarvox(GetParam());
  // The input stays open after this line, so the program cannot take the end of input as its cue
  // to write.
  ASSERT_EQ(write(tarvox.in, "One.\n", 5), 5);
  std::string first = tarvox.read_for(20);
  EXPECT_FALSE(first.empty()) << "nothing came before the input ended";
  // Sent only after the first output was read, so what comes next is not part of that burst.
  ASSERT_EQ(write(tarvox.in, "Two.\n", 5), 5);
  EXPECT_FALSE(tarvox.read_for(20).empty());
  EXPECT_EQ(tarvox.finish(), 0);
}

// A run-on text (here a paragraph wrapped at its blanks) is handed to the engine in parts,
// the first its opening clause, so that its sound begins before the text has ended or the
// engine's longest sentence has been read.
TEST_P(TarvoxStreaming, ARunOnTextBeginsWhileStandardInputStaysOpen) {
  PipedTarvox tarvox(GetParam());
  std::string words;
  while (words.size() < 2000) words += "and then the train was late again\n";
  ASSERT_EQ(write(tarvox.in, words.data(), words.size()), static_cast<ssize_t>(words.size()));
  EXPECT_FALSE(tarvox.read_for(20).empty()) << "nothing came before the input ended";
  EXPECT_EQ(tarvox.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, TarvoxStreaming, ::testing::Values("", "--raw", "--wav -"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the options themselves cannot serve.
                           std::string name = info.param;
                           return name.empty() ? std::string("Pho")
                                  : name == "--raw" ? std::string("Raw") : std::string("Wav");
                         });

TEST_F(TarvoxCli, PhoIntoAPipeIsTheSameAsIntoAFile) {
  // Blank lines, a sentence running over two lines, a line of spaces and an abbreviation are
  // places where working sentence by sentence could change the result.
  std::ofstream(dir_ + "/a.txt") << "Hi.\n\nYo. Two\nlines!\n\n\nEnd?\n  \nMr. Smith.\n";
  // Piping through cat makes standard output a pipe, which switches to sentence by sentence
  // output. The shell reports the status of cat, so a failure of tarvox itself would show only in
  // the comparisons below.
  ASSERT_EQ(std::system(("cd '" + dir_ + "' && " SAYREL_BUILD_DIR
                         "/bin/tarvox a.txt | cat > piped.pho && " SAYREL_BUILD_DIR
                         "/bin/tarvox --plain a.txt | cat > piped.txt").c_str()),
            0);
  EXPECT_EQ(tarvox("a.txt").out, slurp(dir_ + "/piped.pho"));
  EXPECT_EQ(tarvox("--plain a.txt").out, slurp(dir_ + "/piped.txt"));
}

// Into a pipe the engine reads the text as it comes and cuts it itself: where a line of
// 1023·k bytes ends in a mark it ends no sentence, whole or streamed, a line's encoding
// and a run-on sentence's parts are the same either way.
TEST_F(TarvoxCli, PhoIntoAPipeIsTheSameAsIntoAFileWhateverTheText) {
  std::string random_text;
  unsigned state = 37;
  const char* parts[] = {"word", ". ", "!", "?\n", "\n\n", "\r\n", " ", "\t", "3.5", "x"};
  while (random_text.size() < 20000) {
    state = state * 1103515245 + 12345;
    random_text += (state >> 16) % 50 == 0 ? std::string(1000 + (state >> 8) % 40, 'y')
                                            : parts[(state >> 16) % 10];
  }
  // Run-on text, cut in parts before the engine reads it, in lines of LF and of CRLF.
  std::string run_on;
  for (unsigned i = 0; run_on.size() < 9000; ++i) {
    run_on += i % 7 == 0 ? "the train, late again" : i % 11 == 0 ? "\r\n" : i % 5 == 0 ? "\n" : " word";
  }
  for (const std::string& text :
       {std::string(1022, 'a') + ".\n" + std::string(2045, 'b') + ".\nEnd.\n",
        std::string("Caf\xc3\xa9 au lait.\nL'\xe9t\xe9.\n"), random_text, run_on}) {
    std::ofstream(dir_ + "/s.txt", std::ios::binary) << text;
    ASSERT_EQ(std::system(("cd '" + dir_ + "' && " SAYREL_BUILD_DIR
                           "/bin/tarvox s.txt | cat > piped.pho").c_str()),
              0);
    Outcome whole = tarvox("s.txt");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, slurp(dir_ + "/piped.pho")) << text.substr(0, 40);
  }
}

// The bytes at 80 3e 00 00 give 0x3e80, or 16000. The casts to uint8_t stop a negative char from
// spreading its sign into the higher bits, and the top byte is widened before its shift because
// 0x80 and above would not fit an int. at + 3 must lie within bytes.
uint32_t little_endian_u32(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
         static_cast<uint8_t>(bytes[at + 2]) << 16 | uint32_t(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

TEST_F(TarvoxCli, WavAndRawSamplesGoToStandardOutput) {
  const std::string text = "Hello world. Two sentences.\n";
  ASSERT_EQ(tarvox("--wav file.wav", text).status, 0);
  std::string file = slurp(dir_ + "/file.wav");
  Outcome wav = tarvox("--wav -", text);  // standard output is a file: its sizes are filled in
  // Pitch 100 is the normal voice, so giving it must leave the samples the same as in the WAV
  // file.
  Outcome raw = tarvox("--raw --pitch 100", text);
  ASSERT_EQ(wav.status, 0) << wav.err;
  ASSERT_EQ(raw.status, 0) << raw.err;
  ASSERT_GT(file.size(), 44u + 16000u);
  EXPECT_EQ(wav.out, file);
  EXPECT_EQ(raw.out, file.substr(44));
  // The command holds a backslash and an n, which the shell's printf turns into the line feed.
  ASSERT_EQ(std::system(("cd '" + dir_ + "' && printf '" + "Hello world. Two sentences.\\n" +
                         "' | " SAYREL_BUILD_DIR "/bin/tarvox --wav - | cat > piped.wav")
                            .c_str()),
            0);
  std::string piped = slurp(dir_ + "/piped.wav");
  // Offset 40 is the size of the sample data, the last field of the 44-byte header.
  EXPECT_EQ(little_endian_u32(piped, 40), 0xFFFFFFFFu);  // a pipe cannot tell the size
  EXPECT_EQ(piped.substr(44), file.substr(44));
}

TEST_F(TarvoxCli, HelpStatesTheRawRateAndOneSoundIsChosen) {
  // Builds the expected words from kRawSampleRate, so the constant and the hand-written usage text
  // cannot drift apart unnoticed.
  EXPECT_NE(tarvox("--help").out.find("mono at " + std::to_string(kRawSampleRate) + " Hz"),
            std::string::npos);
  EXPECT_EQ(tarvox("--raw --speak", "a").status, 2);
  EXPECT_EQ(tarvox("--raw --wav -", "a").status, 2);
  EXPECT_EQ(tarvox("--raw --plain", "a").status, 2);
}

// ALSA's file plugin keeps what is played in a file, so the test sees the sound card's
// sound arrive while standard input is still open.
TEST_F(TarvoxCli, SpeakPlaysEachSentenceWhileStandardInputStaysOpen) {
  std::string played = dir_ + "/played.raw";
  std::string config = dir_ + "/alsa-file.conf";
  // The null device discards the sound after the file plugin has copied it to played.raw, so the
  // test needs no sound card.
  std::ofstream(config) << "pcm.sink {\n  type null\n}\npcm.!default {\n  type file\n"
                           "  slave.pcm \"sink\"\n  file \"" << played << "\"\n  format \"raw\"\n}\n";
  const char* before = std::getenv("ALSA_CONFIG_PATH");
  // Copied into a string because setenv may change or free what getenv pointed to.
  std::string kept = before ? before : "";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  // The child takes its environment when it is forked in this constructor. The variable therefore
  // has to be set before and can be put back right after.
  PipedTarvox tarvox("--speak");
  if (before) setenv("ALSA_CONFIG_PATH", kept.c_str(), 1); else unsetenv("ALSA_CONFIG_PATH");
  ASSERT_EQ(write(tarvox.in, "One.\n", 5), 5);
  struct stat info {};
  // Looks every 10 ms up to 2000 times, so it gives up after about 20 seconds. info starts zeroed,
  // so a file that never appears counts as size 0.
  for (int waited = 0; waited < 2000 && (stat(played.c_str(), &info) != 0 || info.st_size == 0);
       ++waited) {
    usleep(10000);
  }
  EXPECT_GT(info.st_size, 0) << "nothing was played before the input ended";
  EXPECT_EQ(tarvox.finish(), 0);
}

}  // namespace

}  // namespace sayrel::tools
