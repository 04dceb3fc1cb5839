#include "xls_fixture.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace xlsfixture {

QByteArray le(uint64_t v, int n) {
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}

QByteArray rec(uint16_t type, const QByteArray& data) {
  return le(type, 2) + le(uint64_t(data.size()), 2) + data;
}

namespace {

QByteArray bof(bool biff5, int kind) {
  return rec(0x0809, le(biff5 ? 0x0500 : 0x0600, 2) + le(kind, 2) + le(0x0DBB, 2) + le(0x07CC, 2) +
                         le(0, 8));
}

QByteArray sheetName(size_t i, bool biff5) {
  if (biff5)
    return i == 0 ? QByteArray("\x05\xD1\xF3\xE4\xFC\xE8", 6)  // "Судьи"
                  : QByteArray("\x04Sh", 3) +
                        QByteArray::number(qulonglong(i + 1)).rightJustified(2, '0');
  return i == 0 ? QByteArray("\x04\x00", 2) + "Judg"
                : QByteArray("\x04\x00", 2) + "Sh" +
                      QByteArray::number(qulonglong(i + 1)).rightJustified(2, '0');
}

}  // namespace

QByteArray globals(const std::vector<uint32_t>& sheetOffsets, bool biff5, const QByteArray& extra,
                   const std::vector<uint8_t>& kinds) {
  QByteArray xfs;
  for (int i = 0; i < 16; ++i)
    xfs += rec(0x00E0, le(0, 2) + le(i == 15 ? 14 : 0, 2) + le(i < 15 ? 0xFFF5 : 0x0001, 2) +
                           le(0x20, 2) + QByteArray(biff5 ? 8 : 12, '\0'));
  QByteArray out = bof(biff5, 0x0005) + rec(0x0042, le(biff5 ? 1251 : 1200, 2)) + xfs + extra;
  for (size_t i = 0; i < sheetOffsets.size(); ++i)
    out += rec(0x0085, le(sheetOffsets[i], 4) + le(0, 1) + le(i < kinds.size() ? kinds[i] : 0, 1) +
                           sheetName(i, biff5));
  return out + rec(0x000A, {});
}

QByteArray substream(int kind, const QByteArray& records, bool biff5) {
  return bof(biff5, kind) + records + rec(0x000A, {});
}

QByteArray worksheet(const QByteArray& records, int rows, bool biff5) {
  const QByteArray dimension = biff5 ? le(0, 2) + le(rows, 2) + le(0, 2) + le(3, 2) + le(0, 2)
                                     : le(0, 4) + le(rows, 4) + le(0, 2) + le(3, 2) + le(0, 2);
  return bof(biff5, 0x0010) + (rows > 0 ? rec(0x0200, dimension) : QByteArray()) + records +
         rec(0x000A, {});
}

QByteArray oneSheetStream(const QByteArray& records, int rows, bool biff5) {
  const auto start = uint32_t(globals({0}, biff5).size());
  return globals({start}, biff5) + worksheet(records, rows, biff5);
}

namespace {

// A directory entry: name, type (5 the root, 2 a stream), child, first
// sector and size.
QByteArray dirEntry(const QString& n, int type, uint32_t child, uint32_t start, uint32_t bytes) {
  QByteArray e(128, '\0');
  QByteArray utf16(n.size() * 2, '\0');
  memcpy(utf16.data(), n.utf16(), size_t(utf16.size()));
  e.replace(0, utf16.size(), utf16);
  e.replace(0x40, 2, le(uint64_t(utf16.size() + 2), 2));
  e[0x42] = char(type);
  e[0x43] = 1;
  e.replace(0x44, 12, le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) + le(child, 4));
  e.replace(0x74, 8, le(start, 4) + le(bytes, 4));
  return e;
}

// A compound file's header: version, sector shift, allocation table
// sectors (named in order from sector 0), directory's first sector, mini
// allocation table's first sector and count.
QByteArray header(int version, int shift, int fatSectors, uint32_t dir, uint32_t miniFat,
                  int miniFatSectors) {
  QByteArray h = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0') + le(0x3E, 2) +
                 le(uint64_t(version), 2) + le(0xFFFE, 2) + le(uint64_t(shift), 2) + le(6, 2) +
                 QByteArray(10, '\0') + le(uint64_t(fatSectors), 4) + le(dir, 4) + le(0, 4) +
                 le(4096, 4) + le(miniFat, 4) + le(uint64_t(miniFatSectors), 4) +
                 le(0xFFFFFFFE, 4) + le(0, 4);
  for (int i = 0; i < 109; ++i) h += le(i < fatSectors ? uint64_t(i) : 0xFFFFFFFF, 4);
  return h;
}

}  // namespace

bool writeLargeCompoundFile(const QString& path, const QByteArray& head, const QByteArray& unit,
                            qint64 times, const QByteArray& tail) {
  constexpr qint64 kSector = 4096;
  const qint64 size = head.size() + unit.size() * times + tail.size();
  const qint64 sectors = (size + kSector - 1) / kSector;
  // The table's sectors, the directory's and the stream's, 1,024 entries a sector.
  const qint64 fatSectors = (sectors + 1 + 1022) / 1023;
  if (fatSectors > 109 || size > UINT32_MAX) return false;
  const auto dir = uint32_t(fatSectors);
  QByteArray fat;
  for (qint64 i = 0; i < fatSectors; ++i) fat += le(0xFFFFFFFD, 4);
  fat += le(0xFFFFFFFE, 4);
  for (qint64 i = 0; i < sectors; ++i)
    fat += le(i + 1 < sectors ? uint64_t(dir + 2 + i) : 0xFFFFFFFE, 4);
  fat += QByteArray(fatSectors * kSector - fat.size(), '\xFF');
  QByteArray directory =
      dirEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
      dirEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, dir + 1, uint32_t(size));
  directory += QByteArray(kSector - directory.size(), '\0');
  QByteArray h = header(4, 12, int(fatSectors), dir, 0xFFFFFFFE, 0);
  h += QByteArray(kSector - h.size(), '\0');

  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool ok = f.write(h + fat + directory + head) >= 0;
  // The units a MB or so at a time.
  const qint64 each = unit.isEmpty() ? 0 : std::max<qint64>(1, (1 << 20) / unit.size());
  const QByteArray block = unit.repeated(qsizetype(std::min(each, times)));
  for (qint64 left = times; ok && left > 0; left -= each)
    ok = f.write(block.constData(), std::min(left, each) * unit.size()) >= 0;
  ok = ok && f.write(tail + QByteArray(sectors * kSector - size, '\0')) >= 0;
  return ok && f.flush();
}

QByteArray compoundFile(QByteArray stream, bool mini) {
  const uint32_t size = uint32_t(mini ? stream.size() : std::max<qsizetype>(stream.size(), 4608));
  const qsizetype miniSectors = (stream.size() + 63) / 64;
  // The sectors after the tables: the stream's own, or the root's mini stream.
  QByteArray body = stream;
  body += QByteArray((mini ? miniSectors * 64 : qsizetype(size)) - body.size(), '\0');
  const qsizetype sectors = (body.size() + 511) / 512;
  body += QByteArray(sectors * 512 - body.size(), '\0');
  const int first = mini ? 3 : 2;

  QByteArray fat = le(0xFFFFFFFD, 4) + le(0xFFFFFFFE, 4);
  if (mini) fat += le(0xFFFFFFFE, 4);
  for (qsizetype i = 0; i < sectors; ++i)
    fat += le(i + 1 < sectors ? uint64_t(first + i + 1) : 0xFFFFFFFE, 4);
  fat += QByteArray(512 - fat.size(), '\xFF');
  QByteArray miniFat;
  if (mini) {
    for (qsizetype i = 0; i < miniSectors; ++i)
      miniFat += le(i + 1 < miniSectors ? uint64_t(i + 1) : 0xFFFFFFFE, 4);
    miniFat += QByteArray(512 - miniFat.size(), '\xFF');
  }
  QByteArray dir = dirEntry(QStringLiteral("Root Entry"), 5, 1, mini ? 3 : 0xFFFFFFFE,
                            mini ? uint32_t(miniSectors * 64) : 0) +
                   dirEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, mini ? 0 : 2, size);
  dir += QByteArray(512 - dir.size(), '\0');
  return header(3, 9, 1, 1, mini ? 2 : 0xFFFFFFFE, mini ? 1 : 0) + fat + dir + miniFat + body;
}

namespace {

QByteArray cell(int row, int col, int xf = 0) { return le(row, 2) + le(col, 2) + le(xf, 2); }

}  // namespace

QByteArray number(int row, int col, double v) {
  QByteArray bits(8, '\0');
  memcpy(bits.data(), &v, 8);
  return rec(0x0203, cell(row, col) + bits);
}

namespace {

// A FORMULA whose kept result is not a number: of the result kind `kind`
// (0 a text, to follow in a STRING record; 1 a boolean, 2 an error, 3 an
// empty text) with `value` (the boolean or the error's code).
QByteArray resultFormula(int row, int col, int kind, int value = 0) {
  return rec(0x0006, cell(row, col) + le(uint64_t(kind), 2) + le(uint64_t(value), 4) +
                         QByteArray("\xff\xff", 2) +
                         QByteArray("\x00\x00\x00\x00\x00\x00\x03\x00\x1e\x01\x00", 11));
}
QByteArray textFormula(int row, int col) { return resultFormula(row, col, 0); }

QByteArray textResult(const QByteArray& latin1) {
  return rec(0x0207, le(uint64_t(latin1.size()), 2) + '\0' + latin1);
}

// A MULRK of `count` cells from `col`, each 1 as an RK integer.
QByteArray mulrk(int row, int col, int count) {
  QByteArray data = le(row, 2) + le(col, 2);
  for (int i = 0; i < count; ++i) data += le(0, 2) + le(1 << 2 | 2, 4);
  return rec(0x00BD, data + le(uint64_t(col + count - 1), 2));
}

void put(QByteArray& file, qsizetype at, uint64_t v, int n) { file.replace(at, n, le(v, n)); }

QByteArray oneCellFile() { return compoundFile(oneSheetStream(number(0, 0, 1))); }

}  // namespace

QList<QPair<QString, QByteArray>> hostileFiles() {
  QList<QPair<QString, QByteArray>> out;
  auto add = [&](const char* name, const QByteArray& bytes) {
    out.append({QString::fromLatin1(name), bytes});
  };
  const QByteArray a1 = number(0, 0, 1);

  // The sheet directory.
  const auto twoSheets = uint32_t(globals({0, 0}).size());
  add("sheets_one_offset.xls", compoundFile(globals({twoSheets, twoSheets}) + worksheet(a1)));
  add("sheet_at_globals.xls", compoundFile(globals({0}) + worksheet(a1)));
  const QByteArray chart = substream(0x0020);
  const QByteArray withChart = worksheet(a1 + chart);
  add("sheets_overlap.xls",
      compoundFile(globals({twoSheets, twoSheets + uint32_t(withChart.indexOf(chart))}) +
                   withChart));

  // Formulas and their text results.
  add("formula_without_string.xls",
      compoundFile(oneSheetStream(textFormula(0, 0) + number(0, 1, 7) + textFormula(0, 2))));
  add("string_without_formula.xls", compoundFile(oneSheetStream(a1 + textResult("x"))));
  add("formulas_then_strings.xls",
      compoundFile(oneSheetStream(textFormula(0, 0) + textFormula(0, 1) + textResult("x") +
                                  textResult("y"))));

  // Columns a BIFF8 sheet does not have (no range declared).
  add("column_256.xls", compoundFile(oneSheetStream(number(0, 256, 1), 0)));
  add("mulrk_past_last.xls", compoundFile(oneSheetStream(mulrk(0, 250, 10), 0)));
  add("mulrk_past_16384.xls", compoundFile(oneSheetStream(mulrk(0, 16380, 8), 0)));

  // Chains that come back to a sector they took. The stream's sectors are
  // 2-10, its records in the first: its last sector leads back to the one
  // before, a sector longer than the stream.
  QByteArray f = oneCellFile();
  put(f, fatEntry(10), 9, 4);
  put(f, kWorkbookEntry + 0x78, 4608 + 512, 4);
  add("fat_loop.xls", f);
  f = oneCellFile();
  put(f, 0x50, 0, 4);  // the allocation table's sector named twice
  add("fat_twice.xls", f);
  f = oneCellFile();
  const auto difat = uint32_t(f.size() / 512 - 1);  // a sector added at the end
  f += QByteArray(508, '\xFF') + le(difat, 4);      // no table sectors, then itself
  put(f, 0x44, difat, 4);
  put(f, 0x48, 1, 4);
  add("difat_loop.xls", f);
  f = oneCellFile();
  put(f, fatEntry(1), 1, 4);
  add("directory_loop.xls", f);
  // A stream of 16 mini sectors, records in the first: the last leads
  // back to the one before, a mini sector longer than the stream.
  QByteArray small = oneSheetStream(a1);
  small += QByteArray(1024 - small.size(), '\0');
  f = compoundFile(small, true);
  put(f, sectorAt(2) + 4 * 15, 14, 4);
  put(f, kWorkbookEntry + 0x78, 1024 + 64, 4);
  add("minifat_loop.xls", f);

  // Directory entries no writer makes.
  f = oneCellFile();
  put(f, kWorkbookEntry + 0x40, 0, 2);
  add("workbook_unnamed.xls", f);
  f = oneCellFile();
  put(f, kWorkbookEntry + 0x78, 0, 4);
  add("workbook_empty.xls", f);

  // Values a reader would leave nowhere.
  add("formula_kind_4.xls",
      compoundFile(oneSheetStream(a1 + resultFormula(0, 1, 4, 1) + number(0, 2, 3))));
  const auto oneSheet = uint32_t(globals({0}).size());
  add("chart_with_cells.xls", compoundFile(globals({oneSheet}, false, {}, {2}) + worksheet(a1)));
  add("substream_unnamed.xls",
      compoundFile(globals({oneSheet}) + worksheet(a1) + worksheet(number(0, 0, 2))));
  const auto afterCell = uint32_t(oneSheet + a1.size());
  QByteArray withCell = globals({afterCell});
  withCell.insert(withCell.size() - 4, a1);  // before its EOF
  add("cells_in_globals.xls", compoundFile(withCell + worksheet(number(0, 0, 2))));

  // Substreams inside substreams: a sheet's charts alone, their series
  // data passed over.
  const QByteArray inner = worksheet(rec(0x0204, cell(0, 1) + le(1, 2) + le(0, 1) + "x") +  // B1
                                     number(1, 0, 2));                                      // A2
  QByteArray withSheet = globals({uint32_t(oneSheet + inner.size())});
  withSheet.insert(withSheet.size() - 4, inner);  // before its EOF
  add("sheet_in_globals.xls", compoundFile(withSheet + worksheet(a1)));
  add("sheet_in_sheet.xls", compoundFile(oneSheetStream(a1 + inner)));
  add("chart_in_sheet.xls",
      compoundFile(oneSheetStream(a1 + substream(0x0020, rec(0x1065, le(2, 2)) + number(0, 2, 5)) +
                                  number(0, 1, 2))));
  return out;
}

QList<QPair<QString, QByteArray>> seedFiles() {
  // A BOOLERR of a boolean or of an error, then its place in the cell.
  auto boolErr = [](int row, int col, int value, bool error) {
    return rec(0x0205, cell(row, col) + le(uint64_t(value), 1) + le(error ? 1 : 0, 1));
  };
  const QByteArray values = boolErr(0, 0, 1, false) + boolErr(0, 1, 0x07, true) +
                            resultFormula(0, 2, 1, 1) + resultFormula(1, 0, 2, 0x17) +
                            resultFormula(1, 1, 2, 0x2A) + resultFormula(1, 2, 3) +
                            textFormula(2, 0) + textResult("Fx") + number(2, 1, 0.25);
  // BIFF5: a format of its own ("0.0%", number 164) for cell format 16.
  const QByteArray format =
      rec(0x041E, le(164, 2) + le(4, 1) + "0.0%") +
      rec(0x00E0, le(0, 2) + le(164, 2) + le(0x0001, 2) + le(0x20, 2) + QByteArray(8, '\0'));
  const auto start = uint32_t(globals({0}, true, format).size());
  QByteArray biff5 =
      globals({start}, true, format) +
      worksheet(boolErr(0, 0, 0, false) + boolErr(0, 1, 0x24, true) + resultFormula(0, 2, 2, 0x0F) +
                    rec(0x0203, cell(1, 0, 16) + le(0x3FE0000000000000, 8)),  // 0.5 as 0.0%
                3, true);
  return {{QStringLiteral("values.xls"), compoundFile(oneSheetStream(values))},
          {QStringLiteral("biff5_format.xls"), compoundFile(biff5)}};
}

}  // namespace xlsfixture
