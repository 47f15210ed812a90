// Speaks the module's messages on a thread of its own, one after the other: each run of
// text through the engine and the player, sentence by sentence, its sound to the server as
// AUDIO events while it is made, and each mark between the samples where its word begins.
// A message no longer spoken (stopped, or followed by a new one) is dropped at once: it is
// neither converted nor rendered any further.
#ifndef SAYREL_SPEECHD_SPEAKER_H
#define SAYREL_SPEECHD_SPEAKER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "speechd/module_settings.h"
#include "speechd/protocol_output.h"
#include "textinput/spoken_runs.h"
#include "textinput/ssml_text.h"
#include "facades/memory_conversion.h"
#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "phonetizer/lexicon.h"

namespace sayrel::speechd {

struct Message {
  uint64_t id = 0;
  std::vector<textinput::SsmlPiece> pieces;  // the engine's text, already in the reading modes
  std::string icon;               // a sound icon sent before the text, if any
  ModuleSettings settings;
};

class Speaker {
 public:
  // Loads the dictionary, the user's lexicon and the voice; ready() tells whether that went
  // well.
  Speaker(ProtocolOutput& output, const std::string& dictionary);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  bool ready() const { return ready_; }
  // The player's voices, as LIST VOICES names them.
  const std::vector<VoiceInfo>& voices() const { return voices_; }
  const std::string& failure() const { return failure_; }
  void speak(Message message);
  // A message is on its way (the server has been asked for it): the thread wakes now and
  // waits for it awake for a short while, so that its waking does not hold up the first
  // sound.
  void expect_message();

 private:
  void run();
  void await_message();
  void perform(const Message& message);
  bool speak_run(const Message& message, const textinput::SpokenRun& run);
  // The marks are those reached in the sentence or before it; emphasis is the run's;
  // closing_pause, when not negative, the sentence's closing pause in ".pho" milliseconds (a
  // break after it); false when the message is no longer to be spoken.
  bool play(const Message& message, std::string_view sentence, size_t offset,
            const std::vector<const textinput::MarkAt*>& marks,
            const std::vector<textinput::TextSpan>& emphasis, double closing_pause = -1);
  bool send_mark(uint64_t id, const std::string& name);
  bool send_silence(uint64_t id, int milliseconds);
  void set_ratios(const ModuleSettings& settings, const textinput::SsmlProsody& prosody);

  ProtocolOutput& output_;
  tarvox::Lexicon lexicon_;  // before the engine, which borrows it
  vkTarvox tarvox_;
  facades::MemoryConversion conversion_{tarvox_};  // each message's sentences, in memory
  vkMbrola speech_;
  bool ready_ = false;
  std::string failure_;
  std::vector<VoiceInfo> voices_;
  double gain_ = 1;  // of the run being spoken

  std::mutex guard_;
  std::condition_variable work_ready_;
  std::deque<Message> queue_;
  bool quitting_ = false;
  bool expecting_ = false;
  std::atomic<bool> queued_{false};  // queue_ holds a message, read without the lock
  std::thread thread_;
};

}  // namespace sayrel::speechd

#endif
