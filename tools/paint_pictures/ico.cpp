// The Windows icon format: a directory of entries, then their images; PNG images are allowed
// for every size since Windows Vista.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include "tools/paint_pictures/pictures.h"

namespace {

void Append16(QByteArray& out, quint16 value) {
  const quint16 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& out, quint32 value) {
  const quint32 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

}  // namespace

bool WriteIco(const QList<QImage>& images, const QString& path) {
  QList<QByteArray> pngs;
  for (const QImage& image : images) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;
    pngs << png;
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
    Append32(ico, static_cast<quint32>(pngs[i].size()));
    Append32(ico, offset);
    offset += pngs[i].size();
  }
  for (const QByteArray& png : pngs) ico.append(png);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}
