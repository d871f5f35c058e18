// The Windows icon format: a directory of entries, then their images. The 256-pixel image is
// stored as PNG, the others as 32-bit bitmaps with their transparency mask, which every part of
// Windows reads.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include "tools/pictures/paint/pictures.h"

namespace {

void Append16(QByteArray& out, quint16 value) {
  const quint16 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& out, quint32 value) {
  const quint32 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray Png(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") ? png : QByteArray();
}

// A bitmap as an icon holds it: the header gives twice the height, for the colours (blue,
// green, red, alpha) and then the mask (a bit a pixel, set where transparent), each bottom-up.
QByteArray IconBitmap(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  const int mask_row_bytes = (width + 31) / 32 * 4;
  QByteArray bitmap;
  Append32(bitmap, 40);  // the header's size
  Append32(bitmap, static_cast<quint32>(width));
  Append32(bitmap, static_cast<quint32>(2 * height));
  Append16(bitmap, 1);   // planes
  Append16(bitmap, 32);  // bits per pixel
  Append32(bitmap, 0);   // uncompressed
  Append32(bitmap, static_cast<quint32>(height * (width * 4 + mask_row_bytes)));
  for (int unused = 0; unused < 4; ++unused) Append32(bitmap, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) Append32(bitmap, image.pixel(x, y));
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(mask_row_bytes, '\0');
    for (int x = 0; x < width; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    bitmap.append(row);
  }
  return bitmap;
}

}  // namespace

bool WriteIco(const QList<QImage>& images, const QString& path) {
  QList<QByteArray> entries;
  for (const QImage& image : images) {
    entries << (image.width() >= 256 ? Png(image) : IconBitmap(image));
    if (entries.last().isEmpty()) return false;
  }
  QByteArray ico;
  Append16(ico, 0);  // reserved
  Append16(ico, 1);  // an icon, not a cursor
  Append16(ico, static_cast<quint16>(images.size()));
  quint32 offset = 6 + 16 * images.size();
  for (int i = 0; i < images.size(); ++i) {
    ico.append(static_cast<char>(images[i].width() % 256));  // 0 stands for 256
    ico.append(static_cast<char>(images[i].height() % 256));
    ico.append('\0');  // no palette
    ico.append('\0');
    Append16(ico, 1);   // planes
    Append16(ico, 32);  // bits per pixel
    Append32(ico, static_cast<quint32>(entries[i].size()));
    Append32(ico, offset);
    offset += entries[i].size();
  }
  for (const QByteArray& entry : entries) ico.append(entry);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}
