/*
 * Turns a fixed list of pictures into a C++ source holding their pixels as constant arrays.
 * WriteRawPixels loads each listed name from the assets folder, writes its array at once and keeps
 * a table line for it. Those lines go out last, as kAll, because the table refers to arrays that
 * must be declared before it.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include "tools/paint_pictures/pictures.h"

const QStringList& StartupPictureFiles() {
  static const QStringList files = [] {
    QStringList names;
    for (const char* base : {"form1-icon-16", "form1-icon-32", "arrow-right", "arrow-left"}) {
      names << QString("%1.xpm").arg(base) << QString("%1@2x.png").arg(base);
    }
    for (const char* glyph : {"r1", "r2", "r3", "r12", "r23", "r31"}) {
      names << QString("%1.png").arg(glyph) << QString("%1@2x.png").arg(glyph);
    }
    return names;
  }();
  return files;
}

bool WriteRawPixels(const QDir& assets, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  QTextStream out(&file);
  out << "// Written by tools/paint-pictures from ui/assets/: the pictures the main window shows\n"
         "// at start-up, as raw ARGB pixels, so that starting needs no image reader.\n\n"
         "#include \"ui/startup_pixels.h\"\n\n"
         "namespace {\n\n";
  QStringList entries;
  for (const QString& name : StartupPictureFiles()) {
    const QImage image = QImage(assets.filePath(name)).convertToFormat(QImage::Format_ARGB32);
    // A picture that cannot be loaded stays null through the conversion, so this one check covers
    // both steps.
    if (image.isNull()) return false;
    QString symbol = name;
    symbol.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    out << "constexpr std::uint32_t k_" << symbol << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Counts pixels across rows, so lines ignore row ends: 30 pixels wide, row 1 starts at
        // index 30, mid-line.
        if ((y * image.width() + x) % 8 == 0) out << "\n   ";
        out << " 0x" << QString::number(image.pixel(x, y), 16).rightJustified(8, '0') << ",";
      }
    }
    out << "\n};\n\n";
    entries << QString("    {\"%1\", %2, %3, k_%4},")
                   .arg(name)
                   .arg(image.width())
                   .arg(image.height())
                   .arg(symbol);
  }
  out << "constexpr StartupPixels kAll[] = {\n"
      << entries.join('\n')
      << "\n};\n\n}  // namespace\n\n"
         "std::span<const StartupPixels> AllStartupPixels() { return kAll; }\n";
  return out.status() == QTextStream::Ok;
}
