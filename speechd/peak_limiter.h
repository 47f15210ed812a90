// The module's gain on the player's sound, with a look-ahead limiter so that no sample
// passes the ceiling: where the gain would take a peak past it, the gain comes down
// smoothly over the look-ahead before the peak and rises slowly after it. The same sound
// in, in any pieces, gives the same samples out. The sound comes out kLookAheadSeconds
// late; flush() hands on the rest at the end.
#ifndef SAYREL_SPEECHD_PEAK_LIMITER_H
#define SAYREL_SPEECHD_PEAK_LIMITER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sayrel::speechd {

// 1 dB below full scale, the headroom that players and converters expect.
constexpr double kCeiling = 0.891 * 32767;
constexpr double kLookAheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.060;

class PeakLimiter {
 public:
  PeakLimiter(double gain, int32_t rate);

  // Takes samples in; appends to out those now ready, each as its turn comes.
  void push(const int16_t* samples, size_t count, std::vector<int16_t>& out);
  // Appends the samples still held back.
  void flush(std::vector<int16_t>& out);

 private:
  // The usual case, kept cheap: every need in the look-ahead is the full gain and the gain
  // has come back to it, so samples that need no less go out at the full gain. Returns how
  // many of the samples it took.
  bool quiet() const;
  size_t take_quiet(const int16_t* samples, size_t count, std::vector<int16_t>& out);
  void take(int16_t sample, std::vector<int16_t>& out);
  size_t wrapped(size_t i) const { return i < look_ahead_ ? i : i - look_ahead_; }

  // The gains that the samples of the look-ahead need, each lower than those before it
  // (the first is the lowest), by sample number: a ring of look_ahead_ places.
  struct Need {
    int64_t sample;
    double gain;
  };

  double gain_;
  size_t look_ahead_;
  double release_;  // the share of the way back to the full gain made in a sample
  int64_t taken_ = 0;
  std::vector<int16_t> held_;  // the samples not yet out, a ring
  size_t held_next_ = 0;
  size_t held_count_ = 0;
  std::vector<Need> needs_;
  size_t needs_first_ = 0;
  size_t needs_count_ = 0;
  std::vector<double> lows_;  // the lowest need of each of the last windows, a ring
  size_t lows_next_ = 0;
  size_t lows_below_gain_ = 0;
  double lows_sum_;
  double per_window_;  // 1 / look_ahead_
  double gain_now_;
};

}  // namespace sayrel::speechd

#endif
