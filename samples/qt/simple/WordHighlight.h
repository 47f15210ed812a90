// The word being spoken, highlighted in the edit box while Speak plays. The player tells,
// on its thread, where each phoneme line begins in the sound (line_reached); the words'
// lines come from the engine's word positions; a timer on the dialog's thread shows the word
// whose sound has begun by the time since the play began. The highlight is an extra
// selection, so the cursor stays where the user has it and the text stays editable; an edit
// of the text, the end of the play or a stop clears it.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "facades/word_positions.h"

class QPlainTextEdit;

namespace sayrel::dialog {

class WordHighlight : public QObject {
 public:
  explicit WordHighlight(QPlainTextEdit* edit);

  // A play of engine_text, whose words the engine placed at positions, begins; rate is the
  // sound's sample rate.
  void Start(const std::string& engine_text,
             const std::vector<sayrel::facades::WordPosition>& positions, int32_t rate);
  // The sound began to play (the player's start notification, on its thread).
  void SoundBegan();
  // On the player's thread: the phoneme on line begins at sample of the sound.
  static void LineReached(void* context, int32_t line, int64_t sample);
  void Stop();

  // The word shown once the sound has reached sample; the highlighted text ("" for none).
  void ShowAt(int64_t sample);
  QString Highlighted() const;

 private:
  void Tick();
  void Show(int word);

  QPlainTextEdit* edit_;
  QTimer timer_;
  struct Span {
    int start;
    int length;
  };
  std::vector<Span> spans_;        // the edit box's word for each of the engine's words
  int32_t rate_ = 16000;
  int shown_ = -1;
  bool active_ = false;
  std::mutex guard_;               // for what the player's thread reads or writes:
  std::vector<int32_t> lines_;     // each engine word's first phoneme line, 0 for none
  std::vector<int64_t> starts_;    // each engine word's first sample, -1 until known
  std::chrono::steady_clock::time_point began_{};
  bool sounding_ = false;
};

}  // namespace sayrel::dialog
