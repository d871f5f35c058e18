#include "ui/application.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "ui/accessibility.h"
#include "ui/qt_translations.h"

void SetUpApplication(QApplication& application) {
  // Also the class of the X11 window (WM_CLASS), which the desktop entry's StartupWMClass
  // names, whichever name the program was started by.
  QCoreApplication::setApplicationName(QStringLiteral("Tarvolen"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallQtTranslations(application);
  QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLEN_APP_ID));
  InstallAccessibleWidgets();
#ifdef Q_OS_WIN
  // The installer and the uninstaller look for this mutex to ask the user to close Tarvolen
  // before they replace or remove its files. In the global namespace it is seen from every
  // session; Windows drops it when the program ends.
  CreateMutexW(nullptr, FALSE, L"Global\\" TARVOLEN_APP_ID);
#endif
}
