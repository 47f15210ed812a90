/*
 * Chooses the stream a conversion writes to and, outside the high-level mode, starts it with a
 * 32-byte Sun header if the audio format is in the table. Opening by name and taking a caller's
 * stream both end in use_output_stream, so the header is written the same way.
 */
#include "phonetizer/output.h"

#include <cstring>

#include "phonetizer/message_box.h"

namespace tarvox {

namespace {

struct SunHeader {
  const char* format;
  uint32_t encoding;
  uint32_t sample_rate;
};

// "sun10k" declares 9600 Hz, as the players of that format expect.
constexpr SunHeader kSunHeaders[] = {
    {kAudioSun10k, 3, 9600},
    {kAudioSun16k, 3, 16000},
    {kAudioSun8k, 1, 8000},
};

// Shifting makes the result independent of the host's byte order: 9600 (0x2580) becomes 00 00 25
// 80.
void put_big_endian(uint32_t word, unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(word >> (24 - 8 * i));
}

void write_audio_header(const char* format, FILE* output) {
  for (const SunHeader& header : kSunHeaders) {
    if (std::strcmp(format, header.format) != 0) continue;
    unsigned char bytes[32] = {'.', 's', 'n', 'd'};
    put_big_endian(32, bytes + 4);
    // All ones means an unknown data length, since the header goes out before the samples.
    put_big_endian(0xFFFFFFFFu, bytes + 8);
    put_big_endian(header.encoding, bytes + 12);
    put_big_endian(header.sample_rate, bytes + 16);
    put_big_endian(1, bytes + 20);
    std::fwrite(bytes, 1, sizeof bytes, output);
    return;
  }
}

}  // namespace

void open_output(Config* config) {
  if (std::strcmp(config->output_name, "-") == 0) {
    config->output = stdout;
  } else {
    config->output = std::fopen(config->output_name, "wb");
    if (!config->output) {
      show_message_box(config->message_box_hook, "Cannot open output file", "Tarvox");
      return;
    }
  }
  use_output_stream(config, config->output);
}

void use_output_stream(Config* config, FILE* stream) {
  config->output = stream;
  if (std::strcmp(config->mode, kModeHighLevel) == 0) return;
  write_audio_header(config->audio_format, config->output);
}

void close_output(Config* config) {
  // Clearing the pointer afterwards makes a repeated call harmless.
  if (config->output && config->output != stdout) std::fclose(config->output);
  config->output = nullptr;
}

}  // namespace tarvox
