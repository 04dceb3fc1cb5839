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

namespace {

class PreviewLoad : public core::LongStep {
 public:
  PreviewLoad(std::unique_ptr<office::SheetReader>& into, bool readAgain, QString path,
              PreviewRequest r, std::vector<PreviewRow>& rows)
      : into_(into),
        rowsInto_(rows),
        book_(std::move(into)),
        readAgain_(readAgain || !book_),
        path_(std::move(path)),
        r_(std::move(r)) {}
  office::ReadResult run(const office::ReadProgress& progress) override {
    const int parts = readAgain_ ? 2 : 1;
    if (readAgain_) {
      book_ = std::make_unique<office::SheetReader>();
      const office::ReadResult read =
          book_->open(path_, office::ReadLimits(), core::partOf(progress, 0, parts));
      if (!read) {
        book_.reset();
        return read;
      }
    }
    bool stopped = false;
    const office::ReadProgress rows = core::partOf(progress, parts - 1, parts);
    rows_ = readPreview(*book_, r_, [&](qint64 done, qint64 total) {
      stopped = stopped || !rows(done, total);
      return !stopped;
    });
    if (stopped) return office::ReadResult::cancelled(path_);
    office::ReadResult done;
    done.path = path_;
    return done;
  }
  void handOver(bool whole) override {
    into_ = std::move(book_);
    if (whole) rowsInto_ = std::move(rows_);
  }

 private:
  std::unique_ptr<office::SheetReader>& into_;
  std::vector<PreviewRow>& rowsInto_;
  std::unique_ptr<office::SheetReader> book_;
  bool readAgain_;
  QString path_;
  PreviewRequest r_;
  std::vector<PreviewRow> rows_;
};

}  // namespace

office::ReadResult loadPreview(std::unique_ptr<office::SheetReader>& book, bool readAgain,
                               const QString& path, const PreviewRequest& r,
                               std::vector<PreviewRow>& rows, QWidget* parent, int showAfterMs) {
  office::ReadResult res = core::runLongStep(
      std::make_unique<PreviewLoad>(book, readAgain, path, r, rows), parent, showAfterMs);
  if (res.error == office::ReadError::Cancelled) res = office::ReadResult::cancelled(path);
  return res;
}

}  // namespace groups
