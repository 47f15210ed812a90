#include "tools/sound_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/out_of_memory.h"
#include "platform/wav_header.h"
#include "platform/whole_files.h"

namespace sayrel::tools {

using platform::kWavHeaderBytes;
using platform::wav_header;

bool set_voice_controls(vkMbrola& speech, const TarvoxOptions& options) {
  return (options.voice.empty() || speech.SetDatabase(options.voice)) &&
         speech.SetDurationRatio(100.0f / options.rate) &&
         speech.SetPitchRatio(options.pitch / 100.0f) &&
         speech.SetVolumeRatio(options.volume / 100.0f);
}

bool SoundStream::start(const TarvoxOptions& options, std::string& error) {
  bool ready = speech_.Init("") && set_voice_controls(speech_, options) &&
               (kind_ != Kind::raw || speech_.SetVoiceFreq(kRawSampleRate));
  if (!ready) error = failure("speak");
  return ready;
}

bool SoundStream::add(const std::string& pho, std::string& error) {
  if (kind_ == Kind::card) {
    // Queued, so that the next piece is read and converted while this one plays.
    if (speech_.PlayAlt(pho, false)) return true;
    error = failure("speak");
    return false;
  }
  if (kind_ == Kind::wav && !header_written_) {
    auto header = wav_header(speech_.GetVoiceFreq(), 0xFFFFFFFFu);
    header_written_ = true;
    write_error_ = write_out(header.data(), header.size());
  }
  if (write_error_ == 0 && speech_.PlayToSink(pho, write_samples, this, true)) return true;
  // The cause was kept where the write failed: the player's calls since may have changed errno.
  error = write_error_ != 0 ? "tarvox: cannot write standard output: " + std::string(strerror(write_error_))
                            : failure("speak");
  return false;
}

bool SoundStream::finish(std::string& error) {
  if (kind_ == Kind::card) {
    if (speech_.WaitForEnd()) return true;
    error = failure("speak");
    return false;
  }
  // A WAV stream into a file gets its true sizes; a pipe keeps the open-ended ones.
  struct stat target;
  if (kind_ == Kind::wav && fstat(STDOUT_FILENO, &target) == 0 && S_ISREG(target.st_mode) &&
      data_bytes_ <= 0xFFFFFFFFu - kWavHeaderBytes) {
    off_t end = lseek(STDOUT_FILENO, 0, SEEK_CUR);
    auto header = wav_header(speech_.GetVoiceFreq(), static_cast<uint32_t>(data_bytes_));
    if (end >= static_cast<off_t>(kWavHeaderBytes + data_bytes_) &&
        pwrite(STDOUT_FILENO, header.data(), header.size(), end - kWavHeaderBytes - data_bytes_) !=
            static_cast<ssize_t>(header.size())) {
      error = "tarvox: cannot write standard output: " + std::string(strerror(errno));
      return false;
    }
  }
  return true;
}

int append_sample_bytes(void* context, const int16_t* samples, int32_t count, int32_t) {
  auto* bytes = static_cast<std::string*>(context);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The samples in memory are already the file's bytes.
  bytes->append(reinterpret_cast<const char*>(samples), static_cast<size_t>(count) * 2);
#else
  size_t at = bytes->size();
  bytes->resize(at + static_cast<size_t>(count) * 2);
  char* out = bytes->data() + at;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t value = static_cast<uint16_t>(samples[i]);
    out[2 * i] = static_cast<char>(value & 0xFF);
    out[2 * i + 1] = static_cast<char>(value >> 8);
  }
#endif
  return 0;
}

int SoundStream::write_samples(void* context, const int16_t* samples, int32_t count,
                               int32_t rate) {
  auto* stream = static_cast<SoundStream*>(context);
  std::string bytes;
  append_sample_bytes(&bytes, samples, count, rate);
  stream->write_error_ = stream->write_out(bytes.data(), bytes.size());
  if (stream->write_error_ != 0) return 1;
  stream->data_bytes_ += bytes.size();
  return 0;
}

int SoundStream::write_out(const void* data, size_t size) {
  return platform::write_all(STDOUT_FILENO, data, size) ? 0 : errno;
}

std::string SoundStream::failure(const std::string& what) {
  std::string reason = speech_.LastError();
  platform::throw_if_out_of_memory(reason);
  return "tarvox: cannot " + what + (reason.empty() ? "" : ": " + reason);
}

}  // namespace sayrel::tools
