// The R glyphs and the formula picture, typeset with antialiasing.

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <vector>

#include "tools/pictures/paint/pictures.h"

namespace {

const QColor kGlyphPurple(126, 4, 104);
const QColor kTextBlue(0, 0, 255);
const QColor kFormulaBlack(0, 0, 0);

// Sizes are rounded to whole pixels, since setPixelSize takes an int: the subscript of a 17-pixel
// R, 17 * 0.62 = 10.54, is set at 11. Hinting is turned off so that letter shapes and advances
// aren't fitted to the pixel grid.
QFont Font(const QStringList& families, double pixels, bool italic = false, bool bold = false) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(qRound(pixels));
  font.setItalic(italic);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Tried in order: the first installed family that has the character is used.
const QStringList kSerif{"Nimbus Roman", "Times New Roman", "DejaVu Serif"};
const QStringList kChinese{"Noto Sans CJK SC", "Noto Serif CJK SC", "Droid Sans Fallback"};

// A line of typeset text: pieces with their own font and a shift below the baseline.
struct Piece {
  QString text;
  QFont font;
  QColor colour;
  // In pixels, positive downwards; 0 leaves the piece on the baseline.
  double drop = 0;
};
using Run = std::vector<Piece>;

// Measures by the same advances by which Draw moves on, so a run centred by its Width is drawn
// centred.
double Width(const Run& run) {
  double width = 0;
  for (const Piece& piece : run) width += QFontMetricsF(piece.font).horizontalAdvance(piece.text);
  return width;
}

// The baseline is a copy that moves right by each piece's advance. The drop is added for one piece
// alone, so text after a subscript returns to the line. The painter is left with the last piece's
// font and pen.
void Draw(QPainter& painter, const Run& run, QPointF baseline) {
  for (const Piece& piece : run) {
    painter.setFont(piece.font);
    painter.setPen(piece.colour);
    painter.drawText(baseline + QPointF(0, piece.drop), piece.text);
    baseline.rx() += QFontMetricsF(piece.font).horizontalAdvance(piece.text);
  }
}

// Math style: an italic R with an upright subscript.
class Typesetter {
 public:
  Typesetter(double pixels, QColor colour) : pixels_(pixels), colour_(colour) {}

  void R(Run& run, const QString& subscript) const {
    run.push_back({"R", Font(kSerif, pixels_, true), colour_});
    // At 17 pixels the subscript hangs 3.74 below the baseline.
    run.push_back({subscript, Font(kSerif, pixels_ * 0.62), colour_, pixels_ * 0.22});
  }
  void Text(Run& run, const QString& text) const {
    run.push_back({text, Font(kSerif, pixels_), colour_});
  }
  // R1R2 + R2R3 + R3R1 and the like: products of pairs joined by " + ".
  Run Sum(const QStringList& terms) const {
    Run run;
    for (int i = 0; i < terms.size(); ++i) {
      if (i > 0) Text(run, " + ");
      // A space separates factors and isn't drawn: "1 2" gives R1 and R2 side by side.
      for (const QString& subscript : terms[i].split(' ')) R(run, subscript);
    }
    return run;
  }

 private:
  double pixels_;
  QColor colour_;
};

// "R = numerator / denominator" with a horizontal bar, the bar on `axis`.
void DrawFraction(QPainter& painter, const Typesetter& math, const QString& result,
                  const Run& numerator, const Run& denominator, QPointF axis, double pixels) {
  Run left;
  math.R(left, result);
  math.Text(left, " = ");
  // The bar runs at the height of the "=" rather than at its baseline, so this text's baseline
  // lies a third of the size below the axis.
  Draw(painter, left, axis + QPointF(0, pixels * 0.33));
  const double x = axis.x() + Width(left);
  // The bar outreaches the wider of the two by a fifth of the size at either end, 3.4 at size 17.
  const double bar = std::max(Width(numerator), Width(denominator)) + pixels * 0.4;
  // Set after the left side is drawn, because Draw changes the pen.
  painter.setPen(QPen(kFormulaBlack, pixels / 16));
  painter.drawLine(QPointF(x, axis.y()), QPointF(x + bar, axis.y()));
  Draw(painter, numerator, QPointF(x + (bar - Width(numerator)) / 2, axis.y() - pixels * 0.5));
  Draw(painter, denominator, QPointF(x + (bar - Width(denominator)) / 2, axis.y() + pixels * 1.1));
}

// A line of blue text in which R names are set in math style, written as "R3" and the like.
Run Instruction(const QString& text, double pixels) {
  const Typesetter math(pixels, kTextBlue);
  Run run;
  QString plain;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == 'R') {
      run.push_back({plain, Font(kChinese, pixels), kTextBlue});
      plain.clear();
      QString subscript;
      while (i + 1 < text.size() && text[i + 1].isDigit()) subscript += text[++i];
      math.R(run, subscript);
    } else {
      plain += text[i];
    }
  }
  // The text behind the last R has no later R to flush it.
  run.push_back({plain, Font(kChinese, pixels), kTextBlue});
  return run;
}

}  // namespace

QImage PaintGlyph(const QString& subscript, int scale) {
  QImage image(30 * scale, 30 * scale, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // A longer subscript gets a smaller R, to keep the whole glyph within the 30-unit square. The
  // scale goes into the font size here, not into the painter.
  const double pixels = (subscript.size() == 1 ? 24 : 21) * scale;
  Run run;
  Typesetter(pixels, kGlyphPurple).R(run, subscript);
  Draw(painter, run, QPointF((30 * scale - Width(run)) / 2, 21 * scale));
  return image;
}

QImage PaintPrinciple(int scale) {
  QImage image(451 * scale, 499 * scale, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // From here on, coordinates and font sizes are in units of the 451 by 499 page, whatever the
  // scale.
  painter.scale(scale, scale);

  const double text = 16;
  const double formula = 17;
  const Typesetter math(formula, kFormulaBlack);
  const double left = 18;

  Run heading{{"1.", Font(kSerif, text, false, true), kTextBlue}};
  heading.push_back({" 星形电阻转换为三角形电阻:", Font(kChinese, text), kTextBlue});
  Draw(painter, heading, QPointF(left, 34));

  const Run products = math.Sum({"1 2", "2 3", "3 1"});
  const struct {
    const char* result;
    // The star resistance whose number is absent from the result: R12 is divided by R3.
    const char* divisor;
  } star_to_triangle[] = {{"12", "3"}, {"23", "1"}, {"31", "2"}};
  // The axis walks down the page: fractions at 76, 131 and 186, the second heading at 233,
  // fractions at 275, 330 and 385, and the instructions at 440 and 470. Changing a step moves
  // everything below it.
  double axis = 76;
  for (const auto& line : star_to_triangle) {
    DrawFraction(painter, math, line.result, products, math.Sum({line.divisor}),
                 QPointF(left + 24, axis), formula);
    axis += 55;
  }

  Draw(painter, {{"三角形电阻(负载)转换为星形电阻(负载):", Font(kChinese, text), kTextBlue}},
       QPointF(left, axis - 8));
  axis += 34;
  const Run perimeter = math.Sum({"12", "23", "31"});
  const struct {
    const char* result;
    // The two sides that meet at the result's corner: R1 is R12R31 over the sum of all three.
    const char* sides;
  } triangle_to_star[] = {{"1", "12 31"}, {"2", "23 12"}, {"3", "23 31"}};
  for (const auto& line : triangle_to_star) {
    DrawFraction(painter, math, line.result, math.Sum({line.sides}), perimeter,
                 QPointF(left + 24, axis), formula);
    axis += 55;
  }

  Draw(painter, Instruction("请输入星形负载R3,R2,R1.求出相应的三角形负载:R12,R23,R31;", text - 1),
       QPointF(left, axis));
  Draw(painter, Instruction("请输入三角形负载R12,R23,R31;求出相应的星形负载:R3,R2,R1", text - 1),
       QPointF(left, axis + 30));
  return image;
}
