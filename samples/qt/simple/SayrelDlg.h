// The main dialog: an edit box and the commands that speak its text, write
// its transcription to "test.pho" or its sound to "test.wav".
#pragma once

#include <QDialog>
#include <QIcon>
#include <string>

#include "user_lexicon.h"
#include "vkMbrola.h"
#include "vkTarvox.h"

class QPlainTextEdit;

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

 protected:
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void AddAboutCommand();
  // The edit box's text in the engine's 7-bit text.
  std::string EditText() const;
  void Tell(const char* text);

  QIcon icon;
  Lexicon lexicon;  // before the phonetizer, which borrows it
  vkTarvox phonetizer;
  vkMbrola speech;
  QPlainTextEdit* edit = nullptr;
  bool initialised = false;
};
