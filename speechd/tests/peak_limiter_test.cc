#include "speechd/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sayrel::speechd {

namespace {

constexpr int32_t kRate = 16000;

std::vector<int16_t> tone(double amplitude, double hertz, size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / kRate)));
  return samples;
}

std::vector<int16_t> limited(const std::vector<int16_t>& in, double gain, size_t piece) {
  PeakLimiter limiter(gain, kRate);
  std::vector<int16_t> out;
  for (size_t at = 0; at < in.size(); at += piece)
    limiter.push(in.data() + at, std::min(piece, in.size() - at), out);
  limiter.flush(out);
  return out;
}

int peak(const std::vector<int16_t>& samples) {
  int most = 0;
  for (int16_t sample : samples) most = std::max(most, std::abs(static_cast<int>(sample)));
  return most;
}

TEST(PeakLimiter, SoundThatStaysBelowTheCeilingOnlyTakesTheGain) {
  const std::vector<int16_t> in = tone(8000, 180, 4000);
  for (double gain : {0.0, 0.5, 1.0, 3.5}) {
    std::vector<int16_t> out = limited(in, gain, 4096);
    ASSERT_EQ(out.size(), in.size()) << gain;
    for (size_t i = 0; i < in.size(); ++i)
      ASSERT_EQ(out[i], static_cast<int16_t>(std::round(in[i] * gain))) << gain << " at " << i;
  }
}

TEST(PeakLimiter, LoudSoundStaysUnderTheCeilingAndReachesIt) {
  for (double gain : {1.2, 2.0, 8.0}) {
    std::vector<int16_t> out = limited(tone(32767, 120, 8000), gain, 512);
    ASSERT_EQ(out.size(), 8000u) << gain;
    EXPECT_LE(peak(out), kCeiling) << gain;
    EXPECT_GE(peak(out), 0.97 * kCeiling) << gain;
  }
}

TEST(PeakLimiter, ThePiecesTheSoundComesInChangeNoSample) {
  std::vector<int16_t> in = tone(20000, 150, 6000);
  const std::vector<int16_t> loud = tone(30000, 90, 3000);
  in.insert(in.end(), loud.begin(), loud.end());
  const std::vector<int16_t> whole = limited(in, 2.5, in.size());
  for (size_t piece : {1, 7, 80, 4096}) EXPECT_EQ(limited(in, 2.5, piece), whole) << piece;
}

// A click in a quiet tone lowers the gain only around it: gradually in the look-ahead
// before it, back to the full gain within a few release times after it.
TEST(PeakLimiter, APeakLowersTheGainOnlyAroundIt) {
  std::vector<int16_t> in = tone(4000, 200, 16000);
  const size_t click = 8000;
  in[click] = 30000;
  const double gain = 2;
  std::vector<int16_t> out = limited(in, gain, 4096);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_LE(std::abs(out[click]), kCeiling);
  const auto look_ahead = static_cast<size_t>(kRate * kLookAheadSeconds);
  const auto settled = click + static_cast<size_t>(5 * kRate * kReleaseSeconds);
  for (size_t i = 0; i < in.size(); ++i) {
    double expected = in[i] * gain;
    if (i + look_ahead < click || i > settled) {
      ASSERT_NEAR(out[i], expected, std::abs(expected) * 0.01 + 1) << i;
    }
  }
  // No step: the gain falls over the look-ahead, each sample a small part of the way.
  for (size_t i = click - look_ahead; i < click; ++i) {
    double before = in[i - 1] == 0 ? gain : out[i - 1] / double(in[i - 1]);
    double now = in[i] == 0 ? gain : out[i] / double(in[i]);
    if (std::abs(in[i]) > 200 && std::abs(in[i - 1]) > 200) {
      EXPECT_LT(before - now, 0.1) << i;
    }
  }
}

}  // namespace

}  // namespace sayrel::speechd
