#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The event logo: decoding picture files within a memory limit, and the
// stored form (PNG bytes of the picture stretched to n x n pixels).
namespace event {

inline constexpr int kLogoMin = 16;
inline constexpr int kLogoMax = 128;
inline constexpr int kLogoDefault = 96;
// Megabytes a decoded picture may take (QImageReader's allocation limit).
inline constexpr int kLogoAllocationLimitMb = 128;

struct LoadedPicture {
  QImage image;   // null when the file gave no picture
  QString error;  // the message for the user when it did not
};
// Reads a picture file (PNG, JPEG, BMP, GIF, TIFF ...), by its content. A
// picture that would take more than `limitMb` decoded is refused unread.
LoadedPicture loadPictureFile(const QString& path, int limitMb = kLogoAllocationLimitMb);
// Reads stored bytes (any format Qt decodes); a null image when they are
// empty or do not decode.
QImage pictureFromBytes(const QByteArray& bytes);
// The picture stretched to side x side pixels, as PNG bytes; empty for a
// null image.
QByteArray storedLogo(const QImage& image, int side);
// "n x n"
QString logoSizeText(int side);

}  // namespace event
