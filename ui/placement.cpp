#include "ui/placement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QRect CentredOnScreen(QSize size, QRect available, QMargins frame) {
  QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
  placed.moveTo(std::max(placed.left(), available.left() + frame.left()),
                std::max(placed.top(), available.top() + frame.top()));
  return placed;
}

namespace {

// The frame the window system puts around this window, as far as it is known before the
// window is shown: its native window is made for the asking. Empty where it is not known yet,
// as on X11 before the window manager has framed the window, whose window managers keep a
// title bar on the screen themselves.
QMargins KnownFrame(QWidget& window) {
  window.winId();
  return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
}

}  // namespace

void PlaceCentred(QWidget& window) {
  // Read before KnownFrame makes the native window, which starts on the first screen.
  const QScreen* screen = window.screen();
  window.setGeometry(
      CentredOnScreen(window.size(), screen->availableGeometry(), KnownFrame(window)));
}
