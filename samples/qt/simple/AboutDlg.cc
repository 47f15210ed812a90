#include "samples/qt/simple/AboutDlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "samples/qt/simple/DialogUnits.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Sayrel"));
  DialogUnits units(this);
  setFixedSize(units.size(217, 55));

  auto* icon = new QLabel(this);
  QRect icon_rect = units.rect(11, 17, 20, 20);
  icon->setGeometry(icon_rect);
  icon->setPixmap(QIcon(QStringLiteral(":/sayrel/icons/sayrel-32.png")).pixmap(32, 32));

  auto* title = new QLabel(QStringLiteral("Sayrel Version 1.0"), this);
  title->setTextFormat(Qt::PlainText);
  title->setGeometry(units.rect(40, 10, 119, 8));

  auto* second = new QLabel(QStringLiteral("English text to speech"), this);
  second->setGeometry(units.rect(40, 25, 119, 8));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setProperty("controlId", 1);
  ok->setGeometry(units.rect(178, 7, 32, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
