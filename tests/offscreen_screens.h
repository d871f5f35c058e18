#pragma once

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <algorithm>
#include <cstdint>

// Adds a screen of the given device pixel ratio to the right of the others, through the
// offscreen platform's own configuration, and returns it; nullptr on any other platform. The
// ratio comes from the screen's logical dots per inch, as Windows and X11 give it to Qt: the
// platform's own ratio ("dpr") reaches no window from Qt 6.6 on, whose offscreen windows report
// a ratio of their own, always 1.
inline QScreen* AddOffscreenScreen(const QString& name, qreal device_pixel_ratio) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  using Get = QJsonObject (*)(QPlatformNativeInterface*);
  using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  // The platform hands its functions out as untyped addresses.
  const auto address = [native](const char* name) {
    return reinterpret_cast<std::uintptr_t>(native->nativeResourceForIntegration(name));
  };
  auto get = reinterpret_cast<Get>(address("configuration"));
  auto set = reinterpret_cast<Set>(address("setConfiguration"));
  if (get == nullptr || set == nullptr) return nullptr;

  QJsonObject configuration = get(native);
  QJsonArray screens = configuration[QStringLiteral("screens")].toArray();
  // The platform's screens stand side by side in its own pixels; a screen of ratio 2 spans
  // half as many of Qt's.
  int right = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return const_cast<QScreen*>(screen);
    right = std::max(right, screen->handle()->geometry().right() + 1);
  }
  screens.append(QJsonObject{{"name", name},
                             {"x", right},
                             {"y", 0},
                             {"width", 800},
                             {"height", 800},
                             {"logicalDpi", 96 * device_pixel_ratio}});
  configuration[QStringLiteral("screens")] = screens;
  set(configuration, native);
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}
