// Where tarvox's sound goes while the text is still being read, piece by piece: the sound
// card, each piece queued behind those playing; or standard output, as a WAV stream or as
// bare samples, each piece's sound written as soon as it is made.
#ifndef SAYREL_TOOLS_SOUND_STREAM_H
#define SAYREL_TOOLS_SOUND_STREAM_H

#include <cstdint>
#include <string>

#include "facades/vkMbrola.h"
#include "tools/tarvox_options.h"

namespace sayrel::tools {

// The voice of the options, and the voice controls in percent as the player's ratios: a
// faster rate is a shorter duration.
bool set_voice_controls(vkMbrola& speech, const TarvoxOptions& options);

// An MBR_SampleSink that appends the samples to the std::string at context as 16-bit
// little-endian bytes, as a WAV file holds them.
int append_sample_bytes(void* context, const int16_t* samples, int32_t count, int32_t rate);

class SoundStream {
 public:
  enum class Kind { card, wav, raw };

  explicit SoundStream(Kind kind) : kind_(kind) {}

  // Readies the voice with the voice controls of the options.
  bool start(const TarvoxOptions& options, std::string& error);
  bool add(const std::string& pho, std::string& error);
  // Waits for the sound card, or completes the WAV stream's sizes where standard output
  // is a file.
  bool finish(std::string& error);

 private:
  static int write_samples(void* context, const int16_t* samples, int32_t count, int32_t rate);
  // 0, or the errno of the write that failed.
  int write_out(const void* data, size_t size);
  std::string failure(const std::string& what);

  Kind kind_;
  vkMbrola speech_;
  bool header_written_ = false;
  int write_error_ = 0;
  uint64_t data_bytes_ = 0;
};

}  // namespace sayrel::tools

#endif
