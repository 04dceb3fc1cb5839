/*
 * Reads pictures from a file or from stored bytes and turns an image into square PNG bytes for
 * storing. Both readers go through readWithLimit, which caps the memory a decoded image may take;
 * a failure comes back as a null image, with an error text only from loadPictureFile.
 */
#include "event/logo.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace event {

namespace {
QImage readWithLimit(QImageReader& r, int limitMb = kLogoAllocationLimitMb) {
  r.setAllocationLimit(limitMb);
  r.setAutoTransform(true);
  return r.read();
}
}  // namespace

LoadedPicture loadPictureFile(const QString& path, int limitMb) {
  LoadedPicture out;
  QImageReader r(path);
  // Goes by the data, so a PNG file named .jpg still loads.
  r.setDecideFormatFromContent(true);
  out.image = readWithLimit(r, limitMb);
  if (out.image.isNull()) {
    if (r.error() == QImageReader::FileNotFoundError || r.error() == QImageReader::DeviceError)
      out.error = QStringLiteral("Ошибка 53, ") + r.errorString();
    else
      out.error = QStringLiteral("Ошибка 481, недопустимый формат изображения.");
  }
  return out;
}

QImage pictureFromBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QImage();
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf);
  return readWithLimit(r);
}

QByteArray storedLogo(const QImage& image, int side) {
  if (image.isNull() || side <= 0) return QByteArray();
  // The proportions are not kept: a 200 x 100 image with side 64 is squeezed to 64 x 64.
  const QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  scaled.save(&buf, "PNG");
  return bytes;
}

QString logoSizeText(int side) {
  return QString::number(side) + QStringLiteral(" x ") + QString::number(side);
}

}  // namespace event
