#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "data/database.h"
#include "results/listrows.h"

// The found list of the extended search: its 32 columns, the texts and the
// picture of one entry's row, and the order of its cells. Plain code over
// the stored rows.
namespace results::search {

// Column indexes (the row's text is column 0, sub-item k column k): the
// results list's columns without its date.
enum FoundColumn {
  fcName = colName,
  fcDob = colDob,
  fcCategory = colCategory,
  fcCity = colCity,
  fcTeam = colTeam,
  fcCoach = colCoach,
  fcStartN = colStartN,
  fcResult = colResult,
  fcPos = colPos,
  fcPosV1 = colPosV1,        // 9..15 place on apparatus slot 1..7
  fcResultV1 = colResultV1,  // 16..22 score on apparatus slot 1..7
  fcKey = colKey,
  fcEstPred = colEstPred - 1,
  fcEstPredPos = colEstPredPos - 1,
  fcEstFinal = colEstFinal - 1,
  fcEstFinalPos = colEstFinalPos - 1,
  fcKat12Res = colKat12Res - 1,
  fcKat12Pos = colKat12Pos - 1,
  fcKatFRes = colKatFRes - 1,
  fcKatFPos = colKatFPos - 1,
};
inline constexpr int kFoundColumns = kColumns - 1;
// The results list's column of a found-list column.
constexpr int listColumn(int column) { return column < colDate ? column : column + 1; }

const std::array<QString, kFoundColumns>& foundCaptions();
// Widths in twips as the columns are built (the key column 0: hidden).
const std::array<int, kFoundColumns>& foundWidths();
// Display position of each column, 1..32.
const std::array<int, kFoundColumns>& foundPositions();
// The GIRLS field a query orders by for the column that is the sort index.
QString sortField(int column);

// Cells that hold numbers: they sort as numbers, "ВК" after the numbers,
// empty cells last; other cells alphabetically.
bool isNumericColumn(int column);
bool foundLess(int column, const QString& a, const QString& b);

struct FoundRow {
  std::array<QString, kFoundColumns> cells;
  int icon = 0;  // 1..56, 0 none
};

// The FLOWS rows of the event by FLOW_KEY, for the pictures of aerobics,
// men's rhythmic and kata entries.
using GroupRows = std::map<QString, data::Row>;
GroupRows groupRows(data::Database& db, const QString& eventKey);

// The row of one entry. Throws data::DbError (kErrNoCurrentRow) when the
// picture needs a group row that is missing.
FoundRow foundRow(const data::Row& girl, const GroupRows& groups);

// The six identity texts (name, birth, grade with " ВК", city, club,
// coach) an entry carries into a fill: a Null field keeps the value of the
// entry read before it.
using Identity = std::array<QString, 6>;
void carryIdentity(const data::Row& girl, Identity& current);

}  // namespace results::search
