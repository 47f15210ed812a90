// Where the samples of a play go. A sink that is destroyed before finish() succeeded leaves
// nothing behind: the sound card is silenced, a WAV file is not written.
#ifndef SAYREL_PLAYER_SOUND_SINK_H
#define SAYREL_PLAYER_SOUND_SINK_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sayrel::player {

// Asked while a sink waits, so that a stop request cuts the wait short.
using StopCheck = std::function<bool()>;

// Given the samples of a sound as they are made, in order; false asks for no more.
using SoundReady = std::function<bool(const int16_t* samples, size_t count)>;

// The samples a voice hands on at a time as it makes them: 50 ms at the voices' 16 kHz,
// enough that the calls cost little beside the making.
constexpr int kSamplesReadyAtOnce = 800;

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual bool open(int32_t rate, std::string& error) = 0;
  // Returns early, with true, once stopped() holds.
  virtual bool write(const std::vector<int16_t>& samples, const StopCheck& stopped,
                     std::string& error) = 0;
  // Completes the output: all sound played, or the file in place under its name. cut_short
  // tells whether a stop request ended it before all sound was out.
  virtual bool finish(const StopCheck& stopped, bool& cut_short, std::string& error) = 0;
};

}  // namespace sayrel::player

#endif
