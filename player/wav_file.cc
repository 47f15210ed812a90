#include "player/wav_file.h"

#include <cerrno>
#include <cstring>

#include "platform/wav_header.h"

namespace sayrel::player {

using platform::kWavHeaderBytes;
using platform::wav_header;

namespace {

// Keeps the sizes in the header within their 32-bit fields.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kWavHeaderBytes;

}  // namespace

std::string WavFile::failure(const std::string& reason) const {
  return "cannot write \"" + path_ + "\": " + reason;
}

bool WavFile::open(int32_t rate, std::string& error) {
  rate_ = rate;
  if (path_.empty()) {
    error = "no name for the WAV file";
    return false;
  }
  std::string reason;
  if (!file_.open(&reason, platform::Unreplaceable::kRefuse)) {
    error = failure(reason);
    return false;
  }
  return write_header(error);
}

bool WavFile::write_header(std::string& error) {
  uint32_t data_bytes = static_cast<uint32_t>(samples_ * 2);
  auto header = wav_header(rate_, data_bytes);
  std::FILE* file = file_.stream();
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    error = failure(std::strerror(errno));
    return false;
  }
  return true;
}

bool WavFile::write(const std::vector<int16_t>& samples, const StopCheck&, std::string& error) {
  if (samples.empty()) return true;
  if ((samples_ + samples.size()) * 2 > kMaxDataBytes) {
    error = "the sound is too long for the WAV file \"" + path_ + "\"";
    return false;
  }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The samples in memory are already the file's bytes.
  const void* bytes = samples.data();
#else
  std::vector<unsigned char> little_endian(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t value = static_cast<uint16_t>(samples[i]);
    little_endian[2 * i] = value & 0xFF;
    little_endian[2 * i + 1] = value >> 8;
  }
  const void* bytes = little_endian.data();
#endif
  if (std::fwrite(bytes, 2, samples.size(), file_.stream()) != samples.size()) {
    error = failure(std::strerror(errno));
    return false;
  }
  samples_ += samples.size();
  return true;
}

bool WavFile::finish(const StopCheck&, bool& cut_short, std::string& error) {
  cut_short = false;
  // If the header cannot be rewritten, the file is not committed.
  if (!write_header(error)) return false;
  std::string reason;
  if (file_.commit(&reason)) return true;
  error = failure(reason);
  return false;
}

}  // namespace sayrel::player
