#include "SayrelApp.h"

#include "SayrelDlg.h"
#include "messages.h"
#include "platform/pending_files.h"
#include "resources.h"
#include "version.h"

CSayrelApp::CSayrelApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Sayrel"));
  setApplicationVersion(QString::fromLatin1(sayrel_version::kFileVersion));
  setDesktopFileName(QStringLiteral("sayrel"));
  load_sayrel_resources();
  setWindowIcon(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")));
  route_engine_messages();
  platform::remove_pending_files_at_the_end();
}

bool CSayrelApp::InitInstance() {
  CSayrelDlg dialog(nullptr);
  dialog.exec();
  return false;
}
