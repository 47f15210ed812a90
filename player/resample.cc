#include "player/resample.h"

#include <algorithm>
#include <cmath>

namespace sayrel::player {

namespace {

// A windowed-sinc filter: each output sample weighs the input within kZeroCrossings periods
// of the cut-off on either side, looked up in a table of kSteps values a period.
constexpr int kZeroCrossings = 12;
constexpr int kSteps = 256;
// Just under half the lower rate, so the window's slope stays below it.
constexpr double kPassBand = 0.95;

// The Hann-windowed sinc at distances 0, 1 / kSteps, ... kZeroCrossings periods.
std::vector<double> kernel_table() {
  std::vector<double> table(kZeroCrossings * kSteps + 2, 0.0);
  for (int i = 0; i <= kZeroCrossings * kSteps; ++i) {
    double x = static_cast<double>(i) / kSteps;
    double sinc = i == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
    table[i] = sinc * (0.5 + 0.5 * std::cos(M_PI * x / kZeroCrossings));
  }
  return table;
}

}  // namespace

std::vector<int16_t> resample(const int16_t* samples, size_t count, int32_t from, int32_t to) {
  if (from == to) return std::vector<int16_t>(samples, samples + count);
  static const std::vector<double> table = kernel_table();
  size_t length = static_cast<size_t>(std::llround(static_cast<double>(count) * to / from));
  std::vector<int16_t> out(length);
  double step = static_cast<double>(from) / to;  // input samples per output sample
  double cutoff = kPassBand * std::min(1.0, static_cast<double>(to) / from);
  double reach = kZeroCrossings / cutoff;  // in input samples
  for (size_t n = 0; n < length; ++n) {
    double centre = static_cast<double>(n) * step;
    long first = std::max(0L, static_cast<long>(std::ceil(centre - reach)));
    long last = std::min(static_cast<long>(count) - 1, static_cast<long>(std::floor(centre + reach)));
    double sum = 0;
    for (long k = first; k <= last; ++k) {
      double at = std::abs(static_cast<double>(k) - centre) * cutoff * kSteps;
      auto index = static_cast<size_t>(at);
      if (index >= static_cast<size_t>(kZeroCrossings * kSteps)) continue;
      double fraction = at - static_cast<double>(index);
      double weight = table[index] + fraction * (table[index + 1] - table[index]);
      sum += samples[k] * weight;
    }
    out[n] = static_cast<int16_t>(std::clamp(std::lround(sum * cutoff), -32768L, 32767L));
  }
  return out;
}

}  // namespace sayrel::player
