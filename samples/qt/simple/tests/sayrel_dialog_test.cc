// Drives the real Sayrel dialog: its controls, its commands and their messages.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <map>
#include <memory>

#include "facades/vkTarvox.h"
#include "samples/qt/simple/SayrelDlg.h"
#include "samples/qt/simple/WordHighlight.h"
#include "samples/qt/simple/messages.h"

using namespace sayrel::dialog;

namespace {

// One message as the sink received it. The owner is kept only as present or not, so no pointer to
// a widget that may since be destroyed stays behind.
struct Message {
  bool owned;
  QString text;
  QString caption;
  QString detail;
};

// Filled by capture in the order the messages came; the tests rely on that order when they index
// it.
QList<Message> messages;

void capture(QWidget* owner, const QString& text, const QString& caption, const QString& detail) {
  messages.append({owner != nullptr, text, caption, detail});
}

// Each message as "caption: text", such as "Sayrel: Could not translate text to phoneme file.", so
// one comparison covers number, order, caption and text.
QStringList message_texts() {
  QStringList texts;
  for (const Message& message : messages) texts << message.caption + ": " + message.text;
  return texts;
}

// The boxes of Write to phoneme file and Write to WAV file, the engine's own left aside:
// each names `cause` and the folder.
void expect_write_refusals(const QString& cause, const QString& folder) {
  QStringList texts = message_texts();
  texts.removeAll("Tarvox: Cannot open output file");
  QCOMPARE(texts, QStringList({"Sayrel: Could not translate text to phoneme file.",
                               "Sayrel: There was a problem in vkMbrola::Play."}));
  for (const Message& message : messages) {
    if (message.caption == "Tarvox") continue;
    QVERIFY2(message.detail.contains(cause), qPrintable(message.detail));
    QVERIFY2(message.detail.contains(folder), qPrintable(message.detail));
  }
}

// Where Tab moves the focus from `widget`.
QWidget* next_tab_stop(QWidget* widget) {
  // Isvisible is asked relative to the window, so a child counts even before the window is shown.
  // The chain is a ring: with no other stop the walk comes back to `widget` and returns it.
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(widget->window())))
    next = next->nextInFocusChain();
  return next;
}

// A thousand sentences, or as many words in one sentence: hours of speech, and seconds of
// synthesis even where the sound goes nowhere.
QString long_text(bool sentences = true) {
  // Without its comma and full stop the sentence has 19 words and no break, so 400 copies run on
  // as one sentence of 7600 words.
  QString sentence = "The quick brown fox jumps over the lazy dog, and then it runs far away into "
                     "the green woods. ";
  if (!sentences) sentence.remove(QRegularExpression("[.,]"));
  return sentence.repeated(sentences ? 1000 : 400);
}

// Speak, Exit, phoneme file and WAV file, in tab order; the edit box is 1000 and not among them.
constexpr int kCommandIds[] = {1001, 1, 1002, 1003};

// A file that cannot be opened reads as empty, just like an empty one, so tests about a file's
// absence ask QFile::exists instead.
QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here marks the test as failed but returns only from this helper.
void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// tarvox's ".pho" text of the file `input`, with the further `options`.
QByteArray tarvox_transcription(const QString& input, const QStringList& options = {}) {
  // The process inherits the test's environment, so it sees the same XDG_CONFIG_HOME as the
  // dialog. A timeout, or an exit code other than 0, gives a fixed text in place of a
  // transcription.
  QProcess tarvox;
  tarvox.start(SAYREL_TARVOX, options + QStringList{input});
  if (!tarvox.waitForFinished(60000) || tarvox.exitCode() != 0) return "tarvox failed";
  return tarvox.readAllStandardOutput();
}

}  // namespace

class SayrelDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The sink is in place before a dialog exists, because building the dialog can already give a
  // message, as the test with the broken mbroli.ini shows.
  void init() {
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(work->path()));
    messages.clear();
    set_message_sink(capture);
  }

  // The order matters: the dialog goes while its folder and the sink are still there, and the
  // working folder is left before it is removed. Unsetting XDG_CONFIG_HOME keeps one test's
  // lexicon out of the next.
  void cleanup() {
    dialog.reset();
    QDir::setCurrent(QDir::tempPath());
    work.reset();
    set_message_sink(nullptr);
    qunsetenv("XDG_CONFIG_HOME");
  }

  void controlsHaveTheirIdsTextsAndTabOrder() {
    open();
    QCOMPARE(dialog->windowTitle(), QString("Sayrel"));
    const QList<QPair<int, QString>> expected = {
        {1001, "&Speak"}, {1, "E&xit"}, {1002, "Write to phoneme file"}, {1003, "Write to WAV file"}};
    // The walk starts at the edit box and each button found becomes the start of the next step, so
    // the list checks the whole order: edit box, Speak, Exit, phoneme file, WAV file.
    QWidget* previous = edit();
    for (const auto& [id, text] : expected) {
      auto* button = qobject_cast<QPushButton*>(control(id));
      QVERIFY(button);
      QCOMPARE(button->text(), text);
      QCOMPARE(button->isDefault(), id == 1001);
      QCOMPARE(next_tab_stop(previous), static_cast<QWidget*>(button));
      previous = button;
    }
    QVERIFY(dialog->findChild<QLabel*>()->text() == "Enter text and press Speak.");
    QVERIFY(edit()->hasFocus());
    QVERIFY(messages.isEmpty());
  }

  // A focused button takes Return itself; from the edit box, or with no focus, it goes to the
  // default button, Speak.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("focused");  // the control with the focus; 0 for none
    QTest::addColumn<int>("pressed");
    QTest::newRow("edit box") << 1000 << 1001;
    QTest::newRow("no control") << 0 << 1001;
    QTest::newRow("Speak") << 1001 << 1001;
    QTest::newRow("Exit") << 1 << 1;
    QTest::newRow("phoneme file") << 1002 << 1002;
    QTest::newRow("WAV file") << 1003 << 1003;
  }

  void enterPressesTheFocusedButton() {
    QFETCH(int, focused);
    QFETCH(int, pressed);
    open();
    edit()->setPlainText("Hello.");
    // All four buttons are watched, so a press that reaches a wrong button, or a second one, is
    // noticed as well.
    std::map<int, std::unique_ptr<QSignalSpy>> clicks;
    for (int id : kCommandIds)
      clicks[id] = std::make_unique<QSignalSpy>(button(id), &QAbstractButton::clicked);
    // With 0 the key goes to the dialog itself, and the focus that opening gave the edit box has
    // to be taken away first.
    QWidget* target = dialog.get();
    if (focused) {
      target = control(focused);
      target->setFocus();
      QVERIFY(target->hasFocus());
    } else if (QWidget* focus = QApplication::focusWidget()) {
      focus->clearFocus();
    }
    QTest::keyClick(target, Qt::Key_Return);
    // For the row "phoneme file" the counts must be 0, 0, 1, 0 in the order of kCommandIds.
    for (int id : kCommandIds) QCOMPARE(clicks[id]->count(), id == pressed ? 1 : 0);
    // Return must not have put a line break into the edit box.
    QCOMPARE(edit()->toPlainText(), QString("Hello."));
    // The effects are checked besides the clicks: only Exit hides the dialog, and only the two
    // file commands leave a file.
    QCOMPARE(dialog->isVisible(), pressed != 1);
    QCOMPARE(QFile::exists("test.pho"), pressed == 1002);
    QCOMPARE(QFile::exists("test.wav"), pressed == 1003);
    QVERIFY2(messages.isEmpty(), qPrintable(message_texts().join("; ")));
  }

  // The word whose sound has begun is highlighted, word by word, without moving the cursor;
  // an edit, a stop or the end clears it.
  void theWordBeingSpokenIsHighlighted() {
    QPlainTextEdit box;
    box.setPlainText(QString::fromUtf8("Hello  big\nworld \u00a35"));
    box.moveCursor(QTextCursor::End);
    const std::string engine_text = "Hello  big\nworld 5 pounds";
    vkTarvox tarvox(SAYREL_BUILD_DIR_SHARE);
    tarvox.Init();
    std::string pho;
    std::vector<sayrel::facades::WordPosition> positions;
    QVERIFY(tarvox.TextToPhonemes(engine_text, pho, positions));
    QCOMPARE(positions.size(), size_t(5));
    WordHighlight highlight(&box);
    highlight.Start(engine_text, positions, 16000);
    const int64_t starts[] = {800, 8000, 12000, 20000, 24000};
    for (size_t k = 0; k < positions.size(); ++k) {
      WordHighlight::LineReached(&highlight, positions[k].line, starts[k]);
    }
    highlight.ShowAt(0);
    QCOMPARE(highlight.Highlighted(), QString());
    const std::pair<int64_t, const char*> shown[] = {
        {900, "Hello"}, {8000, "big"}, {15000, "world"}, {20000, "\u00a35"}, {90000, "\u00a35"}};
    for (const auto& [sample, word] : shown) {
      highlight.ShowAt(sample);
      QCOMPARE(highlight.Highlighted(), QString::fromUtf8(word));
    }
    QCOMPARE(box.textCursor().position(), box.toPlainText().size());
    highlight.Stop();
    QCOMPARE(highlight.Highlighted(), QString());
    highlight.Start(engine_text, positions, 16000);
    WordHighlight::LineReached(&highlight, positions[0].line, 0);
    highlight.ShowAt(100);
    QCOMPARE(highlight.Highlighted(), QString("Hello"));
    box.appendPlainText("More.");
    QCOMPARE(highlight.Highlighted(), QString());
  }

  void speakLeavesTheWindowAliveAndTheCommandsInOrder() {
    open();
    edit()->setPlainText("Hello world.");
    click(1001);
    // While it plays only Exit is left, and the text can still be edited.
    for (int id : kCommandIds) QCOMPARE(button(id)->isEnabled(), id == 1);
    QVERIFY(edit()->hasFocus());
    edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit(), " Again.");
    QTRY_VERIFY_WITH_TIMEOUT(button(1001)->isEnabled(), 30000);
    for (int id : kCommandIds) QVERIFY(button(id)->isEnabled());
    QCOMPARE(edit()->toPlainText(), QString("Hello world. Again."));
    QVERIFY(edit()->extraSelections().isEmpty());  // no word is left highlighted
    QVERIFY2(messages.isEmpty(), qPrintable(message_texts().join("; ")));
  }

  // `way` is 0 for the Exit button, 1 for Escape and 2 for closing the window; only Exit ends the
  // dialog as accepted.
  void closingWhileSpeakingStopsTheSpeechAtOnce_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("sentences");
    QTest::newRow("Exit") << 0 << int(QDialog::Accepted) << true;
    QTest::newRow("Escape") << 1 << int(QDialog::Rejected) << true;
    QTest::newRow("close box") << 2 << int(QDialog::Rejected) << true;
    // The player stops between pieces of sound, so it ends the play only once it has made
    // this one; the window goes at once all the same.
    QTest::newRow("Exit in one long sentence") << 0 << int(QDialog::Accepted) << false;
  }

  void closingWhileSpeakingStopsTheSpeechAtOnce() {
    QFETCH(int, way);
    QFETCH(int, result);
    QFETCH(bool, sentences);
    open();
    QString text = long_text(sentences);
    edit()->setPlainText(text);
    bool still_speaking = false;
    QElapsedTimer since_close;
    // The call of exec below blocks in its own event loop, so the steps are queued first and run
    // once that loop has started.
    QTimer::singleShot(0, this, [&] {
      click(1001);
      // Within 100 ms of Speak, while the long text is still being spoken.
      QTimer::singleShot(50, this, [&] {
        // Only recorded here and checked after exec has returned; without it the test could pass
        // on speech that had ended by itself before the close.
        still_speaking = !button(1001)->isEnabled();
        // The clock starts just before the closing action, so the time Speak took to start is not
        // counted.
        since_close.start();
        if (way == 0) click(1);
        if (way == 1) QTest::keyClick(edit(), Qt::Key_Escape);
        if (way == 2) dialog->close();
      });
    });
    QCOMPARE(dialog->exec(), result);
    // Read first after exec, so that the checks below add nothing to the measured time.
    qint64 closing = since_close.elapsed();
    QVERIFY(still_speaking);
    // The bound for ending the dialog is half a second.
    QVERIFY2(closing < 500, qPrintable(QString("the dialog took %1 ms to end").arg(closing)));
    QVERIFY(!dialog->isVisible());
    // The player reports the play's end (Speak comes back) long before it could have made
    // the whole text.
    if (sentences) QTRY_VERIFY_WITH_TIMEOUT(button(1001)->isEnabled(), 1000);
    QCOMPARE(edit()->toPlainText(), text);
    QVERIFY2(messages.isEmpty(), qPrintable(message_texts().join("; ")));
  }

  void speakWithoutASoundCardSaysWhy() {
    QFile config("no-card.conf");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("pcm.!default { type hw card 7 }\n");
    config.close();
    QByteArray null_device = qgetenv("ALSA_CONFIG_PATH");
    auto restore = qScopeGuard([&] { qputenv("ALSA_CONFIG_PATH", null_device); });
    qputenv("ALSA_CONFIG_PATH", QFileInfo(config).absoluteFilePath().toLocal8Bit());
    open();
    edit()->setPlainText("Hello.");
    click(1001);
    QTRY_VERIFY_WITH_TIMEOUT(button(1001)->isEnabled(), 10000);
    QCOMPARE(message_texts(), QStringList{"Sayrel: There was a problem in vkMbrola::Play."});
    QVERIFY2(messages[0].detail.startsWith("Sayrel could not speak the text.\n"
                                           "sound output: cannot open the default device: "),
             qPrintable(messages[0].detail));
  }

  void controlsTellAScreenReaderWhatTheyAre() {
    open();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(edit());
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QString("Text to speak"));
    QVERIFY(!box->text(QAccessible::Description).isEmpty());
    // A set drops repeats, so a size of 4 proves the four descriptions differ; two buttons sharing
    // one would give 3.
    QSet<QString> descriptions;
    for (int id : kCommandIds) {
      QAccessibleInterface* command = QAccessible::queryAccessibleInterface(button(id));
      QCOMPARE(command->role(), QAccessible::Button);
      descriptions << command->text(QAccessible::Description);
    }
    QCOMPARE(descriptions.size(), 4);
    QVERIFY(!descriptions.contains(""));
  }

  void helpPrintsTheUsageWithoutOpeningTheWindow() {
    QProcess sayrel;
    // Runs the real program, so main's option handling is what is tested. A window that opened and
    // stayed would run into the 10 second limit.
    sayrel.start(SAYREL_PROGRAM, {"--help"});
    QVERIFY(sayrel.waitForFinished(10000));
    QCOMPARE(sayrel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sayrel.exitCode(), 0);
    QString usage = sayrel.readAllStandardOutput();
    QVERIFY2(usage.startsWith("Usage: sayrel"), qPrintable(usage));
    QVERIFY(usage.contains("--version"));
  }

  // Each row: the arguments, the environment's display variables, what sayrel must answer.
  void commandLineAnswersWithoutTheWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");  // false: no display variable, no platform chosen
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // how standard output starts; empty: nothing on it
    QTest::addColumn<QString>("err");  // a part of standard error
    QTest::newRow("version") << QStringList{"--version"} << true << 0
                             << "sayrel 1.0.0.1\nCopyright" << "";
    QTest::newRow("verbose version") << QStringList{"--version", "--verbose"} << true << 0
                                     << "sayrel 1.0.0.1\n" << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << ""
                                    << "sayrel: unknown option --bogus\nUsage: sayrel";
    QTest::newRow("stray argument") << QStringList{"notes.txt"} << true << 2 << ""
                                    << "sayrel: unexpected argument notes.txt\nUsage: sayrel";
    QTest::newRow("no display") << QStringList{} << false << 1 << ""
                                << "sayrel: cannot open the window: there is no display";
  }

  void commandLineAnswersWithoutTheWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess sayrel;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!display) {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    }
    sayrel.setProcessEnvironment(environment);
    sayrel.start(SAYREL_PROGRAM, arguments);
    QVERIFY(sayrel.waitForFinished(10000));
    QCOMPARE(sayrel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sayrel.exitCode(), status);
    QString printed = sayrel.readAllStandardOutput(), complaint = sayrel.readAllStandardError();
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QVERIFY2(complaint.contains(err), qPrintable(complaint));
    QCOMPARE(printed.contains("OriginalFilename: Sayrel.EXE"), arguments.contains("--verbose"));
  }

  void emptyTextDoesNothing() {
    open();
    // Exit is left out, as it would end the dialog.
    for (int id : {1001, 1002, 1003}) click(id);
    QVERIFY(messages.isEmpty());
    QVERIFY(!QFile::exists("test.pho"));
    QVERIFY(!QFile::exists("test.wav"));
  }

  // Three spaces are not the empty text of the test above: the command runs and writes a
  // transcription with its closing "#" line.
  void spacesAreConvertedLikeAnyText() {
    open();
    edit()->setPlainText("   ");
    click(1002);
    QVERIFY(messages.isEmpty());
    QVERIFY(read_file("test.pho").endsWith("#\n"));
  }

  // Pasted text goes through the same text-input layer and user's lexicon as
  // tarvox's; without the lexicon the name would be read otherwise.
  void pastedTextAndTheLexiconAreReadAsTarvoxReadsThem() {
    // Folder, lexicon and variable are ready before open, and the tarvox processes started below
    // inherit the variable, so both programs look in the same place.
    QVERIFY(QDir().mkpath("config/sayrel"));
    write_file("config/sayrel/lexicon.txt", "Dengler D EH1 NG L ER0\n");
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath("config").toUtf8());
    // The literal is split before the 5 because a hex escape takes in all hex digits that follow;
    // "\xa35" would be read as one number.
    const QByteArray pasted = "I don\xe2\x80\x99t know \xe2\x80\x94 caf\xc3\xa9 costs \xc2\xa3" "5. Dengler\n";
    write_file("pasted.txt", pasted);
    open();
    edit()->setPlainText(QString::fromUtf8(pasted));
    click(1002);
    QVERIFY(messages.isEmpty());
    QByteArray written = read_file("test.pho");
    QCOMPARE(written, tarvox_transcription("pasted.txt"));
    // The second run has an empty lexicon; its result must differ, which shows that the entry
    // really had an effect and that the equality above is not just both programs ignoring it.
    QVERIFY(written != tarvox_transcription("pasted.txt", {"--lexicon", "/dev/null"}));
  }

  void phonemeFileIsOverwritten() {
    open();
    edit()->setPlainText("Hello world. This is a much longer second sentence than the next.");
    click(1002);
    QByteArray first = read_file("test.pho");
    // The second text is far shorter, so remains of the first file would show in the size.
    edit()->setPlainText("Hi.");
    click(1002);
    QByteArray second = read_file("test.pho");
    QVERIFY(!second.isEmpty());
    QVERIFY(second.size() < first.size());
    QVERIFY(messages.isEmpty());
    // The folder holds nothing else, so no temporary file was left beside the result.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{"test.pho"});
  }

  void wavFileIsWrittenAndSpeakPlays() {
    open();
    edit()->setPlainText("Hello world.");
    click(1003);
    QByteArray wav = read_file("test.wav");
    QVERIFY(wav.startsWith("RIFF"));
    // A WAV file starts with "RIFF", four bytes of length and then "WAVE", hence offset 8. The
    // size check that follows makes sure there is sound after the header.
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    QVERIFY(wav.size() > 16000);
    click(1001);
    QVERIFY2(messages.isEmpty(), qPrintable(message_texts().join("; ")));
  }

  void unwritableTargetsGiveTheirMessagesAndLeaveNothing() {
    QVERIFY(QDir().mkdir("test.pho"));
    QVERIFY(QDir().mkdir("test.wav"));
    open();
    edit()->setPlainText("Hello.");
    click(1002);
    click(1003);
    QTest::qWait(100);  // the player's notifications of the WAV file are no Speak's
    // A folder cannot be opened as the phoneme file, so the engine says so first.
    QCOMPARE(message_texts(), QStringList({"Tarvox: Cannot open output file",
                                           "Sayrel: Could not translate text to phoneme file.",
                                           "Sayrel: There was a problem in vkMbrola::Play."}));
    QVERIFY(messages[1].owned);
    QCOMPARE(messages[0].detail, QString(strerror(EISDIR)));
    for (int i : {1, 2}) {
      QString file = i == 1 ? "test.pho" : "test.wav";
      QVERIFY2(messages[i].detail.startsWith("Sayrel could not write " + file + " in the folder " +
                                             work->path() + ".\n"),
               qPrintable(messages[i].detail));
      QVERIFY2(messages[i].detail.contains(strerror(EISDIR)), qPrintable(messages[i].detail));
    }
    QCOMPARE(QDir().entryList(QDir::Files), QStringList());
  }

  // Opening a pipe for writing waits for a reader, and a device may wait as long: the
  // dialog refuses both at once and leaves them as they are (the test would hang otherwise).
  void pipesAndDevicesAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe without a reader") << "fifo";
    QTest::newRow("link to a device") << "device";
  }

  void pipesAndDevicesAreRefusedAtOnce() {
    QFETCH(QString, kind);
    for (const char* name : {"test.pho", "test.wav"}) {
      if (kind == "fifo")
        QVERIFY(mkfifo(name, 0600) == 0);
      else
        QVERIFY(QFile::link("/dev/zero", name));
    }
    open();
    edit()->setPlainText("Hello.");
    click(1002);
    click(1003);
    expect_write_refusals("only a plain file can be replaced, not a pipe or a device",
                          work->path());
    for (const char* name : {"test.pho", "test.wav"}) {
      QFileInfo target(name);
      QVERIFY(kind == "fifo" ? !target.isFile() && target.exists() : target.isSymLink());
    }
  }

  // Root may write any file, so as root the test runs as the user nobody, by its effective
  // user id, which every thread of the process follows.
  void protectedTargetsAreRefusedAndLeftAsTheyWere_data() {
    // In the row with the protected folder the two files themselves stay writable, so the refusal
    // has to come from the folder.
    QTest::addColumn<bool>("folder_protected");  // else the two files are
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only files") << false << QString("the file is read-only");
    QTest::newRow("read-only folder") << true << QString(strerror(EACCES));
  }

  void protectedTargetsAreRefusedAndLeftAsTheyWere() {
    QFETCH(bool, folder_protected);
    QFETCH(QString, cause);
    open();  // as root still: the player and the dictionary may lie where nobody cannot go
    edit()->setPlainText("Hello.");
    auto as_root_again = qScopeGuard([] {
      if (getuid() == 0) QVERIFY(seteuid(0) == 0);
    });
    if (getuid() == 0) {
      constexpr uid_t kNobody = 65534;
      QVERIFY(chown(qPrintable(work->path()), kNobody, kNobody) == 0);
      if (seteuid(kNobody) != 0) QSKIP("running as root, and the user nobody cannot be taken on");
    }
    for (const char* name : {"test.pho", "test.wav"}) {
      QFile file(name);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("as it was\n");
      file.close();
      if (!folder_protected) QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    }
    if (folder_protected) QVERIFY(QFile::setPermissions(".", QFile::ReadOwner | QFile::ExeOwner));
    click(1002);
    click(1003);
    QFile::setPermissions(".", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expect_write_refusals(cause, work->path());
    QCOMPARE(QDir().entryList(QDir::Files), QStringList({"test.pho", "test.wav"}));
    for (const char* name : {"test.pho", "test.wav"}) QCOMPARE(read_file(name), QByteArray("as it was\n"));
  }

  void missingTemporaryFolderIsNamedByEachCommand() {
    QString missing = work->path() + "/missing";
    QByteArray previous = qgetenv("TMPDIR");
    auto restore = qScopeGuard([&] { qputenv("TMPDIR", previous); });
    qputenv("TMPDIR", missing.toLocal8Bit());
    open();
    edit()->setPlainText("Hello.");
    for (int id : {1001, 1002, 1003}) click(id);
    QCOMPARE(message_texts(), QStringList(3, "Sayrel: Could not translate text to phoneme file."));
    QString cause = "cannot make a temporary file in " + missing + ": " + strerror(ENOENT);
    QString unconverted = "Sayrel could not convert the text into speech sounds.\n" + cause;
    QCOMPARE(messages[0].detail, unconverted);
    QCOMPARE(messages[1].detail,
             "Sayrel could not write test.pho in the folder " + work->path() + ".\n" + cause);
    QCOMPARE(messages[2].detail, unconverted);
    QCOMPARE(QDir().entryList(QDir::Files), QStringList());
  }

  void engineMessageHasNoOwnerAndItsOwnCaption() {
    open();
    edit()->setPlainText("Hello.");
    // The process enters the folder and then removes it, so its working folder no longer exists
    // and a relative name such as test.pho cannot be created.
    QString gone = work->path() + "/gone";
    QVERIFY(QDir().mkdir(gone));
    QVERIFY(QDir::setCurrent(gone));
    QVERIFY(QDir().rmdir(gone));
    click(1002);
    QCOMPARE(message_texts(), QStringList({"Tarvox: Cannot open output file",
                                           "Sayrel: Could not translate text to phoneme file."}));
    QVERIFY(!messages[0].owned);
  }

  void failedSpeechSetUpStillWritesPhonemes() {
    QFile ini("mbroli.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[DATABASE]\nDefault=\n");
    ini.close();
    open();
    QCOMPARE(message_texts(), QStringList{"Sayrel: There was a problem initialising Mbrola."});
    QCOMPARE(messages[0].detail, "Sayrel cannot speak: the speech output could not be set up.\n" +
                                     QDir::current().absoluteFilePath("mbroli.ini") +
                                     ", line 2: Default in [DATABASE]: no voice database is named");
    messages.clear();
    edit()->setPlainText("Hello world.");
    click(1002);
    QVERIFY(messages.isEmpty());
    QVERIFY(read_file("test.pho").endsWith("#\n"));
  }

  // The context menu's Voice submenu chooses the voice the WAV file is spoken with, as
  // tarvox --voice speaks it, and the next run starts with it.
  void theVoiceChosenInTheContextMenuSpeaksAndIsRemembered() {
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath("config").toUtf8());
    write_file("hello.txt", "Hello world.");
    open();
    QCOMPARE(voice_menu_choice("slt (female, American, statistical)"),
             QString("kal16 (male, American, diphone)"));
    edit()->setPlainText("Hello world.");
    click(1003);
    QVERIFY(messages.isEmpty());
    QProcess tarvox;
    tarvox.start(SAYREL_TARVOX, {"--voice", "slt", "--wav", "expected.wav", "hello.txt"});
    QVERIFY(tarvox.waitForFinished(60000) && tarvox.exitCode() == 0);
    QCOMPARE(read_file("test.wav"), read_file("expected.wav"));
    QVERIFY(read_file("config/sayrel/sayrel.ini").contains("Voice=slt"));
    open();
    QCOMPARE(voice_menu_choice(""), QString("slt (female, American, statistical)"));
  }

  void aboutBoxOpensAndClosesLeavingTheText() {
    open();
    edit()->setPlainText("Keep me.");
    QString title, version;
    bool icon_shown = false;
    // The command below blocks while the box is open, so the look inside is queued beforehand and
    // runs in the box's event loop. It copies what it finds, closes the box with Return, and the
    // checks follow once the command has returned.
    QTimer::singleShot(0, [&] {
      QWidget* about = QApplication::activeModalWidget();
      QVERIFY(about);
      title = about->windowTitle();
      for (QLabel* label : about->findChildren<QLabel*>())
        if (label->text().startsWith("Sayrel")) version = label->text();
      // The vector image, drawn at whatever scale the screen has.
      auto* icon = about->findChild<QSvgWidget*>();
      icon_shown = icon && icon->renderer()->isValid() && icon->isVisible();
      QTest::keyClick(about, Qt::Key_Return);
    });
    dialog->OnSysCommand(CSayrelDlg::kAboutCommand);
    QCOMPARE(title, QString("About Sayrel"));
    QCOMPARE(version, QString("Sayrel Version 1.0"));
    QVERIFY(icon_shown);
    QVERIFY(!dialog->windowIcon().isNull());
    QCOMPARE(edit()->toPlainText(), QString("Keep me."));
  }

 private:
  // Opens the context menu, triggers the Voice submenu's entry `choose` (none when empty)
  // and returns the entry that was checked before.
  QString voice_menu_choice(const QString& choose) {
    QString checked;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      QMenu* voices = nullptr;
      for (QAction* action : menu->actions())
        if (action->text() == "&Voice") voices = action->menu();
      QVERIFY(voices);
      for (QAction* action : voices->actions()) {
        if (action->isChecked()) checked = action->text();
        if (action->text() == choose) action->trigger();
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dialog->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dialog.get(), &event);
    return checked;
  }

  // Waits until the window is active, since focus and key presses depend on it. A test that needs
  // a configuration file or an environment variable sets it before calling this.
  void open() {
    dialog = std::make_unique<CSayrelDlg>(nullptr);
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
  }

  // Finds a control by its "controlId" property. A widget without the property reads as 0, so 0 is
  // no usable id; an unknown id gives null.
  QWidget* control(int id) {
    for (QWidget* child : dialog->findChildren<QWidget*>())
      if (child->property("controlId").toInt() == id) return child;
    return nullptr;
  }

  QPlainTextEdit* edit() { return qobject_cast<QPlainTextEdit*>(control(1000)); }
  QAbstractButton* button(int id) { return qobject_cast<QAbstractButton*>(control(id)); }

  // Qt ignores a click on a disabled button, so a command that is not available simply does not
  // run.
  void click(int id) { button(id)->click(); }

  // Declared before the dialog and therefore destroyed after it.
  std::unique_ptr<QTemporaryDir> work;
  std::unique_ptr<CSayrelDlg> dialog;
};

// Supplies a main with a QApplication. The class with Q_OBJECT stands in this source file, so its
// moc output is included below.
QTEST_MAIN(SayrelDialogTest)
#include "sayrel_dialog_test.moc"
