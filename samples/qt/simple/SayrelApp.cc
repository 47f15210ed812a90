#include "samples/qt/simple/SayrelApp.h"

#include <cstdlib>
#include <new>

#include "platform/out_of_memory.h"
#include "platform/pending_files.h"
#include "samples/qt/simple/SayrelDlg.h"
#include "samples/qt/simple/messages.h"
#include "samples/qt/simple/resources.h"
#include "samples/qt/simple/version.h"

namespace sayrel::dialog {

CSayrelApp::CSayrelApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Sayrel"));
  setApplicationVersion(QString::fromLatin1(sayrel_version::kFileVersion));
  setDesktopFileName(QStringLiteral("sayrel"));
  // Must come before the icon, whose ":/" path is looked up in these resources.
  load_sayrel_resources();
  setWindowIcon(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")));
  platform::remove_pending_files_at_the_end();
}

bool CSayrelApp::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // Exits here, so the exception does not travel on through Qt's event loop.
    std::exit(platform::report_out_of_memory("sayrel"));
  }
}

bool CSayrelApp::InitInstance() {
  CSayrelDlg dialog(nullptr);
  dialog.exec();
  return false;
}

}  // namespace sayrel::dialog
