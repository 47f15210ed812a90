// The 44-byte header of a RIFF WAV file of 16-bit mono samples, for the player's WAV files
// and for the WAV that tarvox streams to standard output; both write it.
#ifndef SAYREL_PLATFORM_WAV_HEADER_H
#define SAYREL_PLATFORM_WAV_HEADER_H

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

constexpr uint32_t kWavHeaderBytes = 44;

// data_bytes is the size of the samples that follow; a stream whose size is not yet known
// gives the largest, as players of such streams expect.
inline std::array<unsigned char, kWavHeaderBytes> wav_header(int32_t rate, uint32_t data_bytes) {
  std::array<unsigned char, kWavHeaderBytes> header{};
  unsigned char* at = header.data();
  auto put_u16 = [&](uint32_t value) {
    *at++ = value & 0xFF;
    *at++ = (value >> 8) & 0xFF;
  };
  auto put_u32 = [&](uint32_t value) {
    put_u16(value & 0xFFFF);
    put_u16(value >> 16);
  };
  auto put_tag = [&](const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
  };
  put_tag("RIFF");
  put_u32(data_bytes > 0xFFFFFFFFu - (kWavHeaderBytes - 8) ? 0xFFFFFFFFu
                                                           : kWavHeaderBytes - 8 + data_bytes);
  put_tag("WAVE");
  put_tag("fmt ");
  put_u32(16);
  put_u16(1);  // PCM
  put_u16(1);  // mono
  put_u32(static_cast<uint32_t>(rate));
  put_u32(static_cast<uint32_t>(rate) * 2);
  put_u16(2);
  put_u16(16);
  put_tag("data");
  put_u32(data_bytes);
  return header;
}

}  // namespace platform

#endif
