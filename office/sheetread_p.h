#pragma once

// Internals of the spreadsheet reader: the in-memory store the format
// readers fill, and the readers themselves. Not for use outside office/.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/text.h"
#include "office/sheetread_numfmt.h"
#include "office/sheetreader.h"

namespace office::sheetread {

// Thrown by the store when a cap is passed; the reader turns it into its
// message.
struct LimitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown when the read's ReadProgress asks to stop.
struct CancelledError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown where the content contradicts itself (a cell naming a string the
// file does not have, a sheet without its part); the reader says "damaged".
struct DamagedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Damage at one cell: the reader's message says where, sheet and cell.
struct DamagedCellError : DamagedError {
  explicit DamagedCellError(QString w) : DamagedError("cell"), where(std::move(w)) {}
  QString where;  // "Лист «…», ячейка C7: …"
};
// A readable failure of a format reader (damaged, encrypted, ...).
struct ReadFailure : std::runtime_error {
  ReadFailure(ReadError e, const QString& msg)
      : std::runtime_error("read failure"), error(e), message(msg) {}
  ReadError error;
  QString message;
};

constexpr uint32_t kNoText = UINT32_MAX;

inline uint64_t cellKey(int row0, int col0) {
  return (uint64_t(uint32_t(row0)) << 16) | uint32_t(col0);
}

// 24 bytes: a full sheet of cells must fit the memory the reader may take.
struct Cell {
  double number = 0;        // number, boolean 1/0, date as a day count since 30.12.1899
  uint32_t row = 0;         // 0-based
  uint32_t text = kNoText;  // text or error code; for CSV also the text as written
  uint32_t format = 0;      // index into Store::formats (0 = General)
  uint16_t col = 0;         // 0-based
  CellKind kind = CellKind::Empty;
  uint64_t key() const { return cellKey(int(row), col); }
};

// The size of a sheet; a cell beyond it is refused, never dropped.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct Sheet {
  QString name;
  std::vector<Cell> cells;  // sorted by key once finished
  int lastRow = 0;          // 1-based
  int lastColumn = 0;
  QString pictureEntry;  // zip entry of the first picture, if any
};

struct Store {
  explicit Store(const ReadLimits& l) : limits(l) {
    formats.push_back(QStringLiteral("General"));
    parsedFormats.emplace_back();
  }

  ReadLimits limits;
  std::vector<Sheet> sheets;
  std::vector<QString> strings;
  std::vector<QString> formats;             // number format codes; 0 is General
  std::vector<NumberFormat> parsedFormats;  // each code parsed, once per read
  std::unordered_map<QString, uint32_t> formatIds;
  qint64 cellCount = 0;
  // Bytes inflated from the file plus the text kept from it, against
  // limits.maxExpandedBytes: a small file must not grow without end.
  qint64 expanded = 0;
  qint64 fileBytes = 0;  // the size of the file read, for the pack ratio
  // What the file made without bytes of its own to show for it (see
  // ReadLimits): bytes inflated, blanks spelt by count, cells made by
  // repeat counts.
  qint64 inflated = 0;
  qint64 spelt = 0;
  qint64 repeatedCells = 0;
  const ReadProgress* progress = nullptr;
  // What the progress's `done` comes to at the end: the declared sizes of a
  // zip's XML parts, twice an .xls's workbook stream.
  qint64 toTell = 0;

  // The progress is told how far the read has come (every MB inflated) and
  // asked in between, through every step of the read (cells, texts, the
  // markup of whole parts, sorting, compacting), so that a stop takes
  // effect within a fraction of a second wherever the read is. A stop is
  // for good: every later question gets it too.
  //
  // Tells `done` bytes of the parts; false when the read is to stop.
  bool tell(qint64 done) const;
  // The read has come to `done` bytes (or further): what the next question
  // tells, where the read is not told a MB at a time.
  void reach(qint64 done) const { told_ = std::max(told_, done); }
  // False when the read is to stop; asks the progress when it was last
  // asked limits.askEveryMs ago or more.
  bool keepOn() const;
  // For the loops of a read, cheap enough for every cell: looks at the
  // clock every kPollEvery calls (keepOn); a stop is a CancelledError.
  void poll() const {
    if (progress && --pollsLeft_ <= 0) pollNow();
  }
  void pollNow() const;
  // The read begins: the first question comes limits.askEveryMs from now.
  void startClock() const;
  static constexpr int kPollEvery = 2048;

  // What one kept text costs beside its characters: the QString, its heap
  // block and the table entries that point at it.
  static constexpr qint64 kStringCost = 80;
  // What the file made so far, with `moreBytes` inflated or spelt and
  // `moreCells` repeated on.
  double made(double moreBytes = 0, double moreCells = 0) const {
    const double cells = double(repeatedCells) + moreCells - double(limits.freeCells);
    return double(inflated + spelt) + moreBytes + std::max(cells, 0.0) * double(sizeof(Cell));
  }
  // Whether that is more than a file of this size makes.
  bool overPacked(double made) const {
    return limits.maxPackRatio > 0 && made > double(limits.freeExpandedBytes) &&
           made > double(limits.maxPackRatio) * double(fileBytes);
  }
  // Bytes that may still be spelt by count before a cap or the pack ratio
  // refuses them.
  qint64 room() const;
  void charge(qint64 bytes) {
    expanded += bytes;
    if (expanded > limits.maxExpandedBytes) throw LimitError("expanded size");
  }
  // Cells made by a repeat count, beside the one the file spells.
  void repeated(qint64 cells) {
    repeatedCells += cells;
    if (overPacked(made())) throw LimitError("repeats");
  }
  uint32_t addString(QString s) {
    charge(qint64(s.size()) * 2 + kStringCost);
    poll();
    if (strings.size() == strings.capacity()) regrow(strings, strings.capacity() * 2);
    strings.push_back(std::move(s));
    return uint32_t(strings.size() - 1);
  }
  // Formula cells without a kept value, the first kFormulaPlaces of them.
  static constexpr size_t kFormulaPlaces = 8;
  std::vector<CellPlace> uncachedFormulas;
  void noteUncachedFormula(int sheet0, int row0, int col0) {
    if (uncachedFormulas.size() < kFormulaPlaces)
      uncachedFormulas.push_back({sheet0 + 1, row0 + 1, col0 + 1});
  }
  // A number no double holds (an infinity, a text past the largest
  // double): the cell reads as the error value a spreadsheet gives it,
  // "#NUM!", whose text is kept once.
  uint32_t numberErrorText();
  Cell& putNumberError(int sheet, int row0, int col0);
  uint32_t addFormat(const QString& code);  // deduplicated
  const NumberFormat& format(uint32_t id) const {
    return parsedFormats[id < parsedFormats.size() ? id : 0];
  }
  Sheet& addSheet(const QString& name);
  // Appends a cell; a later cell at the same place replaces an earlier one.
  // A place beyond the sheet's size is a ReadFailure (TooLarge) that names
  // the limit: one of these two.
  Cell& put(int sheet, int row0, int col0, CellKind kind);
  static ReadFailure pastLastRow();
  static ReadFailure pastLastColumn();
  // Sorts the cells, drops replaced ones and works out the used range.
  void finish();

  // Moves `v` into a block of `capacity` elements a step at a time, asking
  // the progress between steps: one copy of a large sheet's cells takes
  // longer than a stop may wait. Small vectors, and reads nobody watches,
  // grow as vectors do: false, `v` left as it was.
  template <class T>
  bool regrow(std::vector<T>& v, size_t capacity) const {
    constexpr size_t kStep = size_t(1) << 18;
    if (!progress || v.size() < kStep || capacity < v.size()) return false;
    std::vector<T> moved;
    moved.reserve(capacity);
    for (size_t at = 0; at < v.size(); at += kStep) {
      const auto from = v.begin() + std::ptrdiff_t(at);
      const auto to = v.begin() + std::ptrdiff_t(std::min(v.size(), at + kStep));
      moved.insert(moved.end(), std::make_move_iterator(from), std::make_move_iterator(to));
      pollNow();
    }
    v.swap(moved);
    return true;
  }

 private:
  mutable int pollsLeft_ = kPollEvery;
  mutable qint64 askedAt_ = 0;  // the steady clock's ms at the last question
  mutable qint64 told_ = 0;     // the last `done` told
  mutable bool stopped_ = false;
  uint32_t numberErrorText_ = kNoText;
  bool ask() const;
  void sortCells(std::vector<Cell>& cells) const;
};

// ---- zip containers

// One entry of a zip, inflated as it is read. Every byte counts against the
// package's budget as it comes; an entry that inflates to other than its
// declared size, or fails its checksum, is damaged. Reading stops at the
// first failure, which finish() (or check()) throws.
//
// Read into a store, the entry is also held against what it gives the
// store, as it inflates (see ReadLimits): its declared size, with the texts
// and cells it would give at the leanest rate seen in it so far, must stay
// within the caps, and what it makes within what the file's size packs.
// A bomb ends after a few MB, however well it packs. Every MB or so the
// store's progress is told, and may stop the read.
class EntryStream final : public QIODevice {
 public:
  // `used` counts against `budget`; `inflated` counts the package's parts.
  // `store`, when given, is the store the entry is read into.
  EntryStream(void* file, qint64 declared, qint64 budget, qint64& used, qint64& inflated,
              const Store* store);
  ~EntryStream() override;
  bool isSequential() const override { return true; }
  // The size the zip's directory gives the entry.
  qint64 declaredSize() const { return declared_; }
  // Throws the failure seen so far, if any: DamagedError, LimitError or
  // CancelledError.
  void check() const;
  // Reads what the parser left, so that a cut or a bad checksum anywhere
  // in the entry counts, then check().
  void finish();

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  // Whether what the entry gives the store, carried to its declared end,
  // passes a cap; called before each read, when the parser has taken all
  // that came before.
  bool overCaps();

  void* file_;
  qint64 declared_, budget_, got_ = 0;
  qint64& used_;
  qint64& inflated_;
  const Store* store_;
  enum class Failure { None, Damaged, Limit, Cancelled } failure_ = Failure::None;
  bool ended_ = false;
  qint64 shown_ = 0;  // inflated bytes when the progress was last told
  // The entry in windows of its bytes: where the current one began, the
  // texts and cells the store held then, and the leanest rates per byte of
  // the windows done.
  qint64 windowFrom_ = 0, windowText_ = 0, windowCells_ = 0;
  int windows_ = 0;
  double textRate_ = 0, cellRate_ = 0;
};

// A zip container (.xlsx, .xlsm, .ods): its entries by name.
class Package {
 public:
  // A workbook read into `store`: what is inflated counts with the texts
  // kept against its maxExpandedBytes, and against what it gives the store.
  Package(const QString& path, Store& store);
  // A single entry read: what is inflated counts against `budget`.
  Package(const QString& path, qint64 budget);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const QString& name() const { return name_; }
  bool has(const QString& entry) const { return entries_.count(entry) != 0; }
  // The entry of a part name: part names compare without regard to case,
  // zip entries keep the case the writer gave. Empty when there is none.
  QString find(const QString& part) const;
  // The entry streamed; a missing entry is damage.
  std::unique_ptr<EntryStream> stream(const QString& entry);
  // The whole entry, for the small parts (relationships, workbook, styles).
  QByteArray read(const QString& entry);
  // The store the workbook is read into; null for a single entry read.
  const Store* store() const { return store_; }

 private:
  void open(const QString& path);
  struct Entry {
    uint64_t index = 0;
    qint64 size = -1;
    bool encrypted = false;
  };
  QString name_;
  void* zip_ = nullptr;
  std::unordered_map<QString, Entry> entries_;
  mutable std::unordered_map<QString, QString> folded_;  // lower case -> entry, built on demand
  qint64 budget_;
  qint64 ownUsed_ = 0, ownInflated_ = 0;
  qint64& used_;
  qint64& inflated_;
  const Store* store_ = nullptr;
};

// A number cell whose value is no number a double holds (0-based place).
DamagedCellError notANumber(const Store& store, int sheet0, int64_t row0, int64_t col0,
                            std::string_view value);

ReadFailure damagedFile(const QString& fileName);
ReadFailure notWorkbookFile(const QString& fileName);

// Format readers. Each fills the store or throws ReadFailure / LimitError.
void readZipWorkbook(const QString& path, Store& store, QString& format);
void readXls(const QString& path, Store& store);
void readCsv(const QByteArray& bytes, Store& store, const QString& sheetName);

// The workbook of an .xlsx/.xlsm package, transitional or strict.
void readXlsx(Package& pkg, Store& store);
// The cells of an .ods content.xml, with the number styles of both parts
// (`styles` may be null).
void readOdsContent(EntryStream& content, EntryStream* styles, Store& store);

// Deepest element nesting a part may have; real files stay far below.
constexpr int kMaxXmlDepth = 256;
// After a parse of a streamed part: the stream's own failure first (a cut
// entry, the budget), else the parser's error as damage.
[[noreturn]] void xmlFailed(const QXmlStreamReader& r, const EntryStream* stream);
// Reads past the element the reader stands on; deeper nesting than
// kMaxXmlDepth is a LimitError. `store`, when given, is polled on the way.
void skipElement(QXmlStreamReader& r, const Store* store = nullptr);
// Store::poll of the store a part is read for, when there is one.
inline void poll(const Store* store) {
  if (store) store->poll();
}
// Moves to the root element; false when the part has none.
bool toRoot(QXmlStreamReader& r, const Store* store = nullptr);

// ---- .xls

// Little-endian fields of a compound file and of BIFF records; 0 where the
// field does not lie inside `b`.
inline uint16_t u16(QByteArrayView b, qsizetype at) {
  return at >= 0 && at + 2 <= b.size() ? uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8) : 0;
}
inline uint32_t u32(QByteArrayView b, qsizetype at) {
  return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16;
}

// The workbook stream of an .xls compound file, followed sector by sector
// through the file (never held whole). A directory no writer makes (a name
// longer than its field or without a character, an unknown type), a chain
// that leaves the file, ends short or comes back to a sector it took, an
// empty workbook stream is damage; an encrypted package says so. Every
// chain's walk asks the store's progress, and the stream's tells it the
// bytes read so far, of twice the stream's size (readBiff's walk tells the
// second half). The stream's size counts against the store's budget. Empty
// when the file has no workbook.
QByteArray xlsWorkbookStream(QIODevice& file, Store& store);

// A BIFF5 or BIFF8 workbook stream, read in one walk of its records that
// checks each as it comes: lengths within the stream and the format's
// bounds; every string (sheet names, formats, labels) inside the record it
// is read from; cells of the fixed-size kinds whole, inside their sheet's
// declared range and the format's 256 columns; substreams begun and ended,
// with nothing but padding between them and nothing inside one but a
// sheet's charts; each sheet at the start of a substream of its own after
// the globals, and every substream after them a sheet's; cells in
// worksheets alone (beside a chart's series data and what macro sheets and
// modules keep), never in the globals, a sheet the directory calls a chart
// or a chart (a sheet of its own or one inside a sheet) before its series
// data; a formula's kept result of a kind the format defines, its text
// result right after it. Every sheet is read, and the cells of the
// worksheets with the kept results of formulas, their number formats and
// every text as it is stored; a formula whose text result the file lacks is
// one without a kept value. The progress is asked all the way, through
// floods of CONTINUE records and the padding too, and told the bytes
// walked after the stream's own size. Throws DamagedError, or a
// ReadFailure (Encrypted) for a workbook behind a password. False, with
// nothing read, for the older kinds, BIFF2-4, which FreeXL reads.
bool readBiff(const QByteArray& stream, Store& store);

// The sheet names of a workbook part, of an .ods content part, and of a
// zip workbook file (empty on any failure, its kind in `error`), read
// without the cells, `progress` asked as a read asks it.
QStringList xlsxSheetNames(Package& pkg);
QStringList odsSheetNames(EntryStream& content);
QStringList zipSheetNames(const QString& path, const ReadProgress& progress, ReadError& error);

// Bounded read of one entry of a zip file; empty on any failure.
QByteArray readZipEntry(const QString& path, const QString& entry, qint64 maxBytes);

}  // namespace office::sheetread
