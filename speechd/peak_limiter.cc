#include "speechd/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sayrel::speechd {

PeakLimiter::PeakLimiter(double gain, int32_t rate)
    : gain_(gain),
      look_ahead_(std::max<size_t>(1, static_cast<size_t>(std::lround(rate * kLookAheadSeconds)))),
      release_(1 - std::exp(-1.0 / (rate * kReleaseSeconds))),
      lows_(look_ahead_, gain),
      lows_sum_(gain * static_cast<double>(look_ahead_)),
      gain_now_(gain) {}

void PeakLimiter::push(const int16_t* samples, size_t count, std::vector<int16_t>& out) {
  for (size_t i = 0; i < count; ++i) take(samples[i], out);
}

// The samples after the last are silence, which needs no lower gain.
void PeakLimiter::flush(std::vector<int16_t>& out) {
  const size_t waiting = held_.size();
  const size_t first = out.size();
  while (out.size() - first < waiting) take(0, out);
  held_.clear();
}

// A sample goes out once the look-ahead has seen the samples after it. Its gain is the mean
// of the lowest gains of the windows that hold it, so never above what it needs itself, and
// it falls there gradually; after a peak it only rises at the release's pace.
void PeakLimiter::take(int16_t sample, std::vector<int16_t>& out) {
  int magnitude = std::abs(static_cast<int>(sample));
  double needed = magnitude * gain_ > kCeiling ? kCeiling / magnitude : gain_;
  while (!low_.empty() && low_.back().second >= needed) low_.pop_back();
  low_.emplace_back(taken_, needed);
  int64_t window_start = taken_ - static_cast<int64_t>(look_ahead_) + 1;
  while (low_.front().first < window_start) low_.pop_front();
  ++taken_;
  held_.push_back(sample);
  if (held_.size() < look_ahead_) return;
  // The window of the oldest held sample and the look-ahead after it is complete.
  lows_sum_ += low_.front().second - lows_.front();
  lows_.pop_front();
  lows_.push_back(low_.front().second);
  double smooth = lows_sum_ / static_cast<double>(look_ahead_);
  gain_now_ = std::min(smooth, gain_now_ + (gain_ - gain_now_) * release_);
  // The clamp only catches what the running sum may stray by a rounding.
  double value = std::clamp(std::round(held_.front() * gain_now_), -kCeiling, kCeiling);
  out.push_back(static_cast<int16_t>(value));
  held_.pop_front();
}

}  // namespace sayrel::speechd
