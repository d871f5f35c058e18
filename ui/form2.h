#pragma once

#include <QDialog>

class Form1;

// The calculation-principle window: the conversion formulas as one picture, and 关闭.
class Form2 : public QDialog {
  Q_OBJECT

 public:
  explicit Form2(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPixmap picture_;
};

// Makes Form1's 计算原理 button open a new Form2, modal, and return once it is closed.
void AttachCalculationPrinciple(Form1& form1);
