// The floor for start-up figures: a bare Qt window showing one label of Chinese text.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("电阻换算，轻松完成"));
  label.show();
  return QApplication::exec();
}
