// The application object: runs the main dialog and ends when it closes.
#pragma once

#include <QApplication>

namespace sayrel::dialog {

class CSayrelApp : public QApplication {
 public:
  CSayrelApp(int& argc, char** argv);
  // Runs the main dialog modally; false: the application ends when it closes.
  bool InitInstance();
  // Every event passes here: running out of memory in any of them ends the
  // application with a clear message rather than an abort.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace sayrel::dialog
