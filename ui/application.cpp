#include "ui/application.h"

#include <QApplication>

#include "ui/qt_translations.h"

void SetUpApplication(QApplication& application) {
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallQtTranslations(application);
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLEN_APP_ID));
}
