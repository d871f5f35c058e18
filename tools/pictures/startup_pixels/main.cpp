// Writes pictures as raw pixels into a C++ source for ui/: each as an array of 0xAARRGGBB
// values, row by row, named by its file name, and AllStartupPixels() listing them.
//
//   startup_pixels OUTPUT.cpp PICTURE...

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// The array of one picture, named k_<file name with _ for every other character>.
QString PixelArray(const QImage& image, const QString& symbol) {
  QString text;
  QTextStream out(&text);
  out << "constexpr std::uint32_t " << symbol << "[] = {";
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((y * image.width() + x) % 8 == 0) out << "\n   ";
      out << " 0x" << QString::number(image.pixel(x, y), 16).rightJustified(8, '0') << ",";
    }
  }
  out << "\n};\n\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: startup_pixels OUTPUT.cpp PICTURE...\n", stderr);
    return 2;
  }
  QString source =
      "// Made by tools/pictures/startup_pixels as Tarvolen is built: the pictures the main\n"
      "// window shows at start-up, decoded from ui/assets/ into raw pixels.\n\n"
      "#include \"ui/startup_pixels.h\"\n\n"
      "namespace {\n\n";
  QStringList entries;
  for (int i = 2; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
      std::fprintf(stderr, "startup_pixels: cannot read %s\n", argv[i]);
      return 1;
    }
    const QString file = QFileInfo(path).fileName();
    const QString symbol = "k_" + QString(file).replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    source += PixelArray(image, symbol);
    entries << QString("    {\"%1\", %2, %3, %4},")
                   .arg(file)
                   .arg(image.width())
                   .arg(image.height())
                   .arg(symbol);
  }
  source += "constexpr StartupPixels kAll[] = {\n" + entries.join('\n') +
            "\n};\n\n}  // namespace\n\n"
            "std::span<const StartupPixels> AllStartupPixels() { return kAll; }\n";
  QFile output(QString::fromLocal8Bit(argv[1]));
  const QByteArray bytes = source.toUtf8();
  if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "startup_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
