// The About box: the icon, the program's name and version, and OK.
#pragma once

#include <QDialog>

namespace sayrel::dialog {

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent);
};

}  // namespace sayrel::dialog
