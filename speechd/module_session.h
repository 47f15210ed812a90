// One conversation with the speech-dispatcher server over the module's standard input and
// output: each command read, answered, and handed to the speaker.
#ifndef SAYREL_SPEECHD_MODULE_SESSION_H
#define SAYREL_SPEECHD_MODULE_SESSION_H

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "speechd/module_settings.h"
#include "speechd/protocol_output.h"
#include "speechd/speaker.h"

namespace sayrel::speechd {

class ModuleSession {
 public:
  ModuleSession(std::istream& in, int out_fd, std::string dictionary);
  // Until QUIT or the end of the input.
  void run();

 private:
  enum class Kind { text, character, key, icon };

  // The lines up to the one holding a single dot, with the protocol's doubled dots undone;
  // false when the input ends first.
  bool read_block(std::vector<std::string>& lines);
  void init();
  void audio();
  void set();
  void loglevel();
  std::vector<VoiceInfo> voices();
  void list_voices();
  void message(Kind kind);
  bool make_message(Kind kind, const std::vector<std::string>& lines, Message& message,
                    std::string& error);

  std::istream& in_;
  ProtocolOutput output_;
  std::string dictionary_;
  ModuleSettings settings_;
  std::unique_ptr<Speaker> speaker_;  // from INIT on
  uint64_t last_id_ = 0;
};

}  // namespace sayrel::speechd

#endif
