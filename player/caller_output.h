// Hands the samples of a play to a function of the caller (MBR_PlayToSink), sentence by
// sentence, instead of playing them. A refusal of the caller stops the play.
#ifndef SAYREL_PLAYER_CALLER_OUTPUT_H
#define SAYREL_PLAYER_CALLER_OUTPUT_H

#include <functional>

#include "player/mbrplay.h"
#include "player/sound_sink.h"

namespace sayrel::player {

class CallerOutput : public SoundSink {
 public:
  // stop is called when the caller refuses more sound.
  CallerOutput(MBR_SampleSink sink, void* context, std::function<void()> stop)
      : sink_(sink), context_(context), stop_(std::move(stop)) {}

  bool open(int32_t rate, std::string& error) override;
  bool write(const std::vector<int16_t>& samples, const StopCheck& stopped,
             std::string& error) override;
  bool finish(const StopCheck& stopped, bool& cut_short, std::string& error) override;

 private:
  MBR_SampleSink sink_;
  void* context_;
  std::function<void()> stop_;
  int32_t rate_ = 0;
};

}  // namespace sayrel::player

#endif
