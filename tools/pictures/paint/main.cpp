// Paints Tarvolen's pictures: into the first folder the window icons and button arrows as
// 16-colour pixel art (XPM at 1x, PNG at 2x) and the R glyphs and the formula picture as PNG at
// 1x and 2x; into the second the program icon for desktops, as PNG at 16 to 256 pixels and as
// a Windows .ico holding the sizes Windows asks for, and the installer's side picture as BMP at
// 100 to 200 per cent. Run it through tools/pictures/paint-pictures; its
// output is committed under ui/assets/ and packaging/icons/.
//
//   paint_pictures ASSETS_FOLDER ICONS_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QString>

#include "tools/pictures/paint/pictures.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    qCritical("usage: paint_pictures ASSETS_FOLDER ICONS_FOLDER");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QDir icons(QString::fromLocal8Bit(argv[2]));
  bool saved = true;
  const auto save = [&](const QImage& image, const QString& name) {
    saved = image.save(out.filePath(name)) && saved;
  };
  for (const int scale : {1, 2}) {
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
    const QString pixelArt = scale == 1 ? QStringLiteral(".xpm") : QStringLiteral(".png");
    // At 2x the 32 px icon, drawn of its own, stands for the 16 px one.
    if (scale == 1) save(PaintNotepadIcon(16, scale), "form1-icon-16" + pixelArt);
    save(PaintNotepadIcon(32, scale), "form1-icon-32" + suffix + pixelArt);
    save(PaintQuestionIcon(scale), "form2-icon-16" + suffix + pixelArt);
    save(PaintArrow(false, scale), "arrow-right" + suffix + pixelArt);
    save(PaintArrow(true, scale), "arrow-left" + suffix + pixelArt);
    for (const char* subscript : {"1", "2", "3", "12", "23", "31"}) {
      save(PaintGlyph(QString::fromLatin1(subscript), scale),
           QStringLiteral("r%1%2.png").arg(QString::fromLatin1(subscript), suffix));
    }
    save(PaintPrinciple(scale), "principle" + suffix + ".png");
  }
  QList<QImage> windows_icons;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QImage icon = PaintProgramIcon(size);
    saved = icon.save(icons.filePath(QStringLiteral("%1.png").arg(size))) && saved;
    if (size != 128) windows_icons << icon;  // Windows scales 256 down; 128 it never asks for
  }
  saved = WriteIco(windows_icons, icons.filePath(QStringLiteral("tarvolen.ico"))) && saved;
  // The installer's side picture at each display scale, so that none is stretched.
  for (const int percent : {100, 125, 150, 175, 200}) {
    const QString name = QStringLiteral("installer-side-%1.bmp").arg(percent);
    saved = PaintInstallerSide(percent).save(icons.filePath(name)) && saved;
  }
  return saved ? 0 : 1;
}
