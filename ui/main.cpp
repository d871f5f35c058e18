// Tarvolen: converts three resistances between the star and the triangle connection.

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "ui/application.h"
#include "ui/form1.h"
#include "ui/form2.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication(app);

  Form1 form1;
  AttachCalculationPrinciple(form1);
  form1.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form1.size(),
                                        form1.screen()->availableGeometry()));
  form1.show();
  return QApplication::exec();
}
