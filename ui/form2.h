#pragma once

#include <QDialog>

class Form1;
class QLabel;

// The calculation-principle window: the conversion formulas as one picture, and 关闭.
class Form2 : public QDialog {
  Q_OBJECT

 public:
  explicit Form2(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPicture();

  QLabel* picture_;
  qreal picture_ratio_ = 0;  // the device pixel ratio the picture was last picked for
};

// Makes Form1's 计算原理 button open a new Form2, modal, and return once it is closed.
void AttachCalculationPrinciple(Form1& form1);
