#pragma once

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <initializer_list>

// The pictures of ui/assets/, drawn at 1x and 2x: those the main window shows at start-up from
// the raw pixels compiled in, the others from :/assets/. A screen of any scale above 1 gets the
// 2x pictures, scaled down rather than the 1x ones blown up.

// A window icon from "<base>-<size>" pictures, such as form1-icon-16 and form1-icon-32.
QIcon WindowIcon(const QString& base, std::initializer_list<int> sizes);

// The arrow rows of a 32-pixel arrow icon, such as "arrow-right", at the screen's own scale,
// so that nothing scales them again: the rows above and below them are empty.
inline constexpr QSize kArrowSize{32, 17};
QPixmap ArrowPicture(const QString& name, qreal device_pixel_ratio);

// A picture kept as PNG, such as the R glyph "r12", at the scale that suits the screen.
QPixmap Picture(const QString& name, qreal device_pixel_ratio);

// True for the events after which a window may stand on a screen of another scale, and so
// needs its pictures picked again.
inline bool MayChangePictureScale(const QEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (event.type() == QEvent::DevicePixelRatioChange) return true;
#endif
  return event.type() == QEvent::ScreenChangeInternal;
}
