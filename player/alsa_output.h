// Plays samples through the system's default sound output with ALSA.
#ifndef SAYREL_PLAYER_ALSA_OUTPUT_H
#define SAYREL_PLAYER_ALSA_OUTPUT_H

#include "player/sound_sink.h"

typedef struct _snd_pcm snd_pcm_t;

namespace sayrel::player {

class AlsaOutput : public SoundSink {
 public:
  AlsaOutput() = default;
  ~AlsaOutput() override;
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  bool open(int32_t rate, std::string& error) override;
  bool write(const std::vector<int16_t>& samples, const StopCheck& stopped,
             std::string& error) override;
  bool finish(const StopCheck& stopped, bool& cut_short, std::string& error) override;

 private:
  snd_pcm_t* pcm_ = nullptr;
  size_t chunk_ = 0;  // frames written between looks at the stop request
};

}  // namespace sayrel::player

#endif
