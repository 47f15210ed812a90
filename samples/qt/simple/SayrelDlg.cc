#include "SayrelDlg.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <iostream>

#include "AboutDlg.h"
#include "DialogUnits.h"
#include "EnterlessEdit.h"
#include "dictionary_location.h"
#include "engine_text.h"
#include "messages.h"
#include "resources.h"

namespace {

// A busy cursor for as long as a command runs.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

CSayrelDlg::CSayrelDlg(QWidget* parent)
    : QDialog(parent),
      icon((load_sayrel_resources(), QStringLiteral(":/sayrel/icons/sayrel-32.png"))),
      phonetizer(dictionary_base_or_shipped(kDictionaryBase)) {
  icon.addFile(QStringLiteral(":/sayrel/icons/sayrel-16.png"));
  setWindowTitle(QStringLiteral("Sayrel"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  CreateControls();
}

void CSayrelDlg::CreateControls() {
  DialogUnits units(this);
  setFixedSize(units.size(230, 206));

  edit = new EnterlessEdit(this);
  edit->setProperty("controlId", 1000);
  edit->setGeometry(units.rect(7, 24, 216, 115));

  struct ButtonPlace {
    int id;
    const char* text;
    QRect where;
    void (CSayrelDlg::*command)();
  };
  const ButtonPlace buttons[] = {
      {1001, "&Speak", units.rect(7, 144, 84, 14), &CSayrelDlg::OnSpeak},
      {1, "E&xit", units.rect(137, 164, 50, 14), nullptr},
      {1002, "Write to phoneme file", units.rect(7, 164, 84, 14), &CSayrelDlg::OnWritePhonemeFile},
      {1003, "Write to WAV file", units.rect(7, 185, 84, 14), &CSayrelDlg::OnWriteWavFile},
  };
  QWidget* previous = edit;
  for (const ButtonPlace& place : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(place.text), this);
    button->setProperty("controlId", place.id);
    button->setGeometry(place.where);
    button->setAutoDefault(false);
    if (place.command)
      connect(button, &QPushButton::clicked, this, place.command);
    else
      connect(button, &QPushButton::clicked, this, &QDialog::accept);
    if (place.id == 1001) button->setDefault(true);
    setTabOrder(previous, button);
    previous = button;
  }

  auto* prompt = new QLabel(QStringLiteral("Enter text and press Speak."), this);
  prompt->setGeometry(units.rect(7, 7, 192, 13));
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Linux desktops have no system menu to extend; the window's context menu
  // and F1 lead to the About box instead.
  auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(about, &QShortcut::activated, this, [this] { OnSysCommand(kAboutCommand); });
}

void CSayrelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!initialised) {
    initialised = true;
    OnInitDialog();
  }
}

bool CSayrelDlg::OnInitDialog() {
  setWindowIcon(icon);
  if (!speech.Init(""))
    Tell("There was a problem initialising Mbrola.");
  else
    speech.SetDatabase("en1");
  phonetizer.Init();
  read_lexicon_at_start_up("", "sayrel", &lexicon, std::cerr);
  phonetizer.SetLexicon(&lexicon);
  edit->setFocus();
  return true;
}

void CSayrelDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QStringLiteral("&About Sayrel..."));
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
  menu.exec(event->globalPos());
}

void CSayrelDlg::OnSysCommand(unsigned command) {
  if ((command & 0xFFF0) != kAboutCommand) return;
  CAboutDlg about(this);
  about.exec();
}

std::string CSayrelDlg::EditText() const {
  return to_engine_text(edit->toPlainText().toStdString());
}

void CSayrelDlg::Tell(const char* text) {
  show_message(this, QString::fromUtf8(text), QStringLiteral("Sayrel"));
}

void CSayrelDlg::OnSpeak() {
  std::string text = EditText();
  if (text.empty()) return;
  bool played;
  {
    BusyCursor busy;
    std::string transcription;
    if (!phonetizer.TextToPhonemes(text, transcription)) return;
    played = speech.Play(transcription, true);
  }
  if (!played) Tell("There was a problem in vkMbrola::Play.");
}

void CSayrelDlg::OnWritePhonemeFile() {
  std::string text = EditText();
  if (text.empty()) return;
  bool written;
  {
    BusyCursor busy;
    written = phonetizer.TextToPhonemeFile(text, "test.pho");
  }
  if (!written) Tell("Could not translate text to phoneme file.");
}

void CSayrelDlg::OnWriteWavFile() {
  std::string text = EditText();
  if (text.empty()) return;
  bool written;
  {
    BusyCursor busy;
    std::string transcription;
    if (!phonetizer.TextToPhonemes(text, transcription)) return;
    written = speech.PlayToFile(transcription, "test.wav", true);
  }
  if (!written) Tell("There was a problem in vkMbrola::Play.");
}
