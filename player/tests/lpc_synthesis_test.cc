#include "player/lpc_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using sayrel::player::mu_law_value;
using sayrel::player::ResidualLpc;

// The sound of the frames in a vector of its own.
std::vector<int16_t> synthesise(const ResidualLpc& lpc) {
  std::vector<int16_t> samples{1, 2, 3};  // what was there before is replaced
  sayrel::player::synthesise_lpc(lpc, samples);
  return samples;
}

constexpr uint8_t kSilence = 0xFF;  // mu-law zero
constexpr uint8_t kLoudest = 0x80;  // mu-law 32124
constexpr double kStepsPerUnit = 16384;

TEST(MuLaw, DecodesTheStandardValues) {
  struct Case {
    uint8_t byte;
    int16_t value;
  };
  for (Case c : {Case{0xFF, 0}, Case{0x7F, 0}, Case{0x80, 32124}, Case{0x00, -32124},
                 Case{0xFE, 8}, Case{0x7E, -8}, Case{0xEF, 132}, Case{0xCF, 924}})
    EXPECT_EQ(mu_law_value(c.byte), c.value) << int(c.byte);
}

// Frames that share one set of coefficients, stored in steps of 1/16384 from -2, in which
// 0, 0.5 and 1 are exact.
struct Frames {
  std::vector<std::vector<uint16_t>> steps;
  std::vector<const uint16_t*> rows;
  std::vector<int> sizes;
  std::vector<uint8_t> excitation;

  Frames(const std::vector<double>& coefficients, const std::vector<int>& frame_sizes,
         std::vector<uint8_t> bytes)
      : sizes(frame_sizes), excitation(std::move(bytes)) {
    std::vector<uint16_t> row;
    for (double a : coefficients) row.push_back(static_cast<uint16_t>(std::lround((a + 2) * kStepsPerUnit)));
    steps.assign(sizes.size(), row);
    for (const auto& frame : steps) rows.push_back(frame.data());
  }

  ResidualLpc lpc() const {
    return {static_cast<int>(steps[0].size()), -2.0f, 65535.0f / kStepsPerUnit, rows.data(), sizes.data(),
            static_cast<int>(sizes.size()), excitation.data()};
  }

  // The plain recursion in double precision, each coefficient as the steps give it.
  std::vector<double> reference() const {
    std::vector<double> out;
    for (size_t f = 0, at = 0; f < sizes.size(); ++f) {
      for (int j = 0; j < sizes[f]; ++j, ++at) {
        double value = mu_law_value(excitation[at]);
        for (size_t k = 0; k < steps[f].size(); ++k)
          if (out.size() > k) value += (-2 + steps[f][k] / kStepsPerUnit) * out[out.size() - 1 - k];
        out.push_back(value);
      }
    }
    return out;
  }
};

TEST(LpcSynthesis, WithoutPredictionTheExcitationIsTheSound) {
  Frames frames({0.0, 0.0, 0.0}, {2, 3}, {kLoudest, kSilence, 0x00, 0xFE, 0x7E});
  EXPECT_EQ(synthesise(frames.lpc()), (std::vector<int16_t>{32124, 0, -32124, 8, -8}));
}

TEST(LpcSynthesis, ThePastCarriesAcrossFrames) {
  // One pole of 0.5: an impulse halves at every sample, through the frame boundary.
  Frames frames({0.5}, {3, 3}, {kLoudest, kSilence, kSilence, kSilence, kSilence, kSilence});
  EXPECT_EQ(synthesise(frames.lpc()), (std::vector<int16_t>{32124, 16062, 8031, 4016, 2008, 1004}));
}

TEST(LpcSynthesis, LoudSoundIsHeldWithinSixteenBits) {
  Frames rising({1.0}, {4}, {kLoudest, kLoudest, kLoudest, kLoudest});
  EXPECT_EQ(synthesise(rising.lpc()), (std::vector<int16_t>{32124, 32767, 32767, 32767}));
  Frames falling({1.0}, {3}, {0x00, 0x00, 0x00});
  EXPECT_EQ(synthesise(falling.lpc()), (std::vector<int16_t>{-32124, -32768, -32768}));
}

TEST(LpcSynthesis, AStopEndsTheSoundAtTheNextFrame) {
  Frames frames({0.5}, {2, 3, 4}, std::vector<uint8_t>(9, kLoudest));
  int asked = 0;
  std::vector<int16_t> samples;
  sayrel::player::synthesise_lpc(frames.lpc(), samples, [&] { return ++asked > 1; });
  EXPECT_EQ(samples.size(), 2u);
}

// The sound handed over as it is made is the whole sound: in parts that end with a frame,
// each of at least the count asked for but the last; a refused part ends the sound there.
TEST(LpcSynthesis, HandsItsSoundOverAsItIsMade) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 60; ++i) bytes.push_back(static_cast<uint8_t>((i * 53) % 256));
  Frames frames({0.5, -0.25}, {10, 25, 5, 5, 5, 10}, bytes);
  const std::vector<int16_t> whole = synthesise(frames.lpc());
  std::vector<int16_t> handed;
  std::vector<size_t> parts;
  std::vector<int16_t> samples;
  sayrel::player::synthesise_lpc(frames.lpc(), samples, {}, [&](const int16_t* from, size_t count) {
    handed.insert(handed.end(), from, from + count);
    parts.push_back(count);
    return true;
  }, 12);
  EXPECT_EQ(handed, whole);
  EXPECT_EQ(samples, whole);
  EXPECT_EQ(parts, (std::vector<size_t>{35, 15, 10}));

  parts.clear();
  sayrel::player::synthesise_lpc(frames.lpc(), samples, {}, [&](const int16_t*, size_t count) {
    parts.push_back(count);
    return false;
  }, 12);
  EXPECT_EQ(parts, std::vector<size_t>{35});
  EXPECT_EQ(samples, std::vector<int16_t>(whole.begin(), whole.begin() + 35));
}

// Every order the vectors and the newest outputs split differently gives the plain
// recursion's sound, to the rounding of the last bit.
TEST(LpcSynthesis, EveryOrderGivesThePlainRecursion) {
  for (int order : {1, 2, 4, 5, 8, 13, 16, 18}) {
    std::vector<double> coefficients;
    for (int k = 0; k < order; ++k) coefficients.push_back((k % 2 ? -0.3 : 0.4) / (k + 1));
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<uint8_t>((i * 37) % 256));
    Frames frames(coefficients, {100, 7, 193}, bytes);
    std::vector<int16_t> sound = synthesise(frames.lpc());
    std::vector<double> expected = frames.reference();
    ASSERT_EQ(sound.size(), expected.size());
    for (size_t i = 0; i < sound.size(); ++i) {
      double held = std::fmin(std::fmax(expected[i], -32768), 32767);
      ASSERT_NEAR(sound[i], held, 1.0) << "order " << order << ", sample " << i;
    }
  }
}

}  // namespace
