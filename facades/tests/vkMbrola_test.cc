#include "facades/vkMbrola.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "player/mbrplay.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A line gives a phoneme, its duration in milliseconds and optional pairs of position in percent
// and pitch in hertz. "i: 120 50 130" lasts 120 ms and reaches 130 Hz at 50 percent, 60 ms in.
const char* const kWord = "_ 40 0 120\nm 60\ni: 120 50 130\n_ 80 99 80\n#\n";

// Records which notification methods the player reached, and can hold the player in them.
class Listener : public vkMbrola {
 public:
  // Playing is stopped while the overrides, the mutex and the condition variable still exist. By
  // the time the base destructor runs they are gone.
  ~Listener() override { Stop(); }
  void OnNotify8191() override { got(8191); }
  void OnNotify8192() override { got(8192); }
  void OnNotify8193() override { got(8193); }
  void OnNotify8194() override { got(8194); }
  void OnNotify8195() override { got(8195); }

  // Returns a copy made under the lock, since the player's thread may be appending a code at the
  // same moment.
  std::vector<uint32_t> codes() {
    std::lock_guard<std::mutex> lock(guard_);
    return codes_;
  }
  // Called before Play, so the first notification already finds the flag set.
  void hold() { holding_ = true; }
  void release() {
    {
      // The flag changes under the lock so that a waiter cannot test it, miss the change and then
      // sleep through the wake-up.
      std::lock_guard<std::mutex> lock(guard_);
      holding_ = false;
    }
    changed_.notify_all();
  }

 private:
  void got(uint32_t code) {
    std::unique_lock<std::mutex> lock(guard_);
    codes_.push_back(code);
    // Waiting gives up guard_, so codes() and release() still work meanwhile. player_callback
    // keeps its own instance lock all this time, so another thread cannot make or destroy an
    // instance until this returns. The 30 seconds bound a hold that is never released.
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !holding_; });
  }

  std::mutex guard_;
  std::condition_variable changed_;
  std::vector<uint32_t> codes_;
  bool holding_ = false;
};

struct Limits {
  float pitch_min, pitch_max, time_min, time_max;
  int32_t voice_min, voice_max;
};

void expect_limits(const vkMbrola& speech, const Limits& limits) {
  EXPECT_FLOAT_EQ(speech.pitch_min, limits.pitch_min);
  EXPECT_FLOAT_EQ(speech.pitch_max, limits.pitch_max);
  EXPECT_FLOAT_EQ(speech.time_min, limits.time_min);
  EXPECT_FLOAT_EQ(speech.time_max, limits.time_max);
  EXPECT_EQ(speech.voice_min, limits.voice_min);
  EXPECT_EQ(speech.voice_max, limits.voice_max);
}

// A constructed instance has these limits before any file is read. They equal the fallbacks that
// Init uses for missing entries.
TEST(VkMbrola, StartsWithTheDefaults) {
  vkMbrola speech;
  EXPECT_EQ(speech.status, 0);
  EXPECT_EQ(speech.database, "");
  EXPECT_EQ(speech.path, "");
  expect_limits(speech, {0.2f, 8.0f, 0.2f, 8.0f, 8000, 32000});
}

// Instances form a stack: as each scope ends, the one constructed before it becomes the receiver
// again.
TEST(VkMbrola, NotificationsReachTheNewestLiveInstance) {
  Listener first;
  {
    Listener middle;
    {
      Listener newest;
      player_callback(8191);
      EXPECT_THAT(newest.codes(), ElementsAre(8191u));
    }
    player_callback(8194);
    EXPECT_THAT(middle.codes(), ElementsAre(8194u));
  }
  // Seven codes are sent and five recorded, because 8196 and 0 belong to no notification method.
  // The earlier 8191 and 8194 went to the inner instances and do not appear here.
  for (uint32_t code : {8191u, 8192u, 8193u, 8194u, 8195u, 8196u, 0u}) player_callback(code);
  EXPECT_THAT(first.codes(), ElementsAre(8191u, 8192u, 8193u, 8194u, 8195u));
}

TEST(VkMbrola, InstanceDestroyedOutOfOrderLeavesTheOthersLinked) {
  Listener newest_alive;
  std::optional<Listener> older;
  older.emplace();
  Listener newest;
  // The optional lets the middle entry of the list go first. The list was newest, older,
  // newest_alive, so the destructor has to join the two ends.
  older.reset();
  player_callback(8193);
  EXPECT_THAT(newest.codes(), ElementsAre(8193u));
  EXPECT_TRUE(newest_alive.codes().empty());
}

// Nothing is kept for an instance made later.
TEST(VkMbrola, NotificationWithoutInstanceIsDropped) {
  player_callback(8191);
  Listener later;
  player_callback(8192);
  EXPECT_THAT(later.codes(), ElementsAre(8192u));
}

class VkMbrolaInit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sayrel-ini-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Taken from pattern after the call, because mkdtemp puts the real name into that string.
    directory_ = pattern;
    previous_ = fs::current_path();
  }
  void TearDown() override {
    // The process leaves the directory before it is removed.
    fs::current_path(previous_);
    fs::remove_all(directory_);
    // Init hands a file's limits to the player, where they outlive the instance. Without this
    // reset a narrow range would make later ratio tests fail.
    MBR_SetLimits(0.2f, 8.0f, 0.2f, 8.0f, 8000, 32000);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string file = (directory_ / name).string();
    std::ofstream(file) << text;
    return file;
  }

  fs::path directory_;
  fs::path previous_;
};

// One configuration text and what Init must leave behind. The database and pitch_min are checked
// for failing cases too: "fr9" stays in the field although it is refused, and the pitch entry is
// read before the database is looked up.
struct IniCase {
  const char* name;
  const char* text;
  int result;
  int16_t status;
  const char* database;
  float pitch_min;
  const char* error;  // what InitError says after the file's name; null for nothing
};

void PrintTo(const IniCase& c, std::ostream* out) { *out << c.name; }

class VkMbrolaIni : public VkMbrolaInit, public ::testing::WithParamInterface<IniCase> {};

TEST_P(VkMbrolaIni, ReadsTheGivenFile) {
  std::string file = write("given.ini", GetParam().text);
  vkMbrola speech;
  EXPECT_EQ(speech.Init(file), GetParam().result);
  EXPECT_EQ(speech.status, GetParam().status);
  EXPECT_EQ(speech.database, GetParam().database);
  EXPECT_FLOAT_EQ(speech.pitch_min, GetParam().pitch_min);
  // The message begins with the full path of the file, which differs on each run, so the table
  // holds just the rest.
  EXPECT_EQ(speech.InitError(), GetParam().error ? file + GetParam().error : "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, VkMbrolaIni,
    ::testing::Values(
        IniCase{"Registered", "[DATABASE]\nDefault=en1\n", 1, 0, "en1", 0.2f, nullptr},
        IniCase{"CaseOfNames", "[database]\nDEFAULT=en1\n[Pitch]\nmin=0.5\n", 1, 0, "en1", 0.5f,
                nullptr},
        IniCase{"Unregistered", "; voices\n[DATABASE]\nDefault=fr9\n", 0, 2, "fr9", 0.2f,
                ", line 3: Default in [DATABASE]: unknown database \"fr9\""},
        IniCase{"NoDefault", "[PITCH]\nMin=0.3\n", 0, 0, "", 0.3f,
                ": [DATABASE] has no Default entry, so no voice database is named"},
        IniCase{"EmptyDefault", "[DATABASE]\nDefault=\n", 0, 0, "", 0.2f,
                ", line 2: Default in [DATABASE]: no voice database is named"},
        IniCase{"WordForNumber", "[PITCH]\nMin=abc\n[DATABASE]\nDefault=en1\n", 1, 0, "en1",
                0.0f, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VkMbrolaInit, ReadsEveryEntry) {
  std::string file = write("all.ini",
                           "[GENERAL]\nPath=/opt/voices\n[PITCH]\nMin=0.5\nMax=2\n"
                           "[TIME]\nMin=0.25\nMax=4.5\n[VOICE]\nMin=11025\nMax=22050\n"
                           "[DATABASE]\nDefault=en1\n");
  vkMbrola speech;
  ASSERT_EQ(speech.Init(file), 1);
  EXPECT_EQ(speech.path, "/opt/voices");
  expect_limits(speech, {0.5f, 2.0f, 0.25f, 4.5f, 11025, 22050});
  // The player keeps to the limits of the file.
  EXPECT_EQ(speech.SetPitchRatio(3), 0);
  // 1.5 lies inside the file's range of 0.5 to 2, while the refused 3 would have passed under the
  // built-in maximum of 8.
  EXPECT_EQ(speech.SetPitchRatio(1.5f), 1);
  EXPECT_EQ(speech.SetDurationRatio(0.2f), 0);
  EXPECT_EQ(speech.SetVoiceFreq(32000), 0);
  // 32000 is above the file's maximum of 22050, so the refused call leaves the frequency at 16000.
  EXPECT_EQ(speech.GetVoiceFreq(), 16000);
}

TEST_F(VkMbrolaInit, EmptyPathUsesTheWorkingDirectory) {
  write("mbroli.ini", "[GENERAL]\nPath=here\n[DATABASE]\nDefault=en1\n");
  fs::current_path(directory_);
  vkMbrola speech;
  EXPECT_EQ(speech.Init(""), 1);
  EXPECT_EQ(speech.path, "here");
}

TEST_F(VkMbrolaInit, UnreadableGivenPathFallsBackToTheWorkingDirectory) {
  write("mbroli.ini", "[GENERAL]\nPath=here\n[DATABASE]\nDefault=en1\n");
  // The given path exists but is a directory, so the search must pass over it and go on to the
  // working directory.
  fs::create_directory(directory_ / "folder.ini");
  fs::current_path(directory_);
  vkMbrola speech;
  EXPECT_EQ(speech.Init((directory_ / "folder.ini").string()), 1);
  EXPECT_EQ(speech.path, "here");
}

TEST_F(VkMbrolaInit, WithoutAFileTheRegistryGivesTheDatabase) {
  // A system-wide file would be found before the registry is asked, and the expected values would
  // no longer hold.
  if (fs::exists("/etc/mbroli.ini")) GTEST_SKIP() << "/etc/mbroli.ini exists on this machine";
  fs::current_path(directory_);
  vkMbrola speech;
  EXPECT_EQ(speech.Init(""), 1);
  EXPECT_EQ(speech.database, "en1");
  EXPECT_EQ(speech.path, "");
}

TEST(VkMbrolaDatabases, ReportTheRegistry) {
  vkMbrola speech;
  std::string id;
  EXPECT_EQ(speech.GetDatabaseCount(), 4);
  EXPECT_EQ(speech.GetDatabaseId(0, id), 1);
  EXPECT_EQ(id, "en1");
  EXPECT_EQ(speech.GetDatabaseId(4, id), 0);
  EXPECT_EQ(speech.GetDatabaseId(-1, id), 0);
  EXPECT_EQ(speech.SetDatabase("fr1"), 0);
  EXPECT_THAT(speech.LastError(), HasSubstr("unknown database \"fr1\""));
  EXPECT_EQ(speech.SetDatabase("en1"), 1);
  id.clear();
  EXPECT_EQ(speech.GetDatabase(id), 1);
  EXPECT_EQ(id, "en1");
  EXPECT_THAT(speech.GetDatabaseAllInfo(), HasSubstr("en1"));
  EXPECT_FALSE(speech.GetVersion().empty());
  EXPECT_EQ(speech.GetDefaultFreq(), 16000);
}

// Each voice by its name, its id or a path ending in either; the database keeps its id.
TEST(VkMbrolaDatabases, AreChosenByVoiceName) {
  struct Case {
    const char* wanted;
    const char* id;
    const char* gender;
  } cases[] = {{"kal16", "en1", "male"},
               {"/usr/share/mbrola/en1/en1", "en1", "male"},
               {"slt", "slt", "female"},
               {"rms", "rms", "male"},
               {"voices/awb", "awb", "male"}};
  vkMbrola speech;
  std::vector<VoiceInfo> voices = speech.ListVoices();
  ASSERT_EQ(voices.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    ASSERT_EQ(speech.SetDatabase(c.wanted), 1) << speech.LastError();
    std::string id;
    ASSERT_EQ(speech.GetDatabase(id), 1);
    EXPECT_EQ(id, c.id);
    auto voice = std::find_if(voices.begin(), voices.end(),
                              [&](const VoiceInfo& v) { return v.id == c.id; });
    ASSERT_NE(voice, voices.end());
    EXPECT_EQ(voice->gender, c.gender);
    EXPECT_THAT(voice->kind, ::testing::AnyOf("diphone", "statistical"));
  }
  for (const char* unknown : {"", "/", "kal", "slt/"}) {
    EXPECT_EQ(speech.SetDatabase(unknown), 0) << unknown;
  }
  EXPECT_EQ(speech.SetDatabase("en1"), 1);
}

TEST(VkMbrolaRatios, AreKeptWithinTheLimits) {
  vkMbrola speech;
  EXPECT_EQ(speech.SetPitchRatio(1.25f), 1);
  EXPECT_FLOAT_EQ(speech.GetPitchRatio(), 1.25f);
  // 9 exceeds the maximum of 8, and a refused value leaves the earlier ratio in force.
  EXPECT_EQ(speech.SetPitchRatio(9), 0);
  EXPECT_FLOAT_EQ(speech.GetPitchRatio(), 1.25f);
  EXPECT_EQ(speech.SetDurationRatio(0.5f), 1);
  EXPECT_FLOAT_EQ(speech.GetDurationRatio(), 0.5f);
  EXPECT_EQ(speech.SetDurationRatio(0.1f), 0);
  EXPECT_EQ(speech.SetVoiceFreq(22050), 1);
  EXPECT_EQ(speech.GetVoiceFreq(), 22050);
  EXPECT_EQ(speech.SetVoiceFreq(7999), 0);
  EXPECT_THAT(speech.LastError(), HasSubstr("voice frequency 7999 is outside 8000 to 32000"));
  // The ratios and the frequency live in the player, so neutral values are put back for the
  // playing tests.
  EXPECT_EQ(speech.SetPitchRatio(1), 1);
  EXPECT_EQ(speech.SetDurationRatio(1), 1);
  EXPECT_EQ(speech.SetVoiceFreq(16000), 1);
}

// The flags of each method show in how the player behaves.
TEST(VkMbrolaPlay, WithoutTheOptionReturnsWhileItPlays) {
  Listener speech;
  // With the player held in its first notification, playing cannot end before IsPlaying is asked,
  // so the answer does not depend on timing.
  speech.hold();
  ASSERT_EQ(speech.Play(kWord, false), 1) << speech.LastError();
  EXPECT_EQ(speech.IsPlaying(), 1);
  // Released before WaitForEnd, which would otherwise wait out the 30-second limit.
  speech.release();
  EXPECT_EQ(speech.WaitForEnd(), 1);
  EXPECT_EQ(speech.IsPlaying(), 0);
  EXPECT_THAT(speech.codes(), ElementsAre(8191u, 8192u, 8193u));
}

TEST(VkMbrolaPlay, WithTheOptionReturnsWhenPlayed) {
  Listener speech;
  ASSERT_EQ(speech.Play(kWord, true), 1) << speech.LastError();
  // The codes can be checked without WaitForEnd, because with the option set Play has already
  // delivered them.
  EXPECT_THAT(speech.codes(), ElementsAre(8191u, 8192u, 8193u));
  ASSERT_EQ(speech.PlayAlt(kWord, true), 1) << speech.LastError();
  // Three codes from each of the two calls make six.
  EXPECT_EQ(speech.codes().size(), 6u);
}

TEST(VkMbrolaPlay, ToFileWritesTheWavBeforeReturning) {
  Listener speech;
  // The process id keeps test runs going on at the same time from writing the same file.
  std::string file = ::testing::TempDir() + "sayrel-facade-" + std::to_string(getpid()) + ".wav";
  ASSERT_EQ(speech.PlayToFile(kWord, file, true), 1) << speech.LastError();
  EXPECT_THAT(speech.codes(), ElementsAre(8191u, 8192u, 8193u));
  std::ifstream wav(file, std::ios::binary);
  // Twelve bytes cover "RIFF", a four-byte size and "WAVE". The size at offset 4 is not compared.
  char head[12] = {};
  wav.read(head, sizeof head);
  EXPECT_EQ(std::string(head, 4), "RIFF");
  EXPECT_EQ(std::string(head + 8, 4), "WAVE");
  std::remove(file.c_str());
}

TEST(VkMbrolaPlay, RefusedTextGivesZeroAndTheReason) {
  vkMbrola speech;
  EXPECT_EQ(speech.Play("e fifty\n", true), 0);
  EXPECT_THAT(speech.LastError(), HasSubstr("line 1: cannot read the duration \"fifty\""));
  EXPECT_EQ(speech.PlayToFile(kWord, "/nonexistent/dir/test.wav", true), 0);
  EXPECT_THAT(speech.LastError(), HasSubstr("/nonexistent/dir/test.wav"));
}

TEST(VkMbrolaPlay, UnknownPhonemeIsSilenceWithAWarning) {
  vkMbrola speech;
  EXPECT_EQ(speech.Play("_ 40\nxyz 50\n_ 40\n#\n", true), 1);
  // The call succeeded and LastError still holds text, so a message there does not by itself mean
  // failure.
  EXPECT_THAT(speech.LastError(), HasSubstr("unknown phoneme \"xyz\", spoken as silence"));
}

// The loaded player keeps what Flite says about a missing diphone off the program's
// standard error and reports it as a warning.
TEST(VkMbrolaPlay, VoiceRemarksBecomeWarnings) {
  vkMbrola speech;
  ::testing::internal::CaptureStderr();
  // The option makes Play return after the sound has ended, so the whole of the playing falls
  // inside the capture.
  int played = speech.Play("_ 50 0 100\nh 60\n_ 50 99 90\n#\n", true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(played, 1);
  EXPECT_THAT(speech.LastError(), HasSubstr("Flite: udb failed to find entry for: hh-pau"));
}

}  // namespace
