// The 16-colour pictures, drawn without antialiasing in the classic 16-colour palette.

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "tools/pictures/paint/pictures.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kOlive(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kPurple(128, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

QImage Blank(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Pixel art grows by whole pixels, so that it stays as crisp at 2x.
QImage Enlarged(const QImage& image, int scale) {
  return scale == 1
             ? image
             : image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The letters of pictures given pixel by pixel.
QColor ColourOfLetter(char letter) {
  switch (letter) {
    case 'k':
      return kBlack;
    case 'w':
      return kWhite;
    case 'g':
      return kGray;
    case 't':
      return kTeal;
    case 'b':
      return kBlue;
    case 'y':
      return kYellow;
    case 'o':
      return kOlive;
    case 'm':
      return kMaroon;
    default:
      return kRed;
  }
}

// A picture given as rows of letters, one letter a pixel; '.' is transparent.
QImage FromRows(const char* const* rows, int size) {
  QImage image = Blank(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (rows[y][x] != '.') image.setPixelColor(x, y, ColourOfLetter(rows[y][x]));
    }
  }
  return image;
}

// A polygon or polyline from x, y pairs.
QPolygon Points(std::initializer_list<int> coordinates) {
  QPolygon points;
  for (auto xy = coordinates.begin(); xy + 1 < coordinates.end(); xy += 2)
    points << QPoint(xy[0], xy[1]);
  return points;
}

void DrawNotepad(QPainter& painter) {
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(kWhite);
  painter.drawRect(2, 6, 20, 23);
  painter.setPen(QPen(kTeal, 1));
  for (int y = 12; y <= 26; y += 4) painter.drawLine(4, y, 20, y);
  painter.setPen(QPen(kBlue, 1));  // what has been written so far
  painter.drawPolyline(Points({4, 15, 5, 13, 6, 15, 7, 13, 8, 15, 9, 13, 10, 15}));
  painter.drawPolyline(Points({4, 19, 5, 17, 6, 19, 7, 17, 8, 19}));
  painter.setPen(QPen(kGray, 1));  // the spiral binding
  painter.setBrush(Qt::NoBrush);
  for (int x = 4; x <= 19; x += 3) painter.drawRect(x, 3, 1, 5);
}

void DrawPencil(QPainter& painter) {
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(kYellow);
  painter.drawPolygon(Points({15, 16, 27, 4, 30, 7, 18, 19}));
  painter.setBrush(kSilver);  // the ferrule
  painter.drawPolygon(Points({27, 4, 29, 2, 31, 4, 30, 7}));
  painter.setBrush(kOlive);  // the sharpened wood
  painter.drawPolygon(Points({15, 16, 18, 19, 12, 22}));
  painter.setPen(QPen(kBlack, 2));  // the lead, writing
  painter.drawPoint(12, 21);
}

void DrawGlove(QPainter& painter) {
  painter.setPen(QPen(kBlack, 1));
  painter.setBrush(kWhite);
  painter.drawPolygon(Points({24, 23, 29, 28, 27, 31, 21, 26}));  // the cuff
  painter.drawEllipse(16, 14, 11, 11);                            // the back of the hand
  painter.drawEllipse(12, 18, 7, 5);                              // the fingers under the pencil
  painter.drawEllipse(15, 12, 6, 5);                              // the thumb over it
  painter.drawLine(20, 20, 23, 17);                               // stitching on the back
  painter.drawLine(22, 22, 25, 19);
}

// At 16 pixels the picture is set pixel by pixel: painted shapes would blur into each other.
QImage SmallNotepad() {
  static const char* const kRows[16] = {
      "..g.g.g.g.....kk",  //
      ".kgkgkgkgk...kyk",  //
      ".kwwwwwwwk..kyyk",  //
      ".kwttttttk.kyyk.",  //
      ".kwwwwwwwkkyyk..",  //
      ".kwbbtbtkkyyk...",  //
      ".kwwwwwkyyyk....",  //
      ".kwtttkyykkk....",  //
      ".kwwwkokkwwwk...",  //
      ".kwbtkkkwwwwwk..",  //
      ".kwwwwkwwkwkwk..",  //
      ".kwtttkwwwkwwk..",  //
      ".kwwwwwkwwwwwkk.",  //
      ".kkkkkkkkkwwkwwk",  //
      "..........kwwwwk",  //
      "...........kkkk.",  //
  };
  return FromRows(kRows, 16);
}

}  // namespace

QImage PaintNotepadIcon(int size, int scale) {
  if (size == 16) return Enlarged(SmallNotepad(), scale);
  QImage image = Blank(size * scale);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.scale(size * scale / 32.0, size * scale / 32.0);
  DrawNotepad(painter);
  DrawPencil(painter);
  DrawGlove(painter);
  return image;
}

QImage PaintProgramIcon(int size) {
  switch (size) {
    case 16:
    case 32:
    case 48:
      return PaintNotepadIcon(size, 1);
    case 24:  // too small to paint the shapes in: the 16-pixel picture, every other pixel doubled
      return SmallNotepad().scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    default:  // the 32-pixel picture grown by whole pixels
      return Enlarged(PaintNotepadIcon(32, 1), size / 32);
  }
}

QImage PaintQuestionIcon(int scale) {
  static const char* const kRows[16] = {
      "mmmmmmmmmmmmmmmm",  //
      "mrrrrrrrrrrrrrrm",  //
      "mkrrrrrrrrrrrrrm",  //
      "mkkrrrrrrbbbbrrm",  //
      "mkwkrrrrbbrrbbrm",  //
      "mkwwkrrrrrrrbbrm",  //
      "mkwwwkrrrrrbbrrm",  //
      "mkwwwwkrrrbbrrrm",  //
      "mkwwwwwkrrbbrrrm",  //
      "mkwwwkkkkrrrrrrm",  //
      "mkwkwkrrrrbbrrrm",  //
      "mkkrkwkrrrbbrrrm",  //
      "mkrrrkwkrrrrrrrm",  //
      "mrrrrrkkrrrrrrrm",  //
      "mrrrrrrrrrrrrrrm",  //
      "mmmmmmmmmmmmmmmm",  //
  };
  return Enlarged(FromRows(kRows, 16), scale);
}

QImage PaintArrow(bool mirrored, int scale) {
  // A shaft and a head pointing right, with the head filling rows 7 to 23.
  const auto inside = [](int x, int y) {
    const bool shaft = x >= 2 && x <= 18 && y >= 11 && y <= 19;
    const bool head = x >= 18 && x <= 29 && 11 * std::abs(y - 15) <= 8 * (29 - x);
    return shaft || head;
  };
  QImage image = Blank(32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (!inside(x, y)) continue;
      QColor colour = (x + y) % 2 == 0 ? kNavy : kPurple;
      if (!inside(x, y - 1)) {
        colour = kBlue;  // the outline along the upper edge
      } else if (!inside(x, y - 2)) {
        colour = kSilver;  // and the light line under it
      }
      image.setPixelColor(mirrored ? 31 - x : x, y, colour);
    }
  }
  return Enlarged(image, scale);
}

QImage PaintInstallerSide(int percent) {
  // The picture's place is 164 x 314 pixels at 96 dpi with the usual dialog font, but its size
  // follows the installer's font: painted twice as large, it is shown centred and cut to fit,
  // never stretched.
  const int width = 164 * percent / 50;
  const int height = 314 * percent / 50;
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kTeal);
  QPainter painter(&image);
  const double unit = height / 4.0;  // a quarter of the picture, half its place
  const QPoint centre(width / 2, height / 2);
  const auto at = [&](double x, double y) {
    return centre + QPoint(static_cast<int>(x * unit), static_cast<int>(y * unit));
  };
  // The program's icon, grown by whole pixels.
  const int grow = std::max(2, 2 * percent / 100);
  const QImage icon = Enlarged(PaintNotepadIcon(32, 1), grow);
  painter.drawImage(at(0, -0.72) - QPoint(icon.width() / 2, icon.height() / 2), icon);
  // The star and the triangle the program converts between, in lines of whole pixels.
  const int line = std::max(2, (2 * percent + 50) / 100);
  painter.setPen(QPen(kWhite, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  const QPoint middle = at(0, 0.08);
  painter.drawLine(middle, at(0, -0.22));
  painter.drawLine(middle, at(-0.26, 0.24));
  painter.drawLine(middle, at(0.26, 0.24));
  painter.setPen(QPen(kYellow, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawPolygon(QPolygon({at(0, 0.42), at(-0.32, 0.80), at(0.32, 0.80)}));
  return image;
}
