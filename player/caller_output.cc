#include "player/caller_output.h"

#include <algorithm>
#include <climits>

namespace sayrel::player {

bool CallerOutput::open(int32_t rate, std::string&) {
  rate_ = rate;
  return true;
}

bool CallerOutput::write(const std::vector<int16_t>& samples, const StopCheck& stopped,
                         std::string&) {
  // The sink counts in 32 bits; a longer sentence goes in several calls.
  size_t at = 0;
  while (at < samples.size() && !stopped()) {
    size_t count = std::min<size_t>(samples.size() - at, INT32_MAX);
    // Any result but 0 is a refusal: it requests the stop, yet write still returns true, since
    // this is no output error.
    if (sink_(context_, samples.data() + at, static_cast<int32_t>(count), rate_) != 0) {
      stop_();
      break;
    }
    at += count;
  }
  return true;
}

bool CallerOutput::finish(const StopCheck& stopped, bool& cut_short, std::string&) {
  cut_short = stopped();
  return true;
}

}  // namespace sayrel::player
