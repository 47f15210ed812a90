// A RIFF WAV file of 16-bit mono samples, written through the platform's
// replacing file: beside its final name and put in place only once complete.
// A device or a pipe, which cannot take the header written last, is refused.
#ifndef SAYREL_PLAYER_WAV_FILE_H
#define SAYREL_PLAYER_WAV_FILE_H

#include <cstdio>
#include <string>

#include "platform/replacing_file.h"
#include "player/sound_sink.h"

namespace sayrel::player {

class WavFile : public SoundSink {
 public:
  explicit WavFile(std::string path) : path_(path), file_(std::move(path)) {}
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  bool open(int32_t rate, std::string& error) override;
  bool write(const std::vector<int16_t>& samples, const StopCheck& stopped,
             std::string& error) override;
  bool finish(const StopCheck& stopped, bool& cut_short, std::string& error) override;

 private:
  bool write_header(std::string& error);
  std::string failure(const std::string& reason) const;

  std::string path_;
  platform::ReplacingFile file_;
  int32_t rate_ = 0;
  uint64_t samples_ = 0;
};

}  // namespace sayrel::player

#endif
