// Drives the real Sayrel dialog: its controls, its commands and their messages.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <unistd.h>

#include "SayrelDlg.h"
#include "messages.h"

namespace {

struct Message {
  bool owned;
  QString text;
  QString caption;
};

QList<Message> messages;

void capture(QWidget* owner, const QString& text, const QString& caption) {
  messages.append({owner != nullptr, text, caption});
}

QStringList message_texts() {
  QStringList texts;
  for (const Message& message : messages) texts << message.caption + ": " + message.text;
  return texts;
}

// Where Tab moves the focus from `widget`.
QWidget* next_tab_stop(QWidget* widget) {
  QWidget* next = widget->nextInFocusChain();
  while (next != widget && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(widget->window())))
    next = next->nextInFocusChain();
  return next;
}

QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// tarvox's ".pho" text of the file `input`, with the further `options`.
QByteArray tarvox_transcription(const QString& input, const QStringList& options = {}) {
  QProcess tarvox;
  tarvox.start(SAYREL_BUILD_DIR "/bin/tarvox", options + QStringList{input});
  if (!tarvox.waitForFinished(60000) || tarvox.exitCode() != 0) return "tarvox failed";
  return tarvox.readAllStandardOutput();
}

}  // namespace

class SayrelDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(work->path()));
    messages.clear();
    set_message_sink(capture);
    route_engine_messages();
  }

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
    QVERIFY(edit()->hasFocus() || QApplication::focusWidget() == nullptr);
    QVERIFY(messages.isEmpty());
  }

  void enterPressesSpeakInsteadOfANewLine() {
    open();
    edit()->setPlainText("Hello");
    QSignalSpy speak(qobject_cast<QAbstractButton*>(control(1001)), &QAbstractButton::clicked);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(edit()->toPlainText(), QString("Hello"));
    QCOMPARE(speak.count(), 1);
  }

  void emptyTextDoesNothing() {
    open();
    for (int id : {1001, 1002, 1003}) click(id);
    QVERIFY(messages.isEmpty());
    QVERIFY(!QFile::exists("test.pho"));
    QVERIFY(!QFile::exists("test.wav"));
  }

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
    QVERIFY(QDir().mkpath("config/sayrel"));
    write_file("config/sayrel/lexicon.txt", "Dengler D EH1 NG L ER0\n");
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath("config").toUtf8());
    const QByteArray pasted = "I don\xe2\x80\x99t know \xe2\x80\x94 caf\xc3\xa9 costs \xc2\xa3" "5. Dengler\n";
    write_file("pasted.txt", pasted);
    open();
    edit()->setPlainText(QString::fromUtf8(pasted));
    click(1002);
    QVERIFY(messages.isEmpty());
    QByteArray written = read_file("test.pho");
    QCOMPARE(written, tarvox_transcription("pasted.txt"));
    QVERIFY(written != tarvox_transcription("pasted.txt", {"--lexicon", "/dev/null"}));
  }

  void phonemeFileIsOverwritten() {
    open();
    edit()->setPlainText("Hello world. This is a much longer second sentence than the next.");
    click(1002);
    QByteArray first = read_file("test.pho");
    edit()->setPlainText("Hi.");
    click(1002);
    QByteArray second = read_file("test.pho");
    QVERIFY(!second.isEmpty());
    QVERIFY(second.size() < first.size());
    QVERIFY(messages.isEmpty());
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{"test.pho"});
  }

  void wavFileIsWrittenAndSpeakPlays() {
    open();
    edit()->setPlainText("Hello world.");
    click(1003);
    QByteArray wav = read_file("test.wav");
    QVERIFY(wav.startsWith("RIFF"));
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
    // A folder cannot be opened as the phoneme file, so the engine says so first.
    QCOMPARE(message_texts(), QStringList({"Tarvox: Cannot open output file",
                                           "Sayrel: Could not translate text to phoneme file.",
                                           "Sayrel: There was a problem in vkMbrola::Play."}));
    QVERIFY(messages[1].owned);
    QCOMPARE(QDir().entryList(QDir::Files), QStringList());
  }

  void engineMessageHasNoOwnerAndItsOwnCaption() {
    open();
    edit()->setPlainText("Hello.");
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
    messages.clear();
    edit()->setPlainText("Hello world.");
    click(1002);
    QVERIFY(messages.isEmpty());
    QVERIFY(read_file("test.pho").endsWith("#\n"));
  }

  void aboutBoxOpensAndClosesLeavingTheText() {
    open();
    edit()->setPlainText("Keep me.");
    QString title, version;
    bool icon_shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* about = QApplication::activeModalWidget();
      QVERIFY(about);
      title = about->windowTitle();
      for (QLabel* label : about->findChildren<QLabel*>())
        if (label->text().startsWith("Sayrel")) version = label->text();
        else if (!label->pixmap().isNull()) icon_shown = true;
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
  void open() {
    dialog = std::make_unique<CSayrelDlg>(nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  }

  QWidget* control(int id) {
    for (QWidget* child : dialog->findChildren<QWidget*>())
      if (child->property("controlId").toInt() == id) return child;
    return nullptr;
  }

  QPlainTextEdit* edit() { return qobject_cast<QPlainTextEdit*>(control(1000)); }

  void click(int id) { qobject_cast<QAbstractButton*>(control(id))->click(); }

  std::unique_ptr<QTemporaryDir> work;
  std::unique_ptr<CSayrelDlg> dialog;
};

QTEST_MAIN(SayrelDialogTest)
#include "sayrel_dialog_test.moc"
