#include "ui/pictures.h"

#include <QImage>

namespace {

constexpr int kArrowTopRow = 7;

QString Path(const QString& name) { return QStringLiteral(":/assets/") + name; }

// 16-colour pixel art is kept as XPM at 1x; everything at 2x, and the glyphs, as PNG.
QImage Load(const QString& name, int scale, const char* one_x_suffix) {
  return QImage(
      Path(scale == 1 ? name + QLatin1String(one_x_suffix) : name + QStringLiteral("@2x.png")));
}

}  // namespace

QIcon WindowIcon(const QString& base, std::initializer_list<int> sizes) {
  QIcon icon;
  for (const int size : sizes) {
    const QString name = QStringLiteral("%1-%2").arg(base).arg(size);
    icon.addFile(Path(name + QStringLiteral(".xpm")), QSize(size, size));
    icon.addFile(Path(name + QStringLiteral("@2x.png")), QSize(size, size) * 2);
  }
  return icon;
}

QIcon ArrowPicture(const QString& name) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap rows = QPixmap::fromImage(Load(name, scale, ".xpm")
                                          .copy(0, kArrowTopRow * scale, kArrowSize.width() * scale,
                                                kArrowSize.height() * scale));
    rows.setDevicePixelRatio(scale);
    icon.addPixmap(rows);
  }
  return icon;
}

QPixmap Picture(const QString& name, qreal device_pixel_ratio) {
  const int scale = device_pixel_ratio > 1 ? 2 : 1;
  QPixmap picture = QPixmap::fromImage(Load(name, scale, ".png"));
  picture.setDevicePixelRatio(scale);
  return picture;
}
