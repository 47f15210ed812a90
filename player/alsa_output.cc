#include "player/alsa_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace sayrel::player {

namespace {

constexpr unsigned kLatencyMicroseconds = 200000;
constexpr int kWaitMilliseconds = 20;

// ALSA reports its faults on the standard error stream unless told otherwise; ours go to the
// caller as results instead.
void keep_quiet(const char*, int, const char*, int, const char*, ...) {}

void install_quiet_handler() {
  // The handler is set for the whole process, so once is enough for all outputs.
  static std::once_flag installed;
  std::call_once(installed, [] { snd_lib_error_set_handler(keep_quiet); });
}

std::string alsa_failure(const char* what, int code) {
  return std::string("sound output: cannot ") + what + ": " + snd_strerror(code);
}

}  // namespace

AlsaOutput::~AlsaOutput() {
  if (pcm_ == nullptr) return;
  snd_pcm_drop(pcm_);
  snd_pcm_close(pcm_);
}

bool AlsaOutput::open(int32_t rate, std::string& error) {
  install_quiet_handler();
  int code = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (code < 0) {
    pcm_ = nullptr;
    error = alsa_failure("open the default device", code);
    return false;
  }
  code = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                            static_cast<unsigned>(rate), 1, kLatencyMicroseconds);
  if (code < 0) {
    // The device stays open here and is closed by the destructor.
    error = alsa_failure("set 16-bit mono output", code);
    return false;
  }
  // At 16000 Hz this is 320 frames. The minimum of 1 matters: with a chunk of 0, write would never
  // advance.
  chunk_ = std::max<size_t>(1, static_cast<size_t>(rate) * kWaitMilliseconds / 1000);
  return true;
}

bool AlsaOutput::write(const std::vector<int16_t>& samples, const StopCheck& stopped,
                       std::string& error) {
  size_t at = 0;
  while (at < samples.size() && !stopped()) {
    size_t frames = std::min(chunk_, samples.size() - at);
    snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data() + at, frames);
    if (written < 0) {
      // After a recovered underrun or suspend the position has not moved, so the same chunk is
      // tried again.
      int code = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
      if (code < 0) {
        error = alsa_failure("play", code);
        return false;
      }
      continue;
    }
    // ALSA may take fewer frames than offered; with one channel, a frame is one sample.
    at += static_cast<size_t>(written);
  }
  return true;
}

bool AlsaOutput::finish(const StopCheck& stopped, bool& cut_short, std::string& error) {
  // A blocking drain could not be cut short by a stop request, so it is waited for here.
  snd_pcm_nonblock(pcm_, 1);
  // On a non-blocking device -EAGAIN only says that the sound is still playing.
  int code = snd_pcm_drain(pcm_);
  if (code < 0 && code != -EAGAIN) {
    error = alsa_failure("finish playing", code);
    return false;
  }
  while (snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING && !stopped()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
  }
  cut_short = snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING;
  return true;
}

}  // namespace sayrel::player
