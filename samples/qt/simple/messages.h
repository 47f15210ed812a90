// Every message box of the program goes through here, so that tests can
// capture them instead of blocking on a modal box.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace sayrel::dialog {

// Receives the owner (null for none), the text, the caption and the detail.
using MessageSink = std::function<void(QWidget* owner, const QString& text, const QString& caption,
                                       const QString& detail)>;

// Shows a message box with one OK button, modal to `owner` when there is one; `detail`, the
// cause when one is known, goes below the text.
void show_message(QWidget* owner, const QString& text, const QString& caption,
                  const QString& detail = QString());
// Replaces where messages go; an empty sink restores the real message box.
void set_message_sink(MessageSink sink);
// The engine's owner-less message box ("Cannot open output file"), shown here; the hook
// the dialog gives its vkTarvox.
void show_engine_message(const char* text, const char* caption);

}  // namespace sayrel::dialog
