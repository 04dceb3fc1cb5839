#pragma once

// .xls files made byte by byte, the way writers lay them out: BIFF records,
// workbook streams, the compound file around them; and the damaged .xls
// fixtures of fixtures/hostile/ made from them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <vector>

namespace xlsfixture {

// `v` as `n` little-endian bytes.
QByteArray le(uint64_t v, int n);

// A BIFF record: type, data length, data.
QByteArray rec(uint16_t type, const QByteArray& data);

// The globals of a BIFF8 workbook stream (BIFF5 with `biff5`, its texts in
// code page 1251): BOF, code page, 16 cell formats (the last a date), the
// `extra` records (a 17th cell format among them is number 16), one
// BOUNDSHEET for each offset given, EOF. The first sheet is "Judg"
// ("Судьи" in BIFF5), the others "Sh02", "Sh03", ...; each a worksheet, or
// of the kind `kinds` gives it (2: a chart); the size does not depend on
// the offsets.
QByteArray globals(const std::vector<uint32_t>& sheetOffsets, bool biff5 = false,
                   const QByteArray& extra = {}, const std::vector<uint8_t>& kinds = {});

// A NUMBER record: the cell at `row` and `col` (from 0) holding `v`.
QByteArray number(int row, int col, double v);

// A substream of the kind its BOF gives (0x0010 a worksheet, 0x0020 a
// chart, 0x0040 a macro sheet): BOF, the records, EOF.
QByteArray substream(int kind, const QByteArray& records = {}, bool biff5 = false);

// A worksheet's substream: BOF, DIMENSION of `rows` rows and 3 columns
// (none with `rows` 0), the records, EOF.
QByteArray worksheet(const QByteArray& records, int rows = 3, bool biff5 = false);

// A workbook stream of one worksheet holding `records`.
QByteArray oneSheetStream(const QByteArray& records, int rows = 3, bool biff5 = false);

// A compound file (512-byte sectors) holding `stream` as its "Workbook"
// stream. Sector 0 holds the allocation table, sector 1 the directory (the
// workbook's entry at byte kWorkbookEntry); the stream follows from sector
// 2 in order, padded with zeros to 4,608 bytes so that it has sectors of
// its own. With `mini` (a stream under 4,096 bytes) sector 2 holds the mini
// allocation table and the root entry's mini stream follows from sector 3,
// the workbook's mini sectors in order from 0.
QByteArray compoundFile(QByteArray stream, bool mini = false);
constexpr qsizetype kWorkbookEntry = 1024 + 128;
// Where the allocation table's entry for sector `s` lies, and sector `s`.
constexpr qsizetype fatEntry(int s) { return 512 + 4 * qsizetype(s); }
constexpr qsizetype sectorAt(int s) { return 512 * (qsizetype(s) + 1); }

// A compound file of 4,096-byte sectors written to `path` without being
// held whole: its "Workbook" stream is `head`, `unit` `times` over, then
// `tail`. False when it cannot be written or its allocation table would
// need more than the header's 109 sectors (a stream past 400 MB).
bool writeLargeCompoundFile(const QString& path, const QByteArray& head, const QByteArray& unit,
                            qint64 times, const QByteArray& tail = {});

// The damaged .xls fixtures (fixtures/hostile/, whose README says what
// each must give): name and bytes.
QList<QPair<QString, QByteArray>> hostileFiles();

// The .xls seeds of the readers' fuzzer (fixtures/seeds/, whose README
// says what each holds): name and bytes.
QList<QPair<QString, QByteArray>> seedFiles();

}  // namespace xlsfixture
