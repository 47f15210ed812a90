#include "player/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace sayrel::player {

namespace {

// The amplitude of 10000 stays well inside 16 bits, so overshoot from filtering has room.
std::vector<int16_t> tone(double hz, int32_t rate, double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * i / rate)));
  }
  return samples;
}

// The largest magnitude away from the ends, where the filter sees silence beyond.
int middle_peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (size_t i = samples.size() / 4; i < 3 * samples.size() / 4; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return peak;
}

// Looks at the middle half too. A tone crosses zero twice per period, so 440 Hz over 0.25 s gives
// about 220 changes at whatever rate.
size_t sign_changes(const std::vector<int16_t>& samples) {
  size_t changes = 0;
  for (size_t i = samples.size() / 4 + 1; i < 3 * samples.size() / 4; ++i) {
    changes += (samples[i - 1] < 0) != (samples[i] < 0);
  }
  return changes;
}

struct Conversion {
  double hz;
  int32_t from, to;
  bool passes;  // below half of the lower rate
};

class Resample : public ::testing::TestWithParam<Conversion> {};

TEST_P(Resample, KeepsLengthAndPitchAndRemovesWhatTheLowerRateCannotHold) {
  const Conversion& c = GetParam();
  std::vector<int16_t> in = tone(c.hz, c.from, 0.5);
  std::vector<int16_t> out = resample(in.data(), in.size(), c.from, c.to);
  EXPECT_EQ(out.size(), static_cast<size_t>(std::lround(0.5 * c.to)));
  if (c.passes) {
    EXPECT_NEAR(middle_peak(out), 10000, 300);
    EXPECT_NEAR(static_cast<double>(sign_changes(out)), sign_changes(in), 2);
  } else {
    // For example, 5000 Hz lies above 4000, half of 8000, and unfiltered it would come back at
    // 3000 Hz with full height. At most 3 percent may remain.
    EXPECT_LT(middle_peak(out), 300);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Resample,
    ::testing::Values(Conversion{440, 16000, 22050, true}, Conversion{440, 16000, 8000, true},
                      Conversion{3000, 16000, 32000, true}, Conversion{3000, 16000, 8000, true},
                      Conversion{5000, 16000, 8000, false}, Conversion{7000, 16000, 11025, false}),
    [](const auto& info) {
      const Conversion& c = info.param;
      return std::to_string(int(c.hz)) + "HzFrom" + std::to_string(c.from) + "To" +
             std::to_string(c.to);
    });

TEST(ResampleSameRate, IsACopy) {
  std::vector<int16_t> in = tone(440, 16000, 0.01);
  // Equal rates must return the samples bit for bit, with no filtering or rounding.
  EXPECT_EQ(resample(in.data(), in.size(), 16000, 16000), in);
}

}  // namespace

}  // namespace sayrel::player
