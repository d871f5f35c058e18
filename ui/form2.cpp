#include "ui/form2.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/form1.h"
#include "ui/keys.h"
#include "ui/pictures.h"
#include "ui/placement.h"
#include "ui/twips.h"

namespace {

// What the picture shows, for a screen reader.
const QString kPictureText = QStringLiteral(
    "1. 星形电阻转换为三角形电阻:\n"
    "R12 = (R1×R2 + R2×R3 + R3×R1) / R3\n"
    "R23 = (R1×R2 + R2×R3 + R3×R1) / R1\n"
    "R31 = (R1×R2 + R2×R3 + R3×R1) / R2\n"
    "三角形电阻(负载)转换为星形电阻(负载):\n"
    "R1 = R12×R31 / (R12 + R23 + R31)\n"
    "R2 = R23×R12 / (R12 + R23 + R31)\n"
    "R3 = R23×R31 / (R12 + R23 + R31)\n"
    "请输入星形负载R3,R2,R1.求出相应的三角形负载:R12,R23,R31;\n"
    "请输入三角形负载R12,R23,R31;求出相应的星形负载:R3,R2,R1");

}  // namespace

Form2::Form2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      picture_(new QLabel(this)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Tarvolen 计算原理  -  [编程: Dovrek]"));
  setWindowIcon(WindowIcon(QStringLiteral("form2-icon"), {16}));
  setFixedSize(Pixels(6750), Pixels(7500));

  // The 451 x 499 picture in the 450 x 500 window is one column wider and one row shorter: its
  // last column is cut off, and the window's own colour shows in the last row.
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setGeometry(0, 0, width(), height() - 1);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture_->setAccessibleName(QStringLiteral("计算原理"));
  picture_->setAccessibleDescription(kPictureText);
  ShowPicture();

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setAutoDefault(false);  // not the default button, which Enter would press anywhere
  close->setGeometry(TwipRect(5400, 240, 1095, 375));
  close->setFocus();
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// The picture comes at the scale of the screen the window is on.
bool Form2::event(QEvent* event) {
  if (MayChangePictureScale(*event) && devicePixelRatioF() != picture_ratio_) ShowPicture();
  return QDialog::event(event);
}

void Form2::ShowPicture() {
  picture_ratio_ = devicePixelRatioF();
  picture_->setPixmap(Picture(QStringLiteral("principle"), picture_ratio_));
}

// Escape would close a dialog; this one closes only by its button or its close box. Enter and
// the keypad's Enter press the focused button, as on Windows, though it is not the default one.
void Form2::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) return;
  if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
      button != nullptr && IsPlainEnter(*event)) {
    button->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AttachCalculationPrinciple(Form1& form1) {
  QObject::connect(&form1, &Form1::Command3Clicked, &form1, [&form1] {
    Form2 form2(&form1);
    PlaceCentred(form2);
    form2.exec();
  });
}
