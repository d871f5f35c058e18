#pragma once

#include <QPoint>
#include <QRect>

// Window geometry is laid out in twips, 1/1440 inch: 15 twips make one pixel at 96 dots per
// inch, and Qt's device-independent pixels scale it on other screens.

// The pixels that a length in twips takes.
constexpr int Pixels(int twips) { return twips / 15; }

// A point and a rectangle given in twips, in pixels.
constexpr QPoint TwipPoint(int x, int y) { return {Pixels(x), Pixels(y)}; }

constexpr QRect TwipRect(int left, int top, int width, int height) {
  return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}
