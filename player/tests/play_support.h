// What the player's play tests share: the "hello" transcription, a recorder of the
// notifications, a fresh set of player settings, a directory for WAV files and their reader.
#ifndef SAYREL_PLAYER_TESTS_PLAY_SUPPORT_H
#define SAYREL_PLAYER_TESTS_PLAY_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <stdlib.h>

#include "player/mbrplay.h"

// "hello" as the engine writes it: 1634 ms in all, the word in the first 434 ms.
inline const char* const kHelloPho =
    "_\t50\t0 125\nh\t56\ne\t89\nl\t65\t0 100\t30 130\n@U\t174\t99 80\n_\t1200\t99 70\n#\n";
// The durations add up: 50 + 56 + 89 + 65 + 174 + 1200 = 1634 ms. Without the last pause 434 ms
// remain, which still include the 50 ms pause at the start.
constexpr double kHelloSeconds = 1.634;
constexpr double kHelloWordSeconds = 0.434;

// Also carries MBR_FLAG_LENIENT, which is no notice; a test that wants faults refused has to clear
// it.
constexpr uint32_t kEveryNotice = MBR_FLAG_NOTIFY_START | MBR_FLAG_NOTIFY_SENTENCE |
                                  MBR_FLAG_NOTIFY_END | MBR_FLAG_NOTIFY_STOPPED |
                                  MBR_FLAG_NOTIFY_FAILED | MBR_FLAG_LENIENT;

// Codes received by record_notice, and an optional action run on each.
class NoticeLog {
 public:
  // One log for the whole process, because record_notice receives just a code and has no other way
  // to find its log.
  static NoticeLog& instance() {
    static NoticeLog log;
    return log;
  }
  // Without an argument this also drops the previous action. Actions often capture a test's locals
  // by reference, so those must outlive the play that triggers them.
  void reset(std::function<void(uint32_t)> action = nullptr) {
    std::lock_guard<std::mutex> lock(guard_);
    codes_.clear();
    action_ = std::move(action);
  }
  // Returns a copy made under the lock, since notices can arrive from another thread while a test
  // reads.
  std::vector<uint32_t> codes() {
    std::lock_guard<std::mutex> lock(guard_);
    return codes_;
  }
  // The code is stored before the action runs, so a notice caused by the action lands after the
  // one that caused it.
  void record(uint32_t code) {
    std::function<void(uint32_t)> action;
    {
      std::lock_guard<std::mutex> lock(guard_);
      codes_.push_back(code);
      action = action_;
    }
    // Runs on a copy with the lock released. The mutex is not recursive, so an action that led to
    // another record on this thread would otherwise deadlock.
    if (action) action(code);
  }

 private:
  std::mutex guard_;
  std::vector<uint32_t> codes_;
  std::function<void(uint32_t)> action_;
};

inline int record_notice(uint32_t code) {
  NoticeLog::instance().record(code);
  return 0;
}

inline std::string player_error() {
  char text[400];
  MBR_LastError(text, sizeof text);
  return text;
}

// Every test starts from the player's defaults, with nothing playing.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MBR_Stop();
    ASSERT_EQ(MBR_SetDatabase("en1"), 0);
    ASSERT_EQ(MBR_SetLimits(0.2f, 8.0f, 0.2f, 8.0f, 8000, 32000), 0);
    ASSERT_EQ(MBR_SetPitchRatio(1), 0);
    ASSERT_EQ(MBR_SetDurationRatio(1), 0);
    ASSERT_EQ(MBR_SetVoiceFreq(MBR_GetDefaultFreq()), 0);
    ASSERT_EQ(MBR_SetVolumeRatio(1), 0);
    NoticeLog::instance().reset();
  }
  void TearDown() override { MBR_Stop(); }
};

// Plays to test.wav in a directory of its own, removed with all it holds at the end.
class WavFileTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "sayrel-wav-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so the string has to be writable and holds the real
    // directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    target_ = (directory_ / "test.wav").string();
  }
  void TearDown() override {
    // Stops the player before its output directory is removed.
    PlayerTest::TearDown();
    std::filesystem::remove_all(directory_);
  }
  // Bare file names in whatever order the file system gives them; a test expecting several must
  // not rely on the order.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path directory_;
  std::string target_;
};

// Header fields and samples of one file. They stay empty or zero when the file is too short to
// have a header.
struct Wav {
  std::string riff, wave, fmt, data;
  uint32_t riff_bytes = 0, format = 0, channels = 0, rate = 0, byte_rate = 0, bits = 0;
  uint32_t data_bytes = 0;
  size_t file_bytes = 0;
  std::vector<int16_t> samples;

  // Counts every sample as one moment, which fits one channel: 26144 samples at 16000 Hz give
  // 1.634 s. The zero check covers a file that could not be read.
  double seconds() const { return rate == 0 ? 0 : static_cast<double>(samples.size()) / rate; }
  // The largest magnitude between two times.
  int peak(double from, double to) const {
    int peak = 0;
    // Covers from up to but not including to, and ends early if the samples run out. The magnitude
    // is taken as int, where 32768 for the sample -32768 still fits.
    for (size_t i = static_cast<size_t>(from * rate); i < samples.size() && i < to * rate; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
  }
};

// Expects the plain 44-byte layout, with the format chunk at 12 and the data chunk at 36, and
// reads at fixed offsets without searching for chunks.
inline Wav read_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  Wav wav;
  wav.file_bytes = bytes.size();
  // A missing file reads as zero bytes and ends here too, so file_bytes tells it from a truncated
  // one.
  if (bytes.size() < 44) return wav;
  auto u32 = [&](size_t at) {
    // Little-endian. The top byte is widened to unsigned first, because shifting 128 or more left
    // by 24 would not fit an int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
  };
  auto u16 = [&](size_t at) { return uint32_t(bytes[at] | bytes[at + 1] << 8); };
  auto tag = [&](size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); };
  wav.riff = tag(0);
  wav.riff_bytes = u32(4);
  wav.wave = tag(8);
  wav.fmt = tag(12);
  wav.format = u16(20);
  wav.channels = u16(22);
  wav.rate = u32(24);
  wav.byte_rate = u32(28);
  wav.bits = u16(34);
  wav.data = tag(36);
  wav.data_bytes = u32(40);
  // Goes by the real file size rather than data_bytes, so a test can hold one against the other.
  // An odd last byte is left out, and the bytes FF FF become -1.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    wav.samples.push_back(static_cast<int16_t>(u16(at)));
  }
  return wav;
}

#endif
