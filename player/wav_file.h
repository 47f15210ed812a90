// A RIFF WAV file of 16-bit mono samples, written under a temporary name beside its final
// name and renamed only once complete. A symbolic link is followed and stays; a device or a
// pipe, which the renamed file would replace, is refused.
#ifndef SAYREL_PLAYER_WAV_FILE_H
#define SAYREL_PLAYER_WAV_FILE_H

#include <cstdio>
#include <string>

#include "player/sound_sink.h"

class WavFile : public SoundSink {
 public:
  explicit WavFile(std::string path) : path_(std::move(path)) {}
  ~WavFile() override;
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  bool open(int32_t rate, std::string& error) override;
  bool write(const std::vector<int16_t>& samples, const StopCheck& stopped,
             std::string& error) override;
  bool finish(const StopCheck& stopped, bool& cut_short, std::string& error) override;

 private:
  bool write_header(std::string& error);
  std::string failure(const std::string& what) const;
  void remove_temporary() const;

  std::string path_;
  std::string place_;  // path_ with its symbolic links followed
  std::string temporary_;
  std::FILE* file_ = nullptr;
  int32_t rate_ = 0;
  uint64_t samples_ = 0;
};

#endif
