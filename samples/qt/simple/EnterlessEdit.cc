#include "samples/qt/simple/EnterlessEdit.h"

#include <QKeyEvent>

namespace sayrel::dialog {

EnterlessEdit::EnterlessEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  // Scrolls by itself as the caret passes the last line; no scroll bars.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void EnterlessEdit::keyPressEvent(QKeyEvent* event) {
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
    event->ignore();  // on to the dialog, which presses its default button
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace sayrel::dialog
