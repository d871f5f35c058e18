#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where a window's client area of this size stands centred on a screen's free area, moved down
// and right where centring would put its title bar or left edge outside that area: a window
// taller than the screen runs off its foot, never its head, so its caption, close box and the
// buttons at its top stay within reach.
QRect CentredOnScreen(QSize size, QRect available, QMargins frame);

// Places the window by CentredOnScreen on the screen it is on; one not shown yet is on its
// parent's, as the formula window is on the main window's.
void PlaceCentred(QWidget& window);
