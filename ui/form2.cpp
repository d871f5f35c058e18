#include "ui/form2.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/form1.h"
#include "ui/pictures.h"
#include "ui/twips.h"

Form2::Form2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      picture_(Picture(QStringLiteral("principle"), devicePixelRatioF())) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Tarvolen 计算原理  -  [编程: Dovrek]"));
  setWindowIcon(WindowIcon(QStringLiteral("form2-icon"), {16}));
  setFixedSize(Twips(6750), Twips(7500));

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setAutoDefault(false);  // Enter presses nothing
  close->setGeometry(TwipRect(5400, 240, 1095, 375));
  close->setFocus();
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// The picture is one column wider and one row shorter than the window: its last column is
// cut off and the window's own colour shows in the last row.
void Form2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

// Escape would close a dialog; this one closes only by its button or its close box.
void Form2::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) return;
  QDialog::keyPressEvent(event);
}

void AttachCalculationPrinciple(Form1& form1) {
  QObject::connect(&form1, &Form1::Command3Clicked, &form1, [&form1] {
    Form2 form2(&form1);
    form2.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form2.size(),
                                          form1.screen()->availableGeometry()));
    form2.exec();
  });
}
