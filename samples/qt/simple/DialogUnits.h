// Places controls by dialog units, so the layout keeps its proportions with
// whatever font the desktop gives: a horizontal unit is a quarter of the
// average character width, a vertical one an eighth of the character height.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace sayrel::dialog {

class DialogUnits {
 public:
  explicit DialogUnits(const QWidget* dialog);
  QRect rect(int x, int y, int width, int height) const;
  QSize size(int width, int height) const;

 private:
  int base_x_;
  int base_y_;
};

}  // namespace sayrel::dialog
