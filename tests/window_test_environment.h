#pragma once

#include <QtGlobal>

// The window tests compare pixels and texts as a standard desktop shows them: one device pixel
// per pixel at 96 dots per inch, Qt's own style and palette, English, and the offscreen
// platform. Whatever the desktop around them sets is put aside before the application starts,
// so the tests hold wherever they run.
inline void PinWindowTestEnvironment() {
  for (const char* name :
       {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
        "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR",
        "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "LANGUAGE",
        "LC_ALL", "LC_MESSAGES"}) {
    qunsetenv(name);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LANG", "C.UTF-8");
#ifdef Q_OS_WIN
  // Qt's offscreen platform reads fonts from a folder of its own, empty on Windows: give it
  // the system's.
  qputenv("QT_QPA_FONTDIR", qgetenv("WINDIR") + "\\Fonts");
#endif
}
