#include "samples/qt/simple/SayrelApp.h"

#include "facades/pending_files.h"
#include "samples/qt/simple/SayrelDlg.h"
#include "samples/qt/simple/messages.h"
#include "samples/qt/simple/resources.h"
#include "samples/qt/simple/version.h"

CSayrelApp::CSayrelApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Sayrel"));
  setApplicationVersion(QString::fromLatin1(sayrel_version::kFileVersion));
  setDesktopFileName(QStringLiteral("sayrel"));
  load_sayrel_resources();
  setWindowIcon(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")));
  remove_pending_files_on_signal();
}

bool CSayrelApp::InitInstance() {
  CSayrelDlg dialog(nullptr);
  dialog.exec();
  return false;
}
