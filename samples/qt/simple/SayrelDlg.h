// The main dialog: an edit box and the commands that speak its text, write
// its transcription to "test.pho" or its sound to "test.wav".
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <string>
#include <vector>

#include "facades/vkTarvox.h"
#include "phonetizer/lexicon.h"
#include "samples/qt/simple/SpeechOutput.h"
#include "samples/qt/simple/WordHighlight.h"

class QPlainTextEdit;
class QPushButton;

namespace sayrel::dialog {

class CSayrelDlg : public QDialog {
 public:
  // Where the dialog looks for the dictionary first, relative to the working
  // directory; the dictionary shipped with the program serves otherwise.
  static constexpr const char kDictionaryBase[] = "../../../dictionary/english";
  static constexpr unsigned kAboutCommand = 0x0010;

  explicit CSayrelDlg(QWidget* parent);

  bool OnInitDialog();
  void OnSysCommand(unsigned command);
  void OnSpeak();
  void OnWritePhonemeFile();
  void OnWriteWavFile();
  // Exit, Escape and the close box end the dialog here, and stop the speech under way.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void AddAboutCommand();
  // The edit box's text in the engine's 7-bit text.
  std::string EditText() const;
  // The transcription of `text`; false, with the cause shown, when it cannot be made.
  bool Transcribe(const std::string& text, std::string& transcription,
                  std::vector<sayrel::facades::WordPosition>* positions = nullptr);
  // Shows a message box with the given text and, below it, the cause.
  void Tell(const char* text, const std::string& cause = "");
  // While Speak plays, the commands are disabled, so that they keep their order.
  void SetSpeaking(bool speaking);
  void OnSpeechEnded(bool failed, const std::string& cause);
  // Makes the voice the one that speaks and remembers it for the next run.
  void ChooseVoice(const std::string& name);

  QIcon icon;
  tarvox::Lexicon lexicon;  // before the phonetizer, which borrows it
  vkTarvox phonetizer;
  SpeechOutput speech;
  QPlainTextEdit* edit = nullptr;
  WordHighlight* highlight = nullptr;  // owned by the edit box
  QList<QPushButton*> commands;  // Speak and the two Write buttons
  bool initialised = false;
  bool speaking = false;
  std::string voice;  // the name of the voice that speaks
};

}  // namespace sayrel::dialog
