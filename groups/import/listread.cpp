/*
 * Joins the sheet-reading logic to the core's long-running read steps, and takes stamps by which a
 * changed file can be noticed.
 */
#include "groups/import/listread.h"

#include <QFileInfo>

#include "core/readbook.h"

namespace groups {

FileStamp FileStamp::of(const QString& path) {
  const QFileInfo fi(path);
  // A missing file gives the default stamp with size -1, so it differs from an existing empty
  // file, whose size is 0.
  return fi.exists() ? FileStamp{fi.lastModified(), fi.size()} : FileStamp{};
}

office::ReadResult readListFile(office::SheetReader& book, const QString& path, QWidget* parent,
                                int showAfterMs) {
  return core::readBook(book, path, office::ReadLimits(), parent, showAfterMs);
}

office::ReadResult loadPreview(std::unique_ptr<office::SheetReader>& book, bool readAgain,
                               const QString& path, const PreviewRequest& r,
                               std::vector<PreviewRow>& rows, QWidget* parent, int showAfterMs) {
  return core::rowsOfBook<std::vector<PreviewRow>>(
      book, readAgain, path,
      [r](const office::SheetReader& b, const office::ReadProgress& progress) {
        return readPreview(b, r, progress);
      },
      rows, parent, showAfterMs);
}

}  // namespace groups
