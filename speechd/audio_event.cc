#include "speechd/audio_event.h"

namespace sayrel::speechd {

namespace {

constexpr char kEscape = 0x7D;
constexpr char kFlip = 0x20;  // the fifth bit, inverted in an escaped byte

void append_escaped(char byte, std::string& out) {
  if (byte == '\n' || byte == kEscape) {
    out += kEscape;
    // A line feed, 0x0A, becomes 0x7D 0x2A, and the escape byte itself 0x7D 0x5D.
    byte ^= kFlip;
  }
  out += byte;
}

}  // namespace

std::string audio_event(const int16_t* samples, size_t count, int32_t rate) {
  std::string event = "705-bits=16\n705-num_channels=1\n705-sample_rate=" +
                      std::to_string(rate) + "\n705-num_samples=" + std::to_string(count) +
                      "\n705-AUDIO";
  event += '\0';
  event.reserve(event.size() + count * 2 + count / 8 + 16);
  for (size_t i = 0; i < count; ++i) {
    uint16_t sample = static_cast<uint16_t>(samples[i]);
    append_escaped(static_cast<char>(sample & 0xFF), event);
    append_escaped(static_cast<char>(sample >> 8), event);
  }
  event += "\n705 AUDIO\n";
  return event;
}

}  // namespace sayrel::speechd
