#include "player/wav_file.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void put_u16(unsigned char*& at, uint32_t value) {
  *at++ = value & 0xFF;
  *at++ = (value >> 8) & 0xFF;
}

void put_u32(unsigned char*& at, uint32_t value) {
  put_u16(at, value & 0xFFFF);
  put_u16(at, value >> 16);
}

void put_tag(unsigned char*& at, const char* tag) {
  std::memcpy(at, tag, 4);
  at += 4;
}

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
  unsigned char header[kHeaderBytes];
  unsigned char* at = header;
  put_tag(at, "RIFF");
  put_u32(at, kHeaderBytes - 8 + data_bytes);
  put_tag(at, "WAVE");
  put_tag(at, "fmt ");
  put_u32(at, 16);
  put_u16(at, 1);  // PCM
  put_u16(at, 1);  // mono
  put_u32(at, static_cast<uint32_t>(rate_));
  put_u32(at, static_cast<uint32_t>(rate_) * 2);
  put_u16(at, 2);
  put_u16(at, 16);
  put_tag(at, "data");
  put_u32(at, data_bytes);
  std::FILE* file = file_.stream();
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header, 1, kHeaderBytes, file) != kHeaderBytes) {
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
  std::vector<unsigned char> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t value = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = value & 0xFF;
    bytes[2 * i + 1] = value >> 8;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.stream()) != bytes.size()) {
    error = failure(std::strerror(errno));
    return false;
  }
  samples_ += samples.size();
  return true;
}

bool WavFile::finish(const StopCheck&, bool& cut_short, std::string& error) {
  cut_short = false;
  if (!write_header(error)) return false;
  std::string reason;
  if (file_.commit(&reason)) return true;
  error = failure(reason);
  return false;
}
