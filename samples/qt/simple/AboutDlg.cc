#include "samples/qt/simple/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>

#include "samples/qt/simple/DialogUnits.h"

namespace sayrel::dialog {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Sayrel"));
  DialogUnits units(this);
  setFixedSize(units.size(217, 55));

  // Drawn from the vector image, so it stays sharp at any scale.
  auto* icon = new QSvgWidget(QStringLiteral(":/sayrel/icons/sayrel.svg"), this);
  icon->setGeometry(units.rect(11, 17, 20, 20));

  auto* title = new QLabel(QStringLiteral("Sayrel Version 1.0"), this);
  title->setTextFormat(Qt::PlainText);
  title->setGeometry(units.rect(40, 10, 119, 8));

  auto* second = new QLabel(QStringLiteral("English text to speech"), this);
  second->setGeometry(units.rect(40, 25, 119, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setProperty("controlId", 1);
  ok->setGeometry(units.rect(178, 7, 32, 14));
  // Enter presses the default button, and accept then ends the exec call that shows the box.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace sayrel::dialog
