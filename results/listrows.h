#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "data/database.h"

// The results list of the results window: its 33 columns, the texts of an
// individual row, its kind-and-medal picture, and the numeric order of its
// number columns. Plain code over the stored rows.
namespace results {

// Column indexes (0-based; the row's text is column 0, sub-item k column k).
enum Column {
  colName = 0,
  colDob = 1,
  colCategory = 2,
  colCity = 3,
  colTeam = 4,
  colCoach = 5,
  colStartN = 6,
  colResult = 7,
  colPos = 8,
  colPosV1 = 9,      // 9..15 place on apparatus slot 1..7
  colResultV1 = 16,  // 16..22 score on apparatus slot 1..7
  colKey = 23,
  colDate = 24,
  colEstPred = 25,
  colEstPredPos = 26,
  colEstFinal = 27,
  colEstFinalPos = 28,
  colKat12Res = 29,
  colKat12Pos = 30,
  colKatFRes = 31,
  colKatFPos = 32,
};
inline constexpr int kColumns = 33;

const std::array<QString, kColumns>& captions();
// Widths in twips as the columns are built.
const std::array<int, kColumns>& widths();
// Display position of each column, 1..33.
const std::array<int, kColumns>& positions();
// The GIRLS field the column shows; empty for the date.
QString shownField(int column);
// The GIRLS field a refill orders by while the column is the sort column;
// empty for the key, date, aesthetic and kata columns.
QString columnField(int column);

// The apparatus combo's items, "--ВСЕ--" first.
const QStringList& apparatusItems();

// Out of competition: a stored place above this.
inline constexpr qint64 kOutOfCompetition = 1000;

// `text` after 3 - n blanks, n the length of `integerPart`, so that the
// list's text order is the numbers' order up to three digits.
QString padded(const QString& text, int integerDigits);
// A score in the regional format with `decimals`, padded by its integer part.
QString paddedNumber(double v, int decimals);
QString paddedWhole(qint64 v);

// Number columns sort as numbers; "ВК" after the numbers, empty cells last.
bool isNumberColumn(int column);
// True when row a's cell goes before row b's in ascending order.
bool cellLess(int column, const QString& a, const QString& b);
// Cells of a number column: numbers in order, then other text ("ВК"), then
// empty cells.
bool numberCellLess(const QString& a, const QString& b);

// What an individual row needs besides the entry's own row.
struct RowContext {
  std::map<QString, QString> dateValues;  // DATE_KEY -> DATE_VALUE
  std::map<QString, data::Row> groups;    // FLOW_KEY -> FLOWS row
};
RowContext rowContext(data::Database& db, const QString& eventKey);

struct ListRow {
  std::array<QString, kColumns> cells;
  int icon = 1;
};

// The element `index` of a full key split at "." (empty when missing).
QString keyPart(const QString& fullKey, int index);

// The fields an individual row reads.
QStringList rowFields();
ListRow individualRow(const data::Row& girl, const RowContext& ctx);
// The row's picture number (1..56) from its kind and place; `group` is the
// entry's FLOWS row, read for aerobics, men's rhythmic and kata entries. 0 (no
// picture) where the group row is missing or holds a value the pictures do not
// cover. The results list and the found list show the same pictures.
int rowIcon(const data::Row& girl, const data::Row* group);

// The rows of the entries whose full key begins with `scopeKey` + ".",
// with apparatus filter `slot` (0 all, 1..7: only entries with a score on
// that slot), read in the order of `orderField` (a GIRLS field, or empty)
// and then as they were added; rows the list sorts as equal keep that order.
// `anyEntry` tells whether the scope holds entries at all, filtered or not.
std::vector<ListRow> individualRows(data::Database& db, const QString& eventKey,
                                    const QString& scopeKey, int slot,
                                    const QString& orderField = QString(),
                                    bool* anyEntry = nullptr);

// Apparatus column captions for the selected row: (place, score) per slot.
struct SlotCaptions {
  std::array<QString, 7> place, score;
};
SlotCaptions slotCaptions(const data::Row& girl);

}  // namespace results
