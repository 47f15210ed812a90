#include "samples/qt/simple/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <cstring>

namespace sayrel::dialog {

namespace {

MessageSink& current_sink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

void show_message(QWidget* owner, const QString& text, const QString& caption,
                  const QString& detail) {
  if (current_sink()) {
    current_sink()(owner, text, caption, detail);
    return;
  }
  // A command may be running with the busy cursor; the box wants the arrow.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
  box.setInformativeText(detail);
  box.exec();
  QApplication::restoreOverrideCursor();
}

void set_message_sink(MessageSink sink) { current_sink() = std::move(sink); }

// The engine shows its box right after the call that failed, so errno still tells why.
void show_engine_message(const char* text, const char* caption) {
  int cause = errno;
  show_message(nullptr, QString::fromLocal8Bit(text), QString::fromLocal8Bit(caption),
               cause ? QString::fromLocal8Bit(std::strerror(cause)) : QString());
}

}  // namespace sayrel::dialog
