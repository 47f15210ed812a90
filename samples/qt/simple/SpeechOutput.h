// The dialog's speech output: vkMbrola, which also tells the dialog when the play that Speak
// started without waiting has ended. The player reports that on its own thread; the report
// is handed on to the dialog's thread, where `ended` runs.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "facades/vkMbrola.h"

namespace sayrel::dialog {

class SpeechOutput : public vkMbrola {
 public:
  // How a play ended; `cause` holds the player's error text when it failed.
  using Ended = std::function<void(bool failed, const std::string& cause)>;

  SpeechOutput(QObject* receiver, Ended ended);
  // Stops what still plays, so that no notification reaches a destroyed dialog.
  ~SpeechOutput() override;

  // Play without waiting, whose end is reported; 0 when the player refuses the text. line
  // (with context) is told where each phoneme line begins in the sound, and began, on the
  // player's thread, when the sound begins.
  int Speak(const std::string& transcription, LineReport line = nullptr, void* context = nullptr,
            std::function<void()> began = nullptr);
  // Stop without waiting for it: the player gives up a sentence being made within
  // milliseconds, but the window closes without waiting even for that.
  void StopSoon();

  void OnNotify8191() override;  // the play began
  void OnNotify8193() override;  // the play ended
  void OnNotify8194() override;  // it was stopped
  void OnNotify8195() override;  // it failed

 private:
  void Report(bool failed, const std::string& cause);

  QObject* receiver_;
  Ended ended_;
  // Set while a play of Speak goes on: the plays that are waited for, such as a WAV file's,
  // send notifications too, which are not reported.
  std::atomic<bool> watching_{false};
  std::function<void()> began_;  // set before the play, read on the player's thread
  std::thread stopping_;
};

}  // namespace sayrel::dialog
