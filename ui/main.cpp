// Tarvolen: converts three resistances between the star and the triangle connection.

#include <QApplication>

#include "ui/application.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/placement.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication(app);

  Form1 form1;
  AttachCalculationPrinciple(form1);
  PlaceCentred(form1);
  form1.show();
  return QApplication::exec();
}
