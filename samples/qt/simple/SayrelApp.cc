#include "SayrelApp.h"

#include "SayrelDlg.h"
#include "messages.h"
#include "pending_files.h"
#include "resources.h"
#include "version.h"

CSayrelApp::CSayrelApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Sayrel"));
  setApplicationVersion(QString::fromLatin1(sayrel_version::kFileVersion));
  setDesktopFileName(QStringLiteral("sayrel"));
  load_sayrel_resources();
  setWindowIcon(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")));
  route_engine_messages();
  remove_pending_files_on_signal();
}

bool CSayrelApp::InitInstance() {
  CSayrelDlg dialog(nullptr);
  dialog.exec();
  return false;
}
