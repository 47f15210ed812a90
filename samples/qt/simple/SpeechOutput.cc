#include "samples/qt/simple/SpeechOutput.h"

#include <QMetaObject>

namespace sayrel::dialog {

SpeechOutput::SpeechOutput(QObject* receiver, Ended ended)
    : receiver_(receiver), ended_(std::move(ended)) {}

SpeechOutput::~SpeechOutput() {
  // Destroying a joinable std::thread terminates the program.
  if (stopping_.joinable()) stopping_.join();
  Stop();
}

int SpeechOutput::Speak(const std::string& transcription, LineReport line, void* context,
                        std::function<void()> began) {
  began_ = std::move(began);
  watching_ = true;
  int accepted = line ? PlayReporting(transcription, false, line, context) : Play(transcription, false);
  if (!accepted) watching_ = false;
  return accepted;
}

void SpeechOutput::StopSoon() {
  if (stopping_.joinable()) stopping_.join();
  stopping_ = std::thread([this] { Stop(); });
}

void SpeechOutput::OnNotify8191() {
  if (watching_ && began_) began_();
}
void SpeechOutput::OnNotify8193() { Report(false, ""); }
void SpeechOutput::OnNotify8194() { Report(false, ""); }
void SpeechOutput::OnNotify8195() { Report(true, LastError()); }

void SpeechOutput::Report(bool failed, const std::string& cause) {
  // The exchange lets only the first notification through.
  if (!watching_.exchange(false)) return;
  // Queued: the receiver's thread runs it, and drops it if the receiver is gone by then.
  QMetaObject::invokeMethod(
      receiver_, [this, failed, cause] { ended_(failed, cause); }, Qt::QueuedConnection);
}

}  // namespace sayrel::dialog
