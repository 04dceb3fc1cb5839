#pragma once

#include <QByteArray>
#include <QString>

namespace support {

// One member of a zip container (.xlsx, .docx) as bytes; empty when the
// file or the member is missing.
QByteArray zipEntry(const QString& zipPath, const QString& member);

}  // namespace support
