#include "speechd/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sayrel::speechd {

namespace {

// Halves away from zero, as std::round, without its call.
double rounded(double value) { return value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5); }

}  // namespace

PeakLimiter::PeakLimiter(double gain, int32_t rate)
    : gain_(gain),
      look_ahead_(std::max<size_t>(1, static_cast<size_t>(std::lround(rate * kLookAheadSeconds)))),
      release_(1 - std::exp(-1.0 / (rate * kReleaseSeconds))),
      held_(look_ahead_),
      needs_(look_ahead_),
      lows_(look_ahead_, gain),
      lows_sum_(gain * static_cast<double>(look_ahead_)),
      per_window_(1 / static_cast<double>(look_ahead_)),
      gain_now_(gain) {}

void PeakLimiter::push(const int16_t* samples, size_t count, std::vector<int16_t>& out) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) take(samples[i], out);
}

// The samples after the last are silence, which needs no lower gain.
void PeakLimiter::flush(std::vector<int16_t>& out) {
  const size_t waiting = held_count_;
  const size_t first = out.size();
  while (out.size() - first < waiting) take(0, out);
  held_count_ = 0;
}

// A sample goes out once the look-ahead has seen the samples after it. Its gain is the mean
// of the lowest gains of the windows that hold it, so never above what it needs itself, and
// it falls there gradually; after a peak it only rises at the release's pace.
void PeakLimiter::take(int16_t sample, std::vector<int16_t>& out) {
  const int magnitude = std::abs(static_cast<int>(sample));
  const double needed = magnitude * gain_ > kCeiling ? kCeiling / magnitude : gain_;
  auto place = [this](size_t i) { return i < look_ahead_ ? i : i - look_ahead_; };
  while (needs_count_ > 0 && needs_[place(needs_first_ + needs_count_ - 1)].gain >= needed)
    --needs_count_;
  if (needs_count_ > 0 &&
      needs_[needs_first_].sample + static_cast<int64_t>(look_ahead_) <= taken_) {
    needs_first_ = place(needs_first_ + 1);
    --needs_count_;
  }
  needs_[place(needs_first_ + needs_count_++)] = {taken_, needed};
  ++taken_;
  held_[held_next_] = sample;
  held_next_ = place(held_next_ + 1);
  if (held_count_ + 1 < look_ahead_) {
    ++held_count_;
    return;
  }
  // The window of the oldest held sample and the look-ahead after it is complete.
  const double lowest = needs_[needs_first_].gain;
  lows_sum_ += lowest - lows_[lows_next_];
  lows_[lows_next_] = lowest;
  lows_next_ = place(lows_next_ + 1);
  const double smooth = lows_sum_ * per_window_;
  gain_now_ = std::min(smooth, gain_now_ + (gain_ - gain_now_) * release_);
  const int16_t oldest = held_[held_next_];  // the next place to fill holds the oldest
  // The clamp only catches what the running sum may stray by a rounding.
  const double value = std::clamp(rounded(oldest * gain_now_), -kCeiling, kCeiling);
  out.push_back(static_cast<int16_t>(value));
}

}  // namespace sayrel::speechd
