#include "speechd/audio_event.h"

#include <gtest/gtest.h>

#include <vector>

namespace sayrel::speechd {

namespace {

TEST(AudioEvent, EscapesLineFeedsAndTheEscapeByte) {
  // 0x0A0A: two line feeds; 0x7D7D: two escape bytes; 0x2A5D: bytes that only look escaped.
  std::vector<int16_t> samples = {0x0A0A, 0x7D7D, 0x2A5D, -1};
  std::string event = audio_event(samples.data(), samples.size(), 22050);
  std::string header =
      "705-bits=16\n705-num_channels=1\n705-sample_rate=22050\n705-num_samples=4\n705-AUDIO";
  header += '\0';
  ASSERT_EQ(event.substr(0, header.size()), header);
  std::string data = event.substr(header.size());
  // Low byte first: 0x0A becomes 7D 2A and 0x7D becomes 7D 5D, each XORed with 0x20 after the
  // escape byte, while 0x2A5D stays 5D 2A.
  std::string expected = "\x7D\x2A\x7D\x2A\x7D\x5D\x7D\x5D\x5D\x2A\xFF\xFF\n705 AUDIO\n";
  EXPECT_EQ(data, expected);
}

TEST(AudioEvent, NoSamplesIsAnEmptyEvent) {
  std::string event = audio_event(nullptr, 0, 16000);
  EXPECT_NE(event.find("705-num_samples=0\n"), std::string::npos);
  // The length 12 is given because the string starts with a zero byte.
  EXPECT_EQ(event.substr(event.size() - 12), std::string("\0\n705 AUDIO\n", 12));
}

}  // namespace

}  // namespace sayrel::speechd
