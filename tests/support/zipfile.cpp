#include "support/zipfile.h"

#include <zip.h>
#include <QFile>

namespace support {

QByteArray zipEntry(const QString& zipPath, const QString& member) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QByteArray out;
  const QByteArray name = member.toUtf8();
  zip_stat_t st;
  if (zip_stat(z, name.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* f = zip_fopen(z, name.constData(), 0)) {
      out.resize(qsizetype(st.size));
      if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size)) out.clear();
      zip_fclose(f);
    }
  }
  zip_discard(z);
  return out;
}

}  // namespace support
