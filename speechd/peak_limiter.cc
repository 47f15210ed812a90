#include "speechd/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sayrel::speechd {

namespace {

// Halves away from zero, as std::round, without a call to the maths library.
int rounded(double value) { return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5); }

// A gain this close to the full one is the full gain: the release ends, and the quiet way
// can take over. It moves no sample by as much as a unit.
constexpr double kReleasedShare = 1e-6;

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
  for (size_t i = 0; i < count;) {
    if (quiet()) i += take_quiet(samples + i, count - i, out);
    if (i < count) take(samples[i++], out);
  }
}

// The samples after the last are silence, which needs no lower gain.
void PeakLimiter::flush(std::vector<int16_t>& out) {
  const size_t waiting = held_count_;
  const size_t first = out.size();
  while (out.size() - first < waiting) take(0, out);
  held_count_ = 0;
}

bool PeakLimiter::quiet() const {
  return held_count_ + 1 == look_ahead_ && gain_now_ == gain_ && lows_below_gain_ == 0 &&
         needs_count_ > 0 && needs_[needs_first_].gain == gain_;
}

size_t PeakLimiter::take_quiet(const int16_t* samples, size_t count, std::vector<int16_t>& out) {
  size_t taken = 0;
  for (; taken < count; ++taken) {
    const int16_t sample = samples[taken];
    if (std::abs(static_cast<int>(sample)) * gain_ > kCeiling) break;
    held_[held_next_] = sample;
    held_next_ = wrapped(held_next_ + 1);
    out.push_back(static_cast<int16_t>(rounded(held_[held_next_] * gain_)));
  }
  if (taken > 0) {
    // Of needs all the same, the look-ahead keeps the latest alone.
    taken_ += static_cast<int64_t>(taken);
    needs_first_ = 0;
    needs_count_ = 1;
    needs_[0] = {taken_ - 1, gain_};
  }
  return taken;
}

// A sample goes out once the look-ahead has seen the samples after it. Its gain is the mean
// of the lowest gains of the windows that hold it, so never above what it needs itself, and
// it falls there gradually; after a peak it only rises at the release's pace.
void PeakLimiter::take(int16_t sample, std::vector<int16_t>& out) {
  const int magnitude = std::abs(static_cast<int>(sample));
  const double needed = magnitude * gain_ > kCeiling ? kCeiling / magnitude : gain_;
  while (needs_count_ > 0 && needs_[wrapped(needs_first_ + needs_count_ - 1)].gain >= needed)
    --needs_count_;
  if (needs_count_ > 0 &&
      needs_[needs_first_].sample + static_cast<int64_t>(look_ahead_) <= taken_) {
    needs_first_ = wrapped(needs_first_ + 1);
    --needs_count_;
  }
  needs_[wrapped(needs_first_ + needs_count_++)] = {taken_, needed};
  ++taken_;
  held_[held_next_] = sample;
  held_next_ = wrapped(held_next_ + 1);
  if (held_count_ + 1 < look_ahead_) {
    ++held_count_;
    return;
  }
  // The window of the oldest held sample and the look-ahead after it is complete.
  const double lowest = needs_[needs_first_].gain;
  lows_below_gain_ += (lowest < gain_) - (lows_[lows_next_] < gain_);
  lows_sum_ += lowest - lows_[lows_next_];
  lows_[lows_next_] = lowest;
  lows_next_ = wrapped(lows_next_ + 1);
  // Once every window is back at the full gain, the sum is exact again.
  if (lows_below_gain_ == 0) lows_sum_ = gain_ * static_cast<double>(look_ahead_);
  const double smooth = lows_below_gain_ == 0 ? gain_ : lows_sum_ * per_window_;
  double released = gain_now_ + (gain_ - gain_now_) * release_;
  if (gain_ - released <= kReleasedShare * gain_) released = gain_;
  gain_now_ = std::min(smooth, released);
  const int16_t oldest = held_[held_next_];  // the next place to fill holds the oldest
  // The clamp only catches what the running sum may stray by a rounding.
  const int ceiling = static_cast<int>(kCeiling);
  out.push_back(static_cast<int16_t>(std::clamp(rounded(oldest * gain_now_), -ceiling, ceiling)));
}

}  // namespace sayrel::speechd
