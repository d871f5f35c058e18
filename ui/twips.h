#pragma once

#include <QPoint>
#include <QRect>

// Window geometry is laid out in twips, 1/1440 inch: 15 twips make one pixel at 96 dots per
// inch, and Qt's device-independent pixels scale it on other screens.
constexpr int Twips(int twips) { return twips / 15; }

constexpr QPoint TwipPoint(int x, int y) { return {Twips(x), Twips(y)}; }

constexpr QRect TwipRect(int left, int top, int width, int height) {
  return {Twips(left), Twips(top), Twips(width), Twips(height)};
}
