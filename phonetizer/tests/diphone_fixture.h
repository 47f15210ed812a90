// A small diphone database written by the tests into a temporary directory and
// removed again: an index and a sample file of a few frames.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tarvox {

// The sample file: header words big-endian, then `data_frames` frames. Frame k
// holds 10·k in word 0, k in word 1, the period in word 2 (frame 1's is the
// database's period), 0x1234 in word 3 and −2 in the rest.
struct SampleLayout {
  std::string magic = "GG";
  int16_t record_length = 10;
  uint16_t sample_rate = 10000;
  int16_t word7 = 0;
  int16_t period = 100;
  int data_frames = 7;
  int trailing_bytes = 0;  // an incomplete last frame
};

// The default layout with one change made by `edit`.
inline SampleLayout layout_where(void (*edit)(SampleLayout&)) {
  SampleLayout layout;
  edit(layout);
  return layout;
}

inline void put_word(uint16_t word, std::string* bytes) {
  bytes->push_back(static_cast<char>(word >> 8));
  bytes->push_back(static_cast<char>(word & 0xFF));
}

inline std::string sample_file(const SampleLayout& layout) {
  std::string bytes = layout.magic;
  bytes.resize(8, '\0');
  for (uint16_t word : {static_cast<uint16_t>(layout.record_length), uint16_t{7},
                        layout.sample_rate, static_cast<uint16_t>(layout.word7)})
    put_word(word, &bytes);
  for (int i = 8; i < layout.record_length; ++i) put_word(0, &bytes);
  for (int k = 1; k <= layout.data_frames; ++k) {
    put_word(static_cast<uint16_t>(10 * k), &bytes);
    put_word(static_cast<uint16_t>(k), &bytes);
    put_word(static_cast<uint16_t>(layout.period), &bytes);
    put_word(0x1234, &bytes);
    for (int i = 4; i < layout.record_length; ++i) put_word(static_cast<uint16_t>(-2), &bytes);
  }
  bytes.append(layout.trailing_bytes, '\x01');
  return bytes;
}

// The diphones a-b (frames 1 to 3, b from frame 2) and b-c (4 to 6, c from 5).
constexpr char kTestIndex[] = "a-b 1 2 3\nb-c 4 5 6\n";

class TempDiphoneDb {
 public:
  explicit TempDiphoneDb(const std::string& index = kTestIndex, const SampleLayout& layout = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "diphones-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    dir_ = pattern;
    base_ = (dir_ / "db").string();
    write(".idx", index);
    write(".dat", sample_file(layout));
  }
  ~TempDiphoneDb() { std::filesystem::remove_all(dir_); }
  TempDiphoneDb(const TempDiphoneDb&) = delete;
  TempDiphoneDb& operator=(const TempDiphoneDb&) = delete;

  const char* base() const { return base_.c_str(); }
  std::string path(const char* suffix) const { return base_ + suffix; }
  void write(const char* suffix, const std::string& content) const {
    std::ofstream(path(suffix), std::ios::binary) << content;
  }
  void remove(const char* suffix) const { std::filesystem::remove(path(suffix)); }

 private:
  std::filesystem::path dir_;
  std::string base_;
};

}  // namespace tarvox
