#include "groups/import/listread.h"

#include <QFileInfo>

#include "core/readbook.h"

namespace groups {

FileStamp FileStamp::of(const QString& path) {
  const QFileInfo fi(path);
  return fi.exists() ? FileStamp{fi.lastModified(), fi.size()} : FileStamp{};
}

office::ReadResult readListFile(office::SheetReader& book, const QString& path, QWidget* parent,
                                int showAfterMs) {
  return core::readBook(book, path, office::ReadLimits(), parent, showAfterMs);
}

}  // namespace groups
