// The dialog's multi-line edit box. It leaves Enter to the dialog, so that
// Enter presses the default button, and Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>

namespace sayrel::dialog {

class EnterlessEdit : public QPlainTextEdit {
 public:
  explicit EnterlessEdit(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace sayrel::dialog
