#include "ui/pictures.h"

#include <QImage>
#include <algorithm>

#include "ui/startup_pixels.h"

namespace {

constexpr int kArrowTopRow = 7;

QString Path(const QString& name) { return QStringLiteral(":/assets/") + name; }

// A picture of ui/assets/ by its file name. Those shown at start-up are compiled in as raw
// pixels; the others are read with their format named, so that no image plugin is asked
// whether it can read them.
QImage LoadFile(const QString& file, const char* format) {
  const std::span<const StartupPixels> compiled = AllStartupPixels();
  const QByteArray name = file.toLatin1();
  const auto raw = std::find_if(compiled.begin(), compiled.end(), [&](const StartupPixels& pixels) {
    return pixels.file == std::string_view(name.constData(), static_cast<std::size_t>(name.size()));
  });
  if (raw != compiled.end()) {
    return QImage(reinterpret_cast<const uchar*>(raw->argb), raw->width, raw->height,
                  raw->width * 4, QImage::Format_ARGB32);
  }
  return QImage(Path(file), format);
}

// 16-colour pixel art is kept as XPM at 1x; everything at 2x, and the glyphs, as PNG.
QImage Load(const QString& name, int scale, bool xpm_at_1x) {
  if (scale == 1 && xpm_at_1x) return LoadFile(name + QStringLiteral(".xpm"), "XPM");
  return LoadFile(name + (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png")), "PNG");
}

// Any screen denser than 1x takes the 2x pictures, scaled down rather than 1x blown up.
int PictureScale(qreal device_pixel_ratio) { return device_pixel_ratio > 1 ? 2 : 1; }

}  // namespace

QIcon WindowIcon(const QString& base, std::initializer_list<int> sizes) {
  QIcon icon;
  for (const int size : sizes) {
    const QString name = QStringLiteral("%1-%2").arg(base).arg(size);
    icon.addPixmap(QPixmap::fromImage(Load(name, 1, true)));
    // A size drawn of its own at twice this one stands for this one at 2x.
    if (std::find(sizes.begin(), sizes.end(), 2 * size) == sizes.end())
      icon.addPixmap(QPixmap::fromImage(Load(name, 2, true)));
  }
  return icon;
}

QPixmap ArrowPicture(const QString& name, qreal device_pixel_ratio) {
  // Pixel art is widened pixel by pixel from its 1x copy (the 2x one, for the page, is the
  // same picture with each pixel doubled): blending neighbours, as a smooth scaling would,
  // smears it.
  QImage rows = Load(name, 1, true).copy(0, kArrowTopRow, kArrowSize.width(), kArrowSize.height());
  const QSize device_size = kArrowSize * device_pixel_ratio;
  if (rows.size() != device_size) {
    rows = rows.scaled(device_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  QPixmap picture = QPixmap::fromImage(rows);
  picture.setDevicePixelRatio(device_pixel_ratio);
  return picture;
}

QPixmap Picture(const QString& name, qreal device_pixel_ratio) {
  const int scale = PictureScale(device_pixel_ratio);
  QPixmap picture = QPixmap::fromImage(Load(name, scale, false));
  picture.setDevicePixelRatio(scale);
  return picture;
}
