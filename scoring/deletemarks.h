#pragma once

#include <QString>
#include <functional>
#include <vector>

// What the panel's "Удалить оценки" empties in the disciplines judged in a
// table of rows (aesthetic groups, aerobics, kata, artistic gymnastics),
// held as data: the cells of "all results", the rows one of which is the
// highlighted one, and the procedures that compute and store afterwards.
namespace scoring {

enum class DeleteKind { Aesthetic, Aerobics, Kata, ArtisticMen, ArtisticWomen, Rhythmic, Fitness };

// The discipline the button works on: the shown sub-panels first, then the
// flags.
DeleteKind deleteKind(bool aestheticShown, bool aerobicsShown, bool kataShown, bool artistic,
                      bool artisticMen, bool fitness);

struct CellRef {
  QString array;  // "Text12"
  int index = 0;
  QString name() const { return QStringLiteral("%1(%2)").arg(array).arg(index); }
};

struct DeleteRow {
  QString level;  // the widget whose top is compared with the highlight bar
  std::vector<CellRef> cells;
  std::vector<QString> checks;  // tie-break switches unchecked with the row
};

struct DeleteTable {
  QString bar;  // the discipline's row highlight
  std::vector<CellRef> all;
  std::vector<QString> allChecks;
  std::vector<DeleteRow> rows;     // tried in order
  std::vector<CellRef> afterRow;   // emptied too once a row was found
  bool computeWithoutRow = false;  // no row level with the bar: still compute and save
  const char* calc = nullptr;
  const char* save = nullptr;
};

// Only for the table disciplines; Rhythmic and Fitness have their own questions.
const DeleteTable& deleteTable(DeleteKind k);

// The row whose level widget has the bar's top, given a top lookup
// (nullopt-like -1 for a missing widget); -1 when none.
int levelRow(const DeleteTable& t, const std::function<int(const QString&)>& topOf);

}  // namespace scoring
