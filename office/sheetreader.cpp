/*
 * Loads a workbook or text file into a Store of cells and answers questions about it by 1-based
 * sheet, row and column. open() picks a format reader from the first bytes, the reader fills the
 * Store through 0-based calls such as put(), and Store::finish() then sorts and prunes the cells.
 * The lookups binary-search that sorted order, so they depend on finish() having run. Limits and
 * cancellation surface as exceptions during the read, and open() turns them into a ReadResult. The
 * reader takes over the new Store after everything has succeeded, so a failed open leaves it
 * closed.
 */
#include "office/sheetreader.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office {

using namespace sheetread;

// Half of the memory, held between 1 and 16 GiB: a machine with 8 GiB gets 4, one with 64 GiB gets
// 16 rather than 32.
qint64 readBudgetFor(qint64 physicalBytes) {
  constexpr qint64 kGiB = 1ll << 30;
  return std::clamp(physicalBytes / 2, kGiB, 16 * kGiB);
}

qint64 readBudget() {
  static const qint64 budget = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // When sysconf gives no answer, 4 GiB of memory is assumed, which makes the budget 2 GiB.
    return readBudgetFor(pages > 0 && size > 0 ? qint64(pages) * qint64(size) : 4ll << 30);
  }();
  return budget;
}

// The cell cap follows the byte budget: 2 GiB allows 22,369,621 cells.
ReadLimits::ReadLimits() : maxExpandedBytes(readBudget()), maxCells(readBudget() / 96) {}

// ---- store

namespace {

qint64 steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Returns the id a cell keeps in its format field. Empty codes and "General" in any case share id
// 0, which displayText() shows without a NumberFormat; a code seen before gets its first id back
// and is not charged again.
uint32_t Store::addFormat(const QString& code) {
  if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return 0;
  const auto it = formatIds.find(code);
  if (it != formatIds.end()) return it->second;
  // The parse takes some bytes for every character of the code.
  charge(qint64(code.size()) * 16 + kStringCost);
  poll();
  // Both lists grow together, so that one id serves for the code and its parsed form.
  parsedFormats.emplace_back(code);
  formats.push_back(code);
  formatIds.emplace(code, uint32_t(formats.size() - 1));
  return uint32_t(formats.size() - 1);
}

uint32_t Store::numberErrorText() {
  // The string is added on first use, then its index is shared by all number errors of the store.
  if (numberErrorText_ == kNoText) numberErrorText_ = addString(QStringLiteral("#NUM!"));
  return numberErrorText_;
}

Cell& Store::putNumberError(int sheet, int row0, int col0) {
  // Taken before put(), so a failure to add the string leaves no Error cell without its text.
  const uint32_t text = numberErrorText();
  Cell& c = put(sheet, row0, col0, CellKind::Error);
  c.text = text;
  return c;
}

Sheet& Store::addSheet(const QString& name) {
  // With a limit of 100, the 100th sheet is accepted and the 101st throws. ReadFailure carries its
  // own message to the user, where a LimitError would get the general one.
  if (int(sheets.size()) >= limits.maxSheets)
    throw ReadFailure(
        ReadError::TooLarge,
        QStringLiteral("В книге слишком много листов (больше %1).").arg(limits.maxSheets));
  sheets.emplace_back();
  sheets.back().name = name;
  return sheets.back();
}

ReadFailure Store::pastLastRow() {
  return ReadFailure(ReadError::TooLarge,
                     QStringLiteral("Файл слишком велик для загрузки: в нём больше 1 048 576 "
                                    "строк, столько на листе не помещается."));
}

ReadFailure Store::pastLastColumn() {
  return ReadFailure(ReadError::TooLarge,
                     QStringLiteral("Файл слишком велик для загрузки: в нём больше 16 384 "
                                    "столбцов, столько на листе не помещается."));
}

// Bytes that may still be taken: the smaller of what the budget leaves and what the pack ratio
// leaves, never below 0. With 600 left of the budget, 500 allowed by the ratio and 450 already
// made, the answer is 50.
qint64 Store::room() const {
  const double capped = double(limits.maxExpandedBytes - expanded);
  double packed = capped;
  if (limits.maxPackRatio > 0) {
    const double allowed =
        std::max(double(limits.freeExpandedBytes), double(limits.maxPackRatio) * double(fileBytes));
    packed = allowed - made();
  }
  // An overspent budget makes capped negative; the upper bound then becomes 0, because std::clamp
  // needs its bounds in order.
  return qint64(std::clamp(std::min(capped, packed), 0.0, capped < 0 ? 0.0 : capped));
}

// Appends a cell without looking for an earlier one at the same place; finish() settles
// duplicates. The returned reference holds until the next put() on this sheet, which may move the
// block.
Cell& Store::put(int sheet, int row0, int col0, CellKind kind) {
  if (sheet < 0 || sheet >= int(sheets.size()) || row0 < 0 || col0 < 0)
    throw DamagedError("cell place");
  if (row0 >= kMaxRows) throw pastLastRow();
  if (col0 >= kMaxColumns) throw pastLastColumn();
  // Counts cells as written, including duplicates and empty ones that finish() later drops.
  if (++cellCount > limits.maxCells) throw LimitError("cells");
  poll();
  Sheet& s = sheets[size_t(sheet)];
  // A vector without capacity doubles to 0, so push_back below may still have to make the room
  // itself.
  if (s.cells.size() == s.cells.capacity()) regrow(s.cells, s.cells.capacity() * 2);
  s.cells.push_back(Cell());
  Cell& c = s.cells.back();
  c.row = uint32_t(row0);
  c.col = uint16_t(col0);
  c.kind = kind;
  return c;
}

// Starts the interval without asking, so keepOn() first calls the progress after askEveryMs.
void Store::startClock() const { askedAt_ = steadyMs(); }

bool Store::ask() const {
  askedAt_ = steadyMs();
  // A refusal is remembered: once stopped_ is set the callback is not called again, and each later
  // ask gives false.
  if (!stopped_ && progress && !(*progress)(told_, toTell)) stopped_ = true;
  return !stopped_;
}

// Records the new amount and asks at once, whatever time has passed since the last question.
bool Store::tell(qint64 done) const {
  told_ = done;
  return ask();
}

bool Store::keepOn() const {
  if (stopped_) return false;
  // With askEveryMs at 100 and the last question at 5000 ms, a call at 5060 passes unasked and one
  // at 5100 asks.
  return steadyMs() - askedAt_ < limits.askEveryMs || ask();
}

void Store::pollNow() const {
  pollsLeft_ = kPollEvery;
  // The exception unwinds the whole read; open() reports it as ReadError::Cancelled.
  if (progress && !keepOn()) throw CancelledError("cancelled");
}

// A stable merge sort by place, the progress asked all the way: runs are
// sorted alone, then merged pairwise into a second block filled as it goes.
// (std::stable_sort fills a buffer of half the cells first, in one go: on a
// large sheet longer than a stop may wait.)
void Store::sortCells(std::vector<Cell>& v) const {
  // A stop can break off the sort from inside a comparison and leave the cells in no useful order;
  // open() then discards the whole store.
  const auto before = [this](const Cell& a, const Cell& b) {
    poll();
    return a.key() < b.key();
  };
  // 100,000 cells make three runs of 32,768 and one of 1,696, joined in two passes, at widths
  // 32,768 and 65,536.
  constexpr size_t kRun = size_t(1) << 15;
  const size_t n = v.size();
  // Positions past the end become the end, so a short last run, or a run without a partner, merges
  // with an empty range.
  const auto at = [&](size_t i) { return v.begin() + std::ptrdiff_t(std::min(n, i)); };
  for (size_t from = 0; from < n; from += kRun) std::stable_sort(at(from), at(from + kRun), before);
  std::vector<Cell> merged;
  for (size_t width = kRun; width < n; width *= 2) {
    merged.clear();
    merged.reserve(n);
    // On equal keys std::merge takes from the left range first. That keeps cells of one place in
    // the order they were written, which finish() relies on.
    for (size_t lo = 0; lo < n; lo += 2 * width)
      std::merge(at(lo), at(lo + width), at(lo + width), at(lo + 2 * width),
                 std::back_inserter(merged), before);
    v.swap(merged);
  }
}

// Brings each sheet into the form the lookups need: sorted by key, one cell per place, no empty
// cells, and the last row and column known.
void Store::finish() {
  for (Sheet& s : sheets) {
    auto& v = s.cells;
    const auto before = [](const Cell& a, const Cell& b) { return a.key() < b.key(); };
    // Files usually written in order skip the sort and its second block.
    if (!std::is_sorted(v.begin(), v.end(), before)) sortCells(v);
    // Keep the last cell written at each place, and only cells with a value.
    size_t out = 0;
    s.lastRow = s.lastColumn = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      poll();
      // Of equal keys the last survives: a place written 1 and then 2 keeps 2. If the last one is
      // empty, the place is dropped, even though an earlier cell had a value.
      if (i + 1 < v.size() && v[i + 1].key() == v[i].key()) continue;
      Cell c = v[i];
      // Must come before strings is indexed below; an index outside the list counts as damage.
      if (c.text != kNoText && c.text >= strings.size()) throw DamagedError("text index");
      if (c.kind == CellKind::Text && (c.text == kNoText || strings[c.text].isEmpty()))
        c.kind = CellKind::Empty;
      if (c.kind == CellKind::Empty) continue;
      // Stored 1-based and raised by kept cells alone, so trailing empty cells do not widen the
      // sheet.
      s.lastRow = std::max(s.lastRow, int(c.row) + 1);
      s.lastColumn = std::max(s.lastColumn, int(c.col) + 1);
      // out never runs ahead of i, so compacting in place overwrites no cell still to be read.
      v[out++] = c;
    }
    // resize() keeps the capacity, hence the test below: 600 cells kept in room for 1000 leave 400
    // spare, more than 300, and the block is shrunk.
    v.resize(out);
    // Shrinking copies the whole block: only worth it when much was dropped.
    if (v.capacity() - v.size() > v.size() / 2 && !regrow(v, v.size())) v.shrink_to_fit();
  }
}

// ---- reader

struct SheetReader::Impl {
  explicit Impl(const ReadLimits& l) : store(l) {}
  Store store;
  QString path;
  QString format;

  // Takes the public 1-based number; 0, negative and too large numbers give null.
  const Sheet* sheet(int i) const {
    return i >= 1 && i <= int(store.sheets.size()) ? &store.sheets[size_t(i - 1)] : nullptr;
  }
  // Readers take cells row by row, asking for each cell's kind, then its
  // value: the search starts where the last one ended.
  mutable const Sheet* lastSheet = nullptr;
  // An index into the cells of lastSheet. Const lookups write both fields, so calls on one reader
  // must not run in parallel.
  mutable size_t lastAt = 0;

  // Finds a cell by 1-based place, null when nothing is stored there. The remembered position
  // merely narrows the range; the result is the same as a search of the whole sheet.
  const Cell* cell(int sheetNo, int row, int col) const {
    const Sheet* s = sheet(sheetNo);
    if (!s || row < 1 || col < 1 || row > 1048576 || col > 16384) return nullptr;
    const uint64_t key = cellKey(row - 1, col - 1);
    const auto& v = s->cells;
    auto before = [](const Cell& c, uint64_t k) { return c.key() < k; };
    auto from = v.begin(), to = v.end();
    if (s == lastSheet && lastAt < v.size()) {
      const auto at = v.begin() + std::ptrdiff_t(lastAt);
      // Serves the usual pair of calls, kind() and then value() for the same cell.
      if (at->key() == key) return &*at;
      if (at->key() < key) {
        from = at + 1;
        // Most often the next cell, or one a few places on.
        if (from != to && from->key() >= key)
          to = from + 1;
        else if (to - from > 16 && (from + 16)->key() >= key)
          to = from + 17;
      } else {
        // The cell at this position has a larger key, so it can stay outside: if nothing earlier
        // fits, the search returns it as the insertion point.
        to = at;
      }
    }
    const auto it = std::lower_bound(from, to, key, before);
    lastSheet = s;
    // After a miss this remembers the next stored cell, or the last one at the end. If B1 is
    // absent and C1 follows, asking for B1 makes the next call for C1 an immediate hit.
    lastAt = size_t(std::min(it, v.end() - (v.empty() ? 0 : 1)) - v.begin());
    return it != v.end() && it->key() == key ? &*it : nullptr;
  }
  // Returns a reference, so the fallback for a cell without text has to be static to outlive the
  // call.
  const QString& str(const Cell& c) const {
    static const QString empty;
    return c.text < store.strings.size() ? store.strings[c.text] : empty;
  }
  const QString& code(const Cell& c) const {
    return store.formats[c.format < store.formats.size() ? c.format : 0];
  }
  const NumberFormat& numFmt(const Cell& c) const { return store.format(c.format); }
};

SheetReader::SheetReader() = default;
// Defined here, where Impl is complete, because destroying the owned Impl requires its full type.
SheetReader::~SheetReader() = default;
SheetReader::SheetReader(SheetReader&&) noexcept = default;
SheetReader& SheetReader::operator=(SheetReader&&) noexcept = default;

// Tests access alone: a readable file of another format gives true and is refused later by open().
bool SheetReader::canRead(const QString& path) {
  const QFileInfo fi(path);
  if (path.isEmpty() || !fi.exists() || !fi.isFile()) return false;
  QFile f(path);
  return f.open(QIODevice::ReadOnly);
}

namespace {

QString tooLargeText() {
  return QStringLiteral("Файл слишком велик для загрузки: в нём больше данных, чем допустимо.");
}

}  // namespace

ReadResult SheetReader::open(const QString& path, const ReadLimits& limits,
                             const ReadProgress& progress) {
  // The previous workbook is released first, so it is gone even when the new file cannot be
  // opened.
  close();
  auto fail = [this, &path](ReadError e, const QString& msg) {
    d.reset();
    failure_ = e;
    return ReadResult{e, path, msg};
  };
  const QFileInfo fi(path);
  if (path.isEmpty() || !fi.exists() || !fi.isFile())
    return fail(ReadError::NotFound, QStringLiteral("Файл не найден: %1").arg(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return fail(ReadError::NoAccess, QStringLiteral("Файл недоступен для чтения: %1").arg(path));
  if (f.size() > limits.maxFileBytes) return fail(ReadError::TooLarge, tooLargeText());
  const QByteArray head = f.read(8);

  auto impl = std::make_unique<Impl>(limits);
  impl->path = path;
  // Needed before any reader runs, since room() derives the pack allowance from the file size.
  impl->store.fileBytes = f.size();
  if (progress) impl->store.progress = &progress;
  impl->store.startClock();
  try {
    // The content decides before the suffix, so a zip workbook named .csv is still read as a zip.
    // The second signature is the end record with which an empty archive begins.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")) {
      f.close();
      readZipWorkbook(path, impl->store, impl->format);
    } else if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
      f.close();
      impl->format = QStringLiteral("xls");
      readXls(path, impl->store);
    } else {
      const QString suffix = fi.suffix().toLower();
      if (suffix != QLatin1String("csv") && suffix != QLatin1String("txt"))
        return fail(ReadError::NotWorkbook,
                    QStringLiteral("Файл не является книгой Excel или OpenDocument: %1")
                        .arg(fi.fileName()));
      // The text is held whole while it is read: past the cap it is not
      // read at all.
      if (f.size() > limits.maxExpandedBytes) return fail(ReadError::TooLarge, tooLargeText());
      // The signature check has moved the position past the first bytes.
      f.seek(0);
      const QByteArray bytes = f.readAll();
      f.close();
      impl->format = QStringLiteral("csv");
      readCsv(bytes, impl->store, fi.completeBaseName());
    }
    impl->store.finish();
    // The end is a check too: a stop given in the read's last stretch is
    // taken.
    impl->store.pollNow();
    // The pointer refers to the caller's argument, which need not outlive this call.
    impl->store.progress = nullptr;
  } catch (const ReadFailure& e) {
    return fail(e.error, e.message);
  } catch (const DamagedCellError& e) {
    return fail(ReadError::Damaged,
                QStringLiteral("Файл повреждён или имеет неверный формат: %1").arg(fi.fileName()) +
                    u'\n' + e.where);
  } catch (const DamagedError&) {
    return fail(ReadError::Damaged,
                QStringLiteral("Файл повреждён или имеет неверный формат: %1").arg(fi.fileName()));
  } catch (const CancelledError&) {
    const ReadResult stopped = ReadResult::cancelled(path);
    return fail(stopped.error, stopped.message);
  } catch (const LimitError&) {
    return fail(ReadError::TooLarge, tooLargeText());
  } catch (const std::bad_alloc&) {
    // Has to stand before the std::exception handler, which would otherwise take it and report
    // damage.
    return fail(ReadError::TooLarge, tooLargeText());
  } catch (const std::exception& e) {
    return fail(ReadError::Damaged,
                QStringLiteral("Файл повреждён или имеет неверный формат: %1 (%2)")
                    .arg(fi.fileName(), QString::fromUtf8(e.what())));
  }
  d = std::move(impl);
  failure_ = ReadError::None;
  return ReadResult{ReadError::None, path, QString()};
}

ReadResult ReadResult::cancelled(const QString& path) {
  return ReadResult{ReadError::Cancelled, path, QStringLiteral("Чтение файла прервано.")};
}

// Lists names without loading cells. Files that do not start as a zip, such as .xls and .csv, give
// an empty list with no error.
QStringList SheetReader::sheetNames(const QString& path, const ReadProgress& progress,
                                    ReadError* error) {
  ReadError failed = ReadError::None;
  QStringList names;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    failed = QFileInfo(path).isFile() ? ReadError::NoAccess : ReadError::NotFound;
  } else {
    const QByteArray head = f.read(4);
    f.close();
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
      names = zipSheetNames(path, progress, failed);
  }
  if (error) *error = failed;
  return names;
}

void SheetReader::close() {
  d.reset();
  failure_ = ReadError::None;
}
bool SheetReader::isOpen() const { return d != nullptr; }
ReadError SheetReader::error() const { return failure_; }
QString SheetReader::path() const { return d ? d->path : QString(); }
QString SheetReader::format() const { return d ? d->format : QString(); }

int SheetReader::sheetCount() const { return d ? int(d->store.sheets.size()) : 0; }

QString SheetReader::sheetName(int sheet) const {
  const Sheet* s = d ? d->sheet(sheet) : nullptr;
  return s ? s->name : QString();
}

// Exact, case-sensitive match; the first sheet of that name wins and 0 means none.
int SheetReader::sheetIndex(const QString& name) const {
  if (!d) return 0;
  for (size_t i = 0; i < d->store.sheets.size(); ++i)
    if (d->store.sheets[i].name == name) return int(i) + 1;
  return 0;
}

int SheetReader::lastRow(int sheet) const {
  const Sheet* s = d ? d->sheet(sheet) : nullptr;
  return s ? s->lastRow : 0;
}

int SheetReader::lastColumn(int sheet) const {
  const Sheet* s = d ? d->sheet(sheet) : nullptr;
  return s ? s->lastColumn : 0;
}

CellKind SheetReader::kind(int sheet, int row, int col) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  return c ? c->kind : CellKind::Empty;
}

// Dates come as the narrowest fitting type: 2.0 gives a QDate, 0.5 a QTime if its format has no
// date part, otherwise a QDateTime. A number outside the displayable dates stays a double.
QVariant SheetReader::value(int sheet, int row, int col) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  if (!c) return QVariant();
  switch (c->kind) {
    case CellKind::Empty: return QVariant();
    case CellKind::Text:
    case CellKind::Error: return d->str(*c);
    case CellKind::Number: return c->number;
    case CellKind::Boolean: return c->number != 0;
    case CellKind::DateTime: {
      if (!isShownDate(c->number)) return c->number;
      const QDateTime dt = dateTimeOf(c->number);
      if (c->number >= 0 && c->number < 1 && dt.time().msecsSinceStartOfDay() != 0 &&
          !d->numFmt(*c).dateParts().date)
        return dt.time();
      if (dt.time().msecsSinceStartOfDay() == 0) return dt.date();
      return dt;
    }
  }
  return QVariant();
}

// Booleans count as 1 or 0 and dates give their serial number; text and errors give nothing, even
// when the text looks numeric.
std::optional<double> SheetReader::number(int sheet, int row, int col) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  if (!c || c->kind == CellKind::Empty || c->kind == CellKind::Text || c->kind == CellKind::Error)
    return std::nullopt;
  return c->number;
}

QString SheetReader::text(int sheet, int row, int col, QChar decimalPoint) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  if (!c) return QString();
  switch (c->kind) {
    case CellKind::Empty: return QString();
    case CellKind::Text:
    case CellKind::Error: return d->str(*c);
    case CellKind::Number: return generalNumber(c->number, decimalPoint);
    case CellKind::Boolean:
      return c->number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case CellKind::DateTime: {
      if (!isShownDate(c->number)) return generalNumber(c->number, decimalPoint);
      const double whole = std::floor(c->number);
      // Rounded to whole seconds: a fraction of 0.999999 makes 86,400, whose remainder is 0, so it
      // counts as having no time.
      const bool hasTime = std::llround((c->number - whole) * 86400.0) % 86400 != 0;
      const bool timeOnly =
          c->number >= 0 && c->number < 1 && hasTime && !d->numFmt(*c).dateParts().date;
      return dateText(c->number, !timeOnly, hasTime, true);
    }
  }
  return QString();
}

// Follows the cell's number format, where text() gives a format-independent form; booleans are in
// capitals here.
QString SheetReader::displayText(int sheet, int row, int col, QChar decimalPoint) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  if (!c) return QString();
  // For csv a stored text takes precedence over the kind, so a number or date that kept its text
  // is shown by it.
  if (d->format == QLatin1String("csv") && c->text != kNoText) return d->str(*c);
  switch (c->kind) {
    case CellKind::Empty: return QString();
    case CellKind::Text:
    case CellKind::Error: return d->str(*c);
    case CellKind::Boolean:
      return c->number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Number:
      return c->format == 0 ? generalNumber(c->number, decimalPoint)
                            : d->numFmt(*c).format(c->number, decimalPoint);
    case CellKind::DateTime: {
      if (!isShownDate(c->number)) return generalNumber(c->number, decimalPoint);
      DateParts p = d->numFmt(*c).dateParts();
      // A format naming neither date nor time would leave nothing to show, so the date is used.
      if (!p.date && !p.time) p.date = true;
      return dateText(c->number, p.date, p.time, p.seconds, p.elapsed);
    }
  }
  return QString();
}

QString SheetReader::numberFormat(int sheet, int row, int col) const {
  const Cell* c = d ? d->cell(sheet, row, col) : nullptr;
  return c ? d->code(*c) : QStringLiteral("General");
}

std::vector<CellPlace> SheetReader::formulasWithoutValue() const {
  return d ? d->store.uncachedFormulas : std::vector<CellPlace>();
}

QByteArray SheetReader::firstPicture(int sheet) const {
  const Sheet* s = d ? d->sheet(sheet) : nullptr;
  if (!s || s->pictureEntry.isEmpty()) return QByteArray();
  // Opens the file again by its path, as the picture is not kept in memory; if the file has since
  // gone or cannot be read, the result is empty.
  return readZipEntry(d->path, s->pictureEntry, d->store.limits.maxExpandedBytes);
}

// Visits cells with a value in key order until visit returns false. The callback must not close or
// reopen this reader, which would destroy the cells being walked.
void SheetReader::forEachCell(int sheet, const std::function<bool(int, int)>& visit) const {
  const Sheet* s = d ? d->sheet(sheet) : nullptr;
  if (!s) return;
  for (const Cell& c : s->cells)
    if (!visit(int(c.row) + 1, int(c.col) + 1)) return;
}

}  // namespace office
