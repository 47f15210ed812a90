// Where tarvox's sound goes while the text is still being read, sentence by sentence: the
// sound card, each sentence queued behind those playing; or a WAV stream or bare samples,
// each sentence's sound written as soon as it is made, into standard output or a file.
#ifndef SAYREL_TOOLS_SOUND_STREAM_H
#define SAYREL_TOOLS_SOUND_STREAM_H

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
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

  // The sound of a wav or raw stream goes to `out` (a file being replaced), or else to
  // standard output, named `out_name` in messages; the voice is readied with the voice
  // controls of `options` for the first sentence, so that a text that cannot be read is
  // told of before a voice that cannot be had.
  SoundStream(Kind kind, const TarvoxOptions& options, std::FILE* out = nullptr,
              std::string out_name = "standard output");
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // The stream the engine writes its ".pho" text into: each sentence (up to its "#" line)
  // is sounded as soon as it is complete, and written to `copy` too when there is one.
  // After a failure the stream refuses what comes and `on_failure` is called once.
  std::FILE* phonemes(std::FILE* copy, std::function<void()> on_failure);
  // The first failure of the phoneme stream, empty when there was none, and what was
  // thrown there (memory ran out), which cannot go through the engine's writing.
  const std::string& error() const { return error_; }
  std::exception_ptr thrown() const { return thrown_; }
  // Sounds what is left, waits for the sound card, or completes the WAV stream's sizes
  // where it goes into a file.
  bool finish(std::string& error);

 private:
  bool start(std::string& error);
  bool add(const std::string& pho, std::string& error);
  static ssize_t take_phonemes(void* stream, const char* bytes, size_t size);
  static int write_samples(void* context, const int16_t* samples, int32_t count, int32_t rate);
  // 0, or the errno of the write that failed.
  int write_out(const void* data, size_t size);
  std::string failure(const std::string& reason);
  std::string write_failure();

  Kind kind_;
  const TarvoxOptions& options_;
  bool started_ = false;
  std::FILE* out_;
  std::string out_name_;
  bool into_file_;  // which can be sought in, so that the WAV header gets its sizes
  vkMbrola speech_;
  std::FILE* phonemes_ = nullptr;
  std::FILE* copy_ = nullptr;
  std::function<void()> on_failure_;
  std::string pending_;  // ".pho" text of the sentence not yet complete
  std::string error_;
  std::exception_ptr thrown_;
  bool header_written_ = false;
  int write_error_ = 0;
  uint64_t data_bytes_ = 0;
};

}  // namespace sayrel::tools

#endif
