#include "samples/qt/simple/SayrelDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <iostream>

#include "platform/dictionary_location.h"
#include "platform/out_of_memory.h"
#include "samples/qt/simple/AboutDlg.h"
#include "samples/qt/simple/DialogProfile.h"
#include "samples/qt/simple/DialogUnits.h"
#include "samples/qt/simple/EnterlessEdit.h"
#include "samples/qt/simple/messages.h"
#include "samples/qt/simple/resources.h"
#include "textinput/read_text.h"
#include "textinput/user_lexicon.h"

namespace sayrel::dialog {

using textinput::read_lexicon_at_start_up;
using textinput::text_to_read;

namespace {

// A busy cursor for as long as a command runs.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The boxes keep their first texts, which name the facade's calls; below them the detail
// says in the user's words what failed, then the cause.
std::string in_words(const std::string& what, const std::string& cause) {
  return "Sayrel " + what + "." + (cause.empty() ? "" : "\n" + cause);
}

std::string not_written(const char* file, const std::string& cause) {
  return in_words("could not write " + std::string(file) + " in the folder " +
                    QDir::currentPath().toStdString(),
                cause);
}

}  // namespace

CSayrelDlg::CSayrelDlg(QWidget* parent)
    : QDialog(parent),
      icon((load_sayrel_resources(), QStringLiteral(":/sayrel/icons/sayrel-32.png"))),
      phonetizer(platform::dictionary_base_or_shipped(kDictionaryBase)),
      speech(this, [this](bool failed, const std::string& cause) { OnSpeechEnded(failed, cause); }) {
  icon.addFile(QStringLiteral(":/sayrel/icons/sayrel-16.png"));
  phonetizer.SetMessageBoxHook(show_engine_message);
  // A pipe or a device named test.pho could keep the window waiting for a reader.
  phonetizer.SetPlainFilesOnly(true);
  setWindowTitle(QStringLiteral("Sayrel"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  CreateControls();
}

void CSayrelDlg::CreateControls() {
  DialogUnits units(this);
  setFixedSize(units.size(230, 206));

  edit = new EnterlessEdit(this);
  highlight = new WordHighlight(edit);
  edit->setProperty("controlId", 1000);
  edit->setGeometry(units.rect(7, 24, 216, 115));
  edit->setAccessibleName(QStringLiteral("Text to speak"));
  edit->setAccessibleDescription(
      QStringLiteral("The English text that Speak reads aloud and the Write buttons save"));

  struct ButtonPlace {
    int id;
    const char* text;
    const char* description;
    QRect where;
    void (CSayrelDlg::*command)();
  };
  const ButtonPlace buttons[] = {
      {1001, "&Speak", "Speaks the text through the sound card", units.rect(7, 144, 84, 14),
       &CSayrelDlg::OnSpeak},
      {1, "E&xit", "Stops the speech and closes Sayrel", units.rect(137, 164, 50, 14), nullptr},
      {1002, "Write to phoneme file",
       "Writes the phonetic transcription of the text to test.pho in the working folder",
       units.rect(7, 164, 84, 14), &CSayrelDlg::OnWritePhonemeFile},
      {1003, "Write to WAV file", "Writes the spoken text to test.wav in the working folder",
       units.rect(7, 185, 84, 14), &CSayrelDlg::OnWriteWavFile},
  };
  QWidget* previous = edit;
  for (const ButtonPlace& place : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(place.text), this);
    button->setProperty("controlId", place.id);
    button->setGeometry(place.where);
    button->setAccessibleDescription(QString::fromUtf8(place.description));
    // Enter presses the button that has the focus, and the default one (Speak) otherwise.
    button->setAutoDefault(true);
    if (place.command) {
      connect(button, &QPushButton::clicked, this, place.command);
      commands.append(button);
    } else {
      connect(button, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (place.id == 1001) button->setDefault(true);
    setTabOrder(previous, button);
    previous = button;
  }

  auto* prompt = new QLabel(QStringLiteral("Enter text and press Speak."), this);
  prompt->setGeometry(units.rect(7, 7, 192, 13));
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt->setBuddy(edit);

  // Linux desktops have no system menu to extend; the window's context menu
  // and F1 lead to the About box instead.
  auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(about, &QShortcut::activated, this, [this] { OnSysCommand(kAboutCommand); });
}

void CSayrelDlg::showEvent(QShowEvent* event) {
  // QDialog's own handler only centres the window, guessing the size of the frame the
  // window manager adds; on a small or scaled screen that pushed the title bar off the top.
  // Left unplaced, the window is placed by the window manager, inside the screen.
  QWidget::showEvent(event);
  if (!initialised) {
    initialised = true;
    OnInitDialog();
  }
}

bool CSayrelDlg::OnInitDialog() {
  setWindowIcon(icon);
  if (!speech.Init("")) {
    Tell("There was a problem initialising Mbrola.",
         in_words("cannot speak: the speech output could not be set up", speech.InitError()));
  } else {
    // The voice chosen last, else the one mbroli.ini names (or the player's default).
    std::string wanted = remembered_voice();
    if (wanted.empty() || !speech.SetDatabase(wanted)) speech.SetDatabase(speech.database);
    std::string id;
    speech.GetDatabase(id);
    for (const VoiceInfo& info : speech.ListVoices()) {
      if (info.id == id) voice = info.name;
    }
  }
  phonetizer.Init();
  // Without a dictionary words go by rule, as when there is none; a damaged one is named.
  if (phonetizer.DictionaryDamaged())
    std::cerr << "sayrel: the dictionary is damaged: " << phonetizer.DictionaryProblem()
              << "; words are read by rule\n";
  read_lexicon_at_start_up("", "sayrel", &lexicon, std::cerr);
  phonetizer.SetLexicon(&lexicon);
  edit->setFocus();
  return true;
}

void CSayrelDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QMenu* voices = menu.addMenu(QStringLiteral("&Voice"));
  auto* group = new QActionGroup(voices);
  for (const VoiceInfo& info : speech.ListVoices()) {
    QString label = QString::fromStdString(info.name + " (" + info.gender + ", " + info.accent +
                                           ", " + info.kind + ")");
    QAction* action = voices->addAction(label);
    action->setCheckable(true);
    action->setChecked(info.name == voice);
    group->addAction(action);
    std::string name = info.name;
    connect(action, &QAction::triggered, this, [this, name] { ChooseVoice(name); });
  }
  QAction* about = menu.addAction(QStringLiteral("&About Sayrel..."));
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
  menu.exec(event->globalPos());
}

void CSayrelDlg::ChooseVoice(const std::string& name) {
  if (!speech.SetDatabase(name)) {
    Tell("The voice cannot be chosen.", speech.LastError());
    return;
  }
  voice = name;
  std::string error;
  if (!remember_voice(name, &error)) Tell("The voice cannot be remembered.", error);
}

void CSayrelDlg::OnSysCommand(unsigned command) {
  if ((command & 0xFFF0) != kAboutCommand) return;
  CAboutDlg about(this);
  about.exec();
}

std::string CSayrelDlg::EditText() const {
  return text_to_read(edit->toPlainText().toStdString());
}

void CSayrelDlg::Tell(const char* text, const std::string& cause) {
  show_message(this, QString::fromUtf8(text), QStringLiteral("Sayrel"),
               QString::fromStdString(cause));
}

bool CSayrelDlg::Transcribe(const std::string& text, std::string& transcription,
                            std::vector<sayrel::facades::WordPosition>* positions) {
  bool converted;
  {
    BusyCursor busy;
    converted = positions ? phonetizer.TextToPhonemes(text, transcription, *positions)
                          : phonetizer.TextToPhonemes(text, transcription);
  }
  // Only the temporary files can fail here, such as a TMPDIR that does not exist.
  if (!converted)
    Tell("Could not translate text to phoneme file.",
         in_words("could not convert the text into speech sounds", phonetizer.LastError()));
  return converted;
}

void CSayrelDlg::OnSpeak() {
  std::string text = EditText();
  if (text.empty()) return;
  std::string transcription;
  std::vector<sayrel::facades::WordPosition> positions;
  if (!Transcribe(text, transcription, &positions)) return;
  highlight->Start(text, positions, speech.GetVoiceFreq());
  // Played without waiting, so that the window stays alive; the end comes as a notification.
  if (!speech.Speak(transcription, &WordHighlight::LineReached, highlight,
                    [this] { highlight->SoundBegan(); })) {
    highlight->Stop();
    platform::throw_if_out_of_memory(speech.LastError());
    Tell("There was a problem in vkMbrola::Play.",
         in_words("could not speak the text", speech.LastError()));
    return;
  }
  SetSpeaking(true);
}

void CSayrelDlg::OnSpeechEnded(bool failed, const std::string& cause) {
  highlight->Stop();
  SetSpeaking(false);
  platform::throw_if_out_of_memory(cause);
  if (failed)
    Tell("There was a problem in vkMbrola::Play.", in_words("could not speak the text", cause));
}

void CSayrelDlg::SetSpeaking(bool on) {
  speaking = on;
  // A disabled button hands the focus on, which could put it on Exit for the next Enter.
  if (on && commands.contains(qobject_cast<QPushButton*>(QApplication::focusWidget())))
    edit->setFocus();
  for (QPushButton* command : commands) command->setEnabled(!on);
}

void CSayrelDlg::done(int result) {
  highlight->Stop();
  if (speaking) speech.StopSoon();
  QDialog::done(result);
}

void CSayrelDlg::OnWritePhonemeFile() {
  std::string text = EditText();
  if (text.empty()) return;
  bool written;
  {
    BusyCursor busy;
    written = phonetizer.TextToPhonemeFile(text, "test.pho");
  }
  if (!written)
    Tell("Could not translate text to phoneme file.",
         not_written("test.pho", phonetizer.LastError()));
}

void CSayrelDlg::OnWriteWavFile() {
  std::string text = EditText();
  if (text.empty()) return;
  std::string transcription;
  if (!Transcribe(text, transcription)) return;
  bool written;
  {
    BusyCursor busy;
    written = speech.PlayToFile(transcription, "test.wav", true);
  }
  if (!written) {
    platform::throw_if_out_of_memory(speech.LastError());
    Tell("There was a problem in vkMbrola::Play.", not_written("test.wav", speech.LastError()));
  }
}

}  // namespace sayrel::dialog
