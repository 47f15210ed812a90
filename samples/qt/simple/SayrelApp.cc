#include "SayrelApp.h"

#include "SayrelDlg.h"
#include "messages.h"
#include "version.h"

CSayrelApp::CSayrelApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Sayrel"));
  setApplicationVersion(QString::fromLatin1(sayrel_version::kFileVersion));
  setDesktopFileName(QStringLiteral("sayrel"));
  setWindowIcon(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")));
  route_engine_messages();
}

bool CSayrelApp::InitInstance() {
  CSayrelDlg dialog(nullptr);
  dialog.exec();
  return false;
}
