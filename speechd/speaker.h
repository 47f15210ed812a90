// Speaks the module's messages on a thread of its own, one after the other: each piece of
// text through the engine and the player, its sound to the server as AUDIO events while it
// is made, then the piece's mark.
#ifndef SAYREL_SPEECHD_SPEAKER_H
#define SAYREL_SPEECHD_SPEAKER_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speechd/module_settings.h"
#include "speechd/protocol_output.h"
#include "speechd/ssml_text.h"
#include "facades/vkMbrola.h"
#include "facades/vkTarvox.h"
#include "phonetizer/lexicon.h"

namespace sayrel::speechd {

struct Message {
  uint64_t id = 0;
  std::vector<SsmlPiece> pieces;  // the engine's text, already in the reading modes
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
  const std::string& failure() const { return failure_; }
  void speak(Message message);

 private:
  void run();
  void perform(const Message& message);
  bool play(const Message& message, const std::string& text);

  ProtocolOutput& output_;
  tarvox::Lexicon lexicon_;  // before the engine, which borrows it
  vkTarvox tarvox_;
  vkMbrola speech_;
  bool ready_ = false;
  std::string failure_;

  std::mutex guard_;
  std::condition_variable work_ready_;
  std::deque<Message> queue_;
  bool quitting_ = false;
  std::thread thread_;
};

}  // namespace sayrel::speechd

#endif
