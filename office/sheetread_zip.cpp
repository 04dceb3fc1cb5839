// Zip containers (.xlsx, .xlsm, .ods): every part is read through libzip,
// streamed and counted against the caps as it inflates, and only the parts
// that hold cell values (and the first picture of a sheet) are read. Macros,
// external links, embedded objects and comments are never opened.
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include "office/sheetread_p.h"
#include "office/workbook.h"

namespace office::sheetread {

namespace {

constexpr zip_int64_t kMaxEntries = 20000;

// An entry is watched in windows of this many of its bytes.
constexpr qint64 kWindow = 1 << 20;

const QString kManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

}  // namespace

ReadFailure damagedFile(const QString& fileName) {
  return ReadFailure(ReadError::Damaged,
                     QStringLiteral("Файл повреждён или имеет неверный формат: %1").arg(fileName));
}
ReadFailure notWorkbookFile(const QString& fileName) {
  return ReadFailure(
      ReadError::NotWorkbook,
      QStringLiteral("Файл не является книгой Excel или OpenDocument: %1").arg(fileName));
}

DamagedCellError notANumber(const Store& store, int sheet0, int64_t row0, int64_t col0,
                            std::string_view value) {
  QString shown = QString::fromUtf8(value.data(), qsizetype(std::min<size_t>(value.size(), 80)));
  if (shown.size() > 40 || value.size() > 80) shown = shown.left(40) + u'…';
  const QString sheet = sheet0 >= 0 && size_t(sheet0) < store.sheets.size()
                            ? store.sheets[size_t(sheet0)].name
                            : QString();
  return DamagedCellError(
      QStringLiteral("Лист «%1», ячейка %2: значение «%3» не читается как число")
          .arg(sheet, office::cellName(int(row0) + 1, int(col0) + 1), shown));
}

// ---- one entry, streamed

EntryStream::EntryStream(void* file, qint64 declared, qint64 budget, qint64& used, qint64& inflated,
                         const Store* store)
    : file_(file),
      declared_(declared),
      budget_(budget),
      used_(used),
      inflated_(inflated),
      store_(store) {
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool EntryStream::overCaps() {
  if (!store_) return false;
  const ReadLimits& limits = store_->limits;
  const qint64 text = used_ - inflated_;  // what the store keeps beside the parts
  const qint64 cells = store_->cellCount;
  if (got_ - windowFrom_ >= kWindow) {
    const double bytes = double(got_ - windowFrom_);
    const double textRate = double(text - windowText_) / bytes;
    const double cellRate = double(cells - windowCells_) / bytes;
    textRate_ = windows_ == 0 ? textRate : std::min(textRate_, textRate);
    cellRate_ = windows_ == 0 ? cellRate : std::min(cellRate_, cellRate);
    ++windows_;
    windowFrom_ = got_;
    windowText_ = text;
    windowCells_ = cells;
  } else if (got_ == 0) {
    windowText_ = text;
    windowCells_ = cells;
  }
  // The rest is foreseen only once two windows of the entry did inflate: a
  // size field alone may lie, and that is damage, found at the entry's end.
  // A bomb keeps its rate to the end; a real sheet gives at least its
  // leanest rate.
  if (windows_ < 2) return false;
  const double rest = double(declared_ - got_);
  const double bytes = double(used_) + rest + textRate_ * rest;
  const double foreseenCells = double(cells) + cellRate_ * rest;
  return bytes > double(budget_) || foreseenCells > double(limits.maxCells) ||
         store_->overPacked(store_->made(rest));
}

EntryStream::~EntryStream() {
  if (file_) zip_fclose(static_cast<zip_file_t*>(file_));
}

qint64 EntryStream::readData(char* data, qint64 maxSize) {
  if (failure_ != Failure::None) return -1;
  if (ended_ || maxSize <= 0) return ended_ ? -1 : 0;
  if (overCaps()) {
    failure_ = Failure::Limit;
    return -1;
  }
  const zip_int64_t n = zip_fread(static_cast<zip_file_t*>(file_), data, zip_uint64_t(maxSize));
  if (n < 0) {  // inflate error or a wrong checksum at the end
    failure_ = Failure::Damaged;
    return -1;
  }
  if (n == 0) {
    ended_ = true;
    // Shorter than the directory says: a size field or the data is wrong.
    if (got_ != declared_) failure_ = Failure::Damaged;
    return -1;
  }
  got_ += n;
  used_ += n;
  inflated_ += n;
  // Longer than declared is damage, whatever its size; past the budget
  // with the declared size still ahead is a file too large.
  if (got_ > declared_) {
    failure_ = Failure::Damaged;
    return -1;
  }
  if (used_ > budget_ || (store_ && store_->overPacked(store_->made()))) {
    failure_ = Failure::Limit;
    return -1;
  }
  if (store_ && store_->progress) {
    const bool told = inflated_ - shown_ >= kWindow;
    if (told) shown_ = inflated_;
    if (!(told ? store_->tell(inflated_) : store_->keepOn())) {
      failure_ = Failure::Cancelled;
      return -1;
    }
  }
  return n;
}

void EntryStream::check() const {
  if (failure_ == Failure::Damaged) throw DamagedError("zip entry");
  if (failure_ == Failure::Limit) throw LimitError("expanded size");
  if (failure_ == Failure::Cancelled) throw CancelledError("cancelled");
}

void EntryStream::finish() {
  char buf[16384];
  while (failure_ == Failure::None && !ended_) readData(buf, sizeof buf);
  check();
}

void xmlFailed(const QXmlStreamReader& r, const EntryStream* stream) {
  if (stream) stream->check();
  throw DamagedError(r.errorString().toStdString());
}

void skipElement(QXmlStreamReader& r, const Store* store) {
  int depth = 1;
  while (depth > 0 && !r.atEnd()) {
    poll(store);
    const auto t = r.readNext();
    if (t == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth) throw LimitError("nesting");
    if (t == QXmlStreamReader::EndElement) --depth;
  }
}

bool toRoot(QXmlStreamReader& r, const Store* store) {
  while (!r.atEnd()) {
    poll(store);
    if (r.readNext() == QXmlStreamReader::StartElement) return true;
  }
  return false;
}

// ---- the package

Package::Package(const QString& path, Store& store)
    : name_(QFileInfo(path).fileName()),
      budget_(store.limits.maxExpandedBytes),
      used_(store.expanded),
      inflated_(store.inflated),
      store_(&store) {
  open(path);
  // What the progress counts: the XML parts, where the cells are.
  for (const auto& [name, e] : entries_)
    if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && e.size > 0)
      store.toTell += e.size;
}

Package::Package(const QString& path, qint64 budget)
    : name_(QFileInfo(path).fileName()), budget_(budget), used_(ownUsed_), inflated_(ownInflated_) {
  open(path);
}

void Package::open(const QString& path) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z) throw damagedFile(name_);
  zip_ = z;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  if (n < 0 || n > kMaxEntries) {
    zip_discard(z);  // the destructor does not run for a throwing constructor
    zip_ = nullptr;
    if (n < 0) throw damagedFile(name_);
    throw LimitError("entries");
  }
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    Entry e;
    e.index = zip_uint64_t(i);
    e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    // Two entries of one name make two different workbooks of one file,
    // as each reader takes one or the other: damage.
    if (!entries_.emplace(QString::fromUtf8(st.name), e).second) {
      zip_discard(z);
      zip_ = nullptr;
      throw damagedFile(name_);
    }
  }
}

Package::~Package() {
  if (zip_) zip_discard(static_cast<zip_t*>(zip_));
}

QString Package::find(const QString& part) const {
  if (has(part)) return part;
  if (folded_.empty())
    for (const auto& [name, e] : entries_) folded_.emplace(name.toLower(), name);
  const auto it = folded_.find(part.toLower());
  return it != folded_.end() ? it->second : QString();
}

std::unique_ptr<EntryStream> Package::stream(const QString& entry) {
  const auto it = entries_.find(entry);
  if (it == entries_.end()) throw damagedFile(name_);
  const Entry& e = it->second;
  if (e.encrypted)
    throw ReadFailure(ReadError::Encrypted, QStringLiteral("Файл защищён паролем: %1").arg(name_));
  if (e.size < 0) throw damagedFile(name_);
  zip_file_t* f = zip_fopen_index(static_cast<zip_t*>(zip_), e.index, 0);
  if (!f) throw damagedFile(name_);
  return std::make_unique<EntryStream>(f, e.size, budget_, used_, inflated_, store_);
}

QByteArray Package::read(const QString& entry) {
  const auto s = stream(entry);
  const qint64 declared = entries_.find(entry)->second.size;
  QByteArray out;
  // The declared size may lie: reserve no more than a small part needs.
  out.reserve(qsizetype(std::clamp<qint64>(std::min(declared, budget_ - used_), 0, 4 << 20)));
  char buf[16384];
  for (;;) {
    const qint64 n = s->read(buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, qsizetype(n));
  }
  s->finish();
  return out;
}

// ---- OpenDocument

namespace {

// The parts the manifest lists, as a set of paths.
QSet<QString> manifestParts(const QByteArray& xml, const Store* store) {
  QSet<QString> out;
  QXmlStreamReader r(xml);
  bool root = true;
  while (!r.atEnd()) {
    poll(store);
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    if (root && (r.namespaceUri() != kManifestNs || r.name() != QLatin1String("manifest")))
      throw DamagedError("manifest");
    root = false;
    if (r.name() == QLatin1String("file-entry"))
      out.insert(r.attributes().value(kManifestNs, QLatin1String("full-path")).toString());
  }
  if (r.hasError() || root) throw DamagedError("manifest");
  return out;
}

void readOds(Package& pkg, Store& store) {
  if (!pkg.has(QStringLiteral("content.xml"))) throw notWorkbookFile(pkg.name());
  QSet<QString> listed;
  if (pkg.has(QStringLiteral("META-INF/manifest.xml"))) {
    const QByteArray manifest = pkg.read(QStringLiteral("META-INF/manifest.xml"));
    if (manifest.contains("encryption-data"))
      throw ReadFailure(ReadError::Encrypted,
                        QStringLiteral("Файл защищён паролем: %1").arg(pkg.name()));
    listed = manifestParts(manifest, pkg.store());
  }
  // The styles hold the number formats: listed and absent, dates and
  // decimals would come out as bare numbers.
  const bool hasStyles = pkg.has(QStringLiteral("styles.xml"));
  if (!hasStyles && listed.contains(QStringLiteral("styles.xml"))) throw damagedFile(pkg.name());
  std::unique_ptr<EntryStream> styles;
  if (hasStyles) styles = pkg.stream(QStringLiteral("styles.xml"));
  const auto content = pkg.stream(QStringLiteral("content.xml"));
  readOdsContent(*content, styles.get(), store);
  content->finish();
  if (styles) styles->finish();
  // A picture named by a sheet but absent from the package is left out.
  for (Sheet& s : store.sheets)
    if (!s.pictureEntry.isEmpty() && !pkg.has(s.pictureEntry)) s.pictureEntry.clear();
}

}  // namespace

void readZipWorkbook(const QString& path, Store& store, QString& format) {
  Package pkg(path, store);
  if (pkg.has(QStringLiteral("mimetype"))) {
    const QByteArray mime = pkg.read(QStringLiteral("mimetype")).trimmed();
    if (!mime.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
      throw notWorkbookFile(pkg.name());
    format = QStringLiteral("ods");
    readOds(pkg, store);
    return;
  }
  if (!pkg.has(QStringLiteral("[Content_Types].xml")) && !pkg.has(QStringLiteral("_rels/.rels")))
    throw notWorkbookFile(pkg.name());
  format = QStringLiteral("xlsx");
  readXlsx(pkg, store);
}

QByteArray readZipEntry(const QString& path, const QString& entry, qint64 maxBytes) {
  try {
    Package pkg(path, maxBytes);
    return pkg.has(entry) ? pkg.read(entry) : QByteArray();
  } catch (...) {
    return QByteArray();
  }
}

QStringList zipSheetNames(const QString& path, const ReadProgress& progress, ReadError& error) {
  // Only the small parts are held; an .ods streams its content. Nothing is
  // kept, so the budget alone caps what is inflated; the pack ratio is left
  // to the read of the cells.
  ReadLimits limits;
  limits.maxPackRatio = 0;
  Store store(limits);
  if (progress) store.progress = &progress;
  store.startClock();
  error = ReadError::None;
  try {
    Package pkg(path, store);
    if (pkg.has(QStringLiteral("mimetype"))) {
      if (!pkg.read(QStringLiteral("mimetype"))
               .trimmed()
               .startsWith("application/vnd.oasis.opendocument.spreadsheet") ||
          !pkg.has(QStringLiteral("content.xml")))
        throw notWorkbookFile(pkg.name());
      const auto content = pkg.stream(QStringLiteral("content.xml"));
      QStringList names = odsSheetNames(*content);
      content->finish();
      return names;
    }
    return xlsxSheetNames(pkg);
  } catch (const ReadFailure& e) {
    error = e.error;
  } catch (const CancelledError&) {
    error = ReadError::Cancelled;
  } catch (const LimitError&) {
    error = ReadError::TooLarge;
  } catch (const std::bad_alloc&) {
    error = ReadError::TooLarge;
  } catch (...) {
    error = ReadError::Damaged;
  }
  return {};
}

}  // namespace office::sheetread
