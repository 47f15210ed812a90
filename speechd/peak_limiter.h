// The module's gain on the player's sound, with a look-ahead limiter so that no sample
// passes the ceiling: where the gain would take a peak past it, the gain comes down
// smoothly over the look-ahead before the peak and rises slowly after it. The same sound
// in, in any pieces, gives the same samples out. The sound comes out kLookAheadSeconds
// late; flush() hands on the rest at the end.
#ifndef SAYREL_SPEECHD_PEAK_LIMITER_H
#define SAYREL_SPEECHD_PEAK_LIMITER_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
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
  void take(int16_t sample, std::vector<int16_t>& out);

  double gain_;
  size_t look_ahead_;
  double release_;  // the share of the way back to the full gain made in a sample
  int64_t taken_ = 0;
  std::deque<int16_t> held_;                    // the samples not yet out
  std::deque<std::pair<int64_t, double>> low_;  // rising gains the look-ahead needs, by sample
  std::deque<double> lows_;                     // the lowest needed gain of each recent window
  double lows_sum_;
  double gain_now_;
};

}  // namespace sayrel::speechd

#endif
