/*
 * Plays texts into WAV files in the fixture's directory and checks the header, the sound, the
 * notices and what is left in that directory. Successful plays must leave a consistent file of the
 * planned length; refused or stopped ones must leave no file of their own and older ones
 * untouched. The parameterised groups vary the settings, the faults and the sentences that are
 * hard to render. Because the plays are waited for, each test can read the file as soon as
 * MBR_Play returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "player/tests/play_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uint32_t kToFile = kEveryNotice | MBR_FLAG_WAIT | MBR_FLAG_TO_FILE;

using WavOutput = WavFileTest;

TEST_F(WavOutput, HelloBecomesACompleteWavFile) {
  ASSERT_EQ(MBR_Play(kHelloPho, kToFile, target_.c_str(), record_notice), 0) << player_error();
  EXPECT_EQ(player_error(), "");
  // The directory holds nothing else, so the temporary file used while writing is gone.
  EXPECT_THAT(files(), ::testing::ElementsAre("test.wav"));
  Wav wav = read_wav(target_);
  EXPECT_EQ(wav.riff, "RIFF");
  EXPECT_EQ(wav.wave, "WAVE");
  EXPECT_EQ(wav.fmt, "fmt ");
  EXPECT_EQ(wav.data, "data");
  EXPECT_EQ(wav.format, 1u);
  EXPECT_EQ(wav.channels, 1u);
  EXPECT_EQ(wav.bits, 16u);
  EXPECT_EQ(wav.rate, 16000u);
  EXPECT_EQ(wav.byte_rate, 32000u);
  // The RIFF size leaves out its own 8 bytes of tag and size, while the data size leaves out the
  // whole 44-byte header.
  EXPECT_EQ(wav.riff_bytes + 8, wav.file_bytes);
  EXPECT_EQ(wav.data_bytes + 44, wav.file_bytes);
  EXPECT_NEAR(wav.seconds(), kHelloSeconds, kHelloSeconds * 0.05);
  EXPECT_GT(wav.peak(0.05, kHelloWordSeconds), 5000);
  // Starts 0.1 s after the word, so that its fading end is not taken for noise in the closing
  // pause.
  EXPECT_LT(wav.peak(kHelloWordSeconds + 0.1, kHelloSeconds), 500);
  EXPECT_THAT(NoticeLog::instance().codes(),
              ::testing::ElementsAre(MBR_MSG_START, MBR_MSG_SENTENCE, MBR_MSG_END));
}

struct Shaping {
  float duration_ratio;
  int32_t frequency;
};

void PrintTo(const Shaping& shaping, std::ostream* out) {
  *out << shaping.duration_ratio << " at " << shaping.frequency << " Hz";
}

// WavOutput is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WavShaping : public WavOutput, public ::testing::WithParamInterface<Shaping> {};

TEST_P(WavShaping, RateAndLengthFollowTheSettings) {
  ASSERT_EQ(MBR_SetDurationRatio(GetParam().duration_ratio), 0);
  ASSERT_EQ(MBR_SetVoiceFreq(GetParam().frequency), 0);
  std::string twice = std::string(kHelloPho) + kHelloPho;
  ASSERT_EQ(MBR_Play(twice.c_str(), kToFile, target_.c_str(), nullptr), 0) << player_error();
  Wav wav = read_wav(target_);
  EXPECT_EQ(wav.rate, static_cast<uint32_t>(GetParam().frequency));
  double expected = 2 * kHelloSeconds * GetParam().duration_ratio;
  EXPECT_NEAR(wav.seconds(), expected, expected * 0.05);
  double word = kHelloWordSeconds * GetParam().duration_ratio;
  EXPECT_GT(wav.peak(0, word), 5000);
  // The second sentence starts halfway through, so a loud peak there shows that both were spoken.
  EXPECT_GT(wav.peak(expected / 2, expected / 2 + word), 5000);
}

INSTANTIATE_TEST_SUITE_P(Settings, WavShaping,
                         ::testing::Values(Shaping{1, 16000}, Shaping{2, 16000},
                                           Shaping{0.5, 16000}, Shaping{1, 22050},
                                           Shaping{1, 8000}, Shaping{1.5, 32000}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so the ratio is given in tenths:
                           // 0.5 at 16000 Hz becomes Tenths5At16000.
                           return "Tenths" + std::to_string(int(info.param.duration_ratio * 10)) +
                                  "At" + std::to_string(info.param.frequency);
                         });

TEST_F(WavOutput, EmptyTextGivesAnEmptyWavFile) {
  // The text holds the sentence mark alone and no phonemes. The play still succeeds, and the file
  // is the bare header.
  ASSERT_EQ(MBR_Play("#\n", kToFile, target_.c_str(), nullptr), 0);
  Wav wav = read_wav(target_);
  EXPECT_EQ(wav.file_bytes, 44u);
  EXPECT_EQ(wav.data_bytes, 0u);
}

struct Refusal {
  const char* name;
  const char* text;
  uint32_t flags;
  const char* target;  // inside the test's directory
  const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class WavRefusal : public WavOutput, public ::testing::WithParamInterface<Refusal> {};

// A failing play keeps an older file as it was and leaves nothing of its own behind.
TEST_P(WavRefusal, LeavesTheOldFileAndNoTemporary) {
  { std::ofstream(target_) << "older"; }
  // Stands in the way for the DirectoryInTheWay row. It is made for the other rows too, so they
  // can share one expected listing.
  fs::create_directories(directory_ / "folder.wav");
  std::string target = (directory_ / GetParam().target).string();
  EXPECT_EQ(MBR_Play(GetParam().text, GetParam().flags, target.c_str(), record_notice), -1);
  EXPECT_THAT(player_error(), HasSubstr(GetParam().message));
  EXPECT_THAT(files(), ::testing::UnorderedElementsAre("test.wav", "folder.wav"));
  std::ifstream older(target_);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
}

// The rows fail at different stages: reading the text, planning the sentence, and opening the
// target. UnknownName has to clear the lenient flag, since with it the name would be spoken as
// silence and the play would succeed. For the two bad targets the message must name the path.
INSTANTIATE_TEST_SUITE_P(
    Faults, WavRefusal,
    ::testing::Values(
        Refusal{"Garbage", "hello world\n", kToFile, "test.wav", "line 1: cannot read"},
        Refusal{"UnknownName", "_ 50\nxx 50\n#\n", kToFile & ~MBR_FLAG_LENIENT, "test.wav",
                "line 2: unknown phoneme \"xx\""},
        Refusal{"NegativePitch", "_ 50 0 -90\n", kToFile, "test.wav", "not a positive number"},
        Refusal{"MissingDirectory", kHelloPho, kToFile, "nowhere/test.wav", "nowhere/test.wav"},
        Refusal{"DirectoryInTheWay", kHelloPho, kToFile, "folder.wav", "folder.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WavOutput, LinkIsWrittenThroughAndStays) {
  { std::ofstream(target_) << "older"; }
  fs::path link = directory_ / "link.wav";
  // The link's target is relative to the directory of the link. Renaming the finished file onto
  // the link itself would replace the link and leave "older" in test.wav.
  fs::create_symlink("test.wav", link);
  ASSERT_EQ(MBR_Play(kHelloPho, kToFile, link.c_str(), record_notice), 0) << player_error();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_wav(target_).riff, "RIFF");
  EXPECT_THAT(files(), ::testing::UnorderedElementsAre("test.wav", "link.wav"));
}

// Renaming the finished file onto a pipe or a device would put a plain file in its place.
TEST_F(WavOutput, PipeIsRefusedAndStaysAPipe) {
  fs::path pipe = directory_ / "pipe.wav";
  // Nothing reads from this pipe, so an ordinary blocking open for writing would hang the test
  // instead of failing.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(MBR_Play(kHelloPho, kToFile, pipe.c_str(), record_notice), -1);
  EXPECT_THAT(player_error(), HasSubstr("pipe.wav"));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_THAT(files(), ::testing::ElementsAre("pipe.wav"));
}

TEST_F(WavOutput, StoppedPlayWritesNoFile) {
  // Stops the play from inside its own start notice, before any sentence is announced, so the
  // codes go straight from start to stopped.
  NoticeLog::instance().reset([](uint32_t code) {
    if (code == MBR_MSG_START) MBR_Stop();
  });
  EXPECT_EQ(MBR_Play(kHelloPho, kToFile, target_.c_str(), record_notice), -1);
  EXPECT_THAT(player_error(), HasSubstr("stopped before its end"));
  EXPECT_TRUE(files().empty());
  EXPECT_THAT(NoticeLog::instance().codes(), ::testing::ElementsAre(MBR_MSG_START, MBR_MSG_STOPPED));
}

// Sentences that once broke the diphone synthesis: each is rendered exactly as long as its
// durations say, its first sound a quarter longer, and the play ends normally.
struct Hard {
  const char* name;
  std::string text;
  double seconds;
};

void PrintTo(const Hard& hard, std::ostream* out) { *out << hard.name; }

class HardSentence : public WavOutput, public ::testing::WithParamInterface<Hard> {};

TEST_P(HardSentence, RendersToItsPlannedLength) {
  ASSERT_EQ(MBR_Play(GetParam().text.c_str(), kToFile, target_.c_str(), record_notice), 0)
      << player_error();
  Wav wav = read_wav(target_);
  // The planned seconds at the default 16000 Hz give the sample count, with one sample allowed for
  // rounding.
  EXPECT_NEAR(static_cast<double>(wav.samples.size()), GetParam().seconds * 16000, 1);
  EXPECT_EQ(wav.data_bytes, 2 * wav.samples.size());
  EXPECT_EQ(NoticeLog::instance().codes().back(), MBR_MSG_END);
}

// 16,000 words in one sentence, without a full stop.
std::string long_sentence() {
  // Each word takes 30 ms, so 16,000 make 480 s. The two pauses add 0.1 s and the longer first t
  // another 2.5 ms, giving the 480.1025 s expected below.
  std::string text = "_ 50\n";
  for (int word = 0; word < 16000; ++word) text += "t 10 50 120\nI 20\n";
  return text + "_ 50\n#\n";
}

// The expected seconds include the longer first sound. TargetsAtOnePlace is 72 * 1.25 = 90 ms, and
// FractionalDurations is 354.968 * 1.25 + 211.515 + 305.797 = 961.022 ms. ZeroLength must end
// normally with no samples at all.
INSTANTIATE_TEST_SUITE_P(
    Crashes, HardSentence,
    ::testing::Values(Hard{"ZeroLength", "h 0\n#\n", 0},
                      Hard{"TargetsAtOnePlace", "S 72 0 95 0 162 0 75\n#\n", 0.09},
                      Hard{"FractionalDurations", "V 354.968\nT 211.515\nA: 305.797\n#\n", 0.961022},
                      Hard{"SixteenThousandWords", long_sentence(), 480.1025}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WavOutput, UnknownNamesAreSilenceWithAWarning) {
  const char* text = "_ 50 0 100\nqq 200 50 110\n_ 50 100 90\n#\n";
  ASSERT_EQ(MBR_Play(text, kToFile, target_.c_str(), nullptr), 0);
  // The play returns 0, yet the last error text holds the warning, so a filled text does not by
  // itself mean failure.
  EXPECT_THAT(player_error(), HasSubstr("line 2: unknown phoneme \"qq\", spoken as silence"));
  Wav wav = read_wav(target_);
  // The unknown name keeps its 200 ms between the two pauses of 50 ms. It is silence, so it is not
  // lengthened as a first sound.
  EXPECT_NEAR(wav.seconds(), 0.3, 0.015);
  EXPECT_EQ(wav.peak(0, 0.3), 0);
}

// A sentence whose pitch marks end just short of its last segment: nothing the voice says
// about it reaches the user's terminal.
TEST_F(WavOutput, SpeechToolWarningsStayOffStandardError) {
  const char* const pho = R"(_	50	0 125
j	39	0 100	30 130
u:	93
m	58	0 100	30 130
eI	126
tS	123	0 100	30 130
A:	150
dZ	91	90 100
@	45
r	47	0 100	30 130
i:	91
z	64
@	45
n	53
@	45
b	73
@	45
l	50
k	88	0 100	30 130
Q	90
p	97
i:	91
I	58
N	58
f	91	0 100	30 130
i:	91	90 100
f	91
O:	135
e	89
n	53
i:	91
d	42
I	58
s	94
t	64
r	47
@	45
b	73	0 100	30 130
j	39
u:	93
S	104
@	45
n	53	90 100
V	86
v	46
D	25
I	58
s	94
p	97	0 100	30 130
{	116
k	114
@	58
dZ	118	99 80
_	1200	99 70
#
)";
  ::testing::internal::CaptureStderr();
  // The result is checked only after the capture has been collected, since an ASSERT that returned
  // earlier would leave standard error captured.
  int result = MBR_Play(pho, kToFile, target_.c_str(), record_notice);
  std::string printed = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(result, 0) << player_error();
  EXPECT_EQ(printed, "");
}

}  // namespace
