#include "samples/qt/simple/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace sayrel::dialog {

DialogUnits::DialogUnits(const QWidget* dialog) {
  QFontMetrics metrics(dialog->font());
  // The average width of the Latin letters, as dialog templates measure it.
  base_x_ = (metrics.horizontalAdvance(
                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                 26 +
             1) /
            2;
  base_y_ = metrics.height();
}

// Multiplies before dividing to lose less to truncation: with a base of 7, x = 11 gives 77 / 4 =
// 19.
QRect DialogUnits::rect(int x, int y, int width, int height) const {
  return QRect(x * base_x_ / 4, y * base_y_ / 8, width * base_x_ / 4, height * base_y_ / 8);
}

QSize DialogUnits::size(int width, int height) const {
  return QSize(width * base_x_ / 4, height * base_y_ / 8);
}

}  // namespace sayrel::dialog
