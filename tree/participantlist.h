#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/discipline.h"
#include "core/itemroles.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace core {
struct MainState;
}
namespace data {
class Database;
class Row;
}  // namespace data

// The participant list lvListView: its 34 columns and the spare one, the
// rows of the selected group or flow, their pictures and check boxes, the
// popup menu's preparation and the move of an entry within its flow.
namespace tree {

// ---- columns (the index is the sub-item index every reader relies on)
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
  colKey = 9,
  colV1 = 10,      // 10..16 apparatus results
  colMusic1 = 17,  // 17..23 music files
  colFlowName = 24,
  colFlowKey = 25,
  colEstPred = 26,
  colEstPredPos = 27,
  colEstFinal = 28,
  colEstFinalPos = 29,
  colKat12Res = 30,
  colKat12Pos = 31,
  colKatFRes = 32,
  colKatFPos = 33,
  colSpare = 34,
};
inline constexpr int kMaxField = 33;
inline constexpr int kDataColumns = kMaxField + 1;  // 34
inline constexpr int kColumnCount = kDataColumns + 1;

const QStringList& columnCaptions();                      // 35 captions, the last one empty
const std::array<int, kDataColumns>& defaultWidths();     // twips
const std::array<int, kDataColumns>& defaultPositions();  // from 1

struct ColumnLayout {
  std::array<int, kDataColumns> position{};  // display position from 1
  std::array<int, kDataColumns> width{};     // twips, 0 hides
  bool positionsDefault = false;             // the saved text was not usable
  bool widthsDefault = false;
};
// Reads the two settings' texts. Positions must be 34 whole numbers forming
// a permutation of 1..34, widths 34 whole numbers from 0 to 100000 twips;
// a text that is not falls back to the built-in list on its own.
ColumnLayout parseColumnLayout(const QString& positions, const QString& widths);
// Gives the list its columns (once, on an empty list) from ColPos/ColWidth.
void BuildList(QTreeWidget& lv, core::MainState& st);
void applyColumnLayout(QTreeWidget& lv, const ColumnLayout& layout);
// The layout now shown: positions among the 34 data columns, widths in twips.
ColumnLayout currentColumnLayout(const QTreeWidget& lv);
// A data column's width in twips: the width it was given while the user has
// not changed it (pixels would round 2000 to 1995), else its pixel width.
double columnWidthTwips(const QTreeWidget& lv, int column);
// Writes ColPos and ColWidth (at the main window's close).
void SaveListLayout(const QTreeWidget& lv);
// Headers of the apparatus, name and flow columns for the selected group's
// discipline (the node click renames them).
void SetListHeaders(QTreeWidget& lv, const core::MainState& st);

// ---- pictures by the selected group's discipline
// Picture of a row as the fill sets it (0: none). `d.AER` is the entry's
// own aerobics flag.
int fillPicture(bool ticked, int flowGroup, int place, const core::Discipline& d);
// Picture after the check box changed; nullopt keeps the picture it had.
std::optional<int> togglePicture(bool ticked, int flowGroup, int place, const core::Discipline& d);

// ---- rows
struct ListRow {
  std::array<QString, kDataColumns> cells;
  bool checked = false;
  int place = 0;      // GIRL_POS as a whole number, 0 when Null
  int flowGroup = 0;  // GIRL_IS_GROUP
  bool aer = false;   // GIRL_AER
  int picture = 0;
};
// The GIRLS fields a list row is made of.
const QStringList& listFields();
// One row from a GIRLS row and its flow (picture not yet chosen).
ListRow makeListRow(const data::Row& girl, const QString& flowName, const QString& flowKey);
void setListRow(QTreeWidgetItem* item, const ListRow& row);
int rowPicture(const QTreeWidgetItem* item);
void setRowPicture(QTreeWidgetItem* item, int picture);

// The group key of a node: its own for a group, its parent's for a flow,
// empty otherwise.
QString groupKeyOf(const QString& nodeKey, const QString& parentKey);

struct FillResult {
  int rows = 0;
  QString error;  // shown as "FillTable: Ошибка N, text"
};
// Fills the list with the entries of the group or flow `nodeKey` in
// start-number order; any other node leaves it empty. Sets CurKey, tmpKey,
// AER_CAT/AER_SEX, AER and FlowGroup. The first row ends up selected.
// Entries whose flow row is missing are left out.
FillResult FillTable(QTreeWidget& lv, data::Database& db, const QString& nodeKey,
                     const QString& parentKey, core::MainState& st);

// Check box of `row` changed: writes GIRL_PERFORM, then the row's picture
// and tooltip. False (and nothing changed) when the group or the entry is
// missing. The caller recomputes the schedule.
bool ListCheckChanged(QTreeWidgetItem* row, data::Database& db, const QString& groupKey,
                      core::MainState& st);
// True when the row's box differs from what was last written for it (the
// list reports every change of a row, not only ticks).
bool checkStateChanged(QTreeWidgetItem* row);

// ---- popup menu of the list
struct PopupItem {
  QString name;  // "mnuEditGirl", ...
  std::optional<bool> enabled;
  std::optional<QString> caption;
};
struct PopupPlan {
  bool show = false;
  std::vector<PopupItem> items;
};
// nodeKind: the selected node's kind letter; flowGroup: the group's
// FLOW_GROUP (nullopt when missing: the popup is not shown).
PopupPlan listPopupPlan(QChar nodeKind, bool nodeHasChildren, int rowCount, bool girlCopied,
                        std::optional<qint64> flowGroup, const core::Discipline& d);
void applyPopupPlan(const PopupPlan& plan, const std::function<QAction*(const QString&)>& action);

// ---- moving an entry within its flow
enum class MoveResult { NoRows, NoSelection, AtEdge, OtherFlow, BadNumber, Moved, Failed };
inline constexpr const char* kMoveOtherFlowMessage =
    "Сдвиг предусмотрен только в пределах потока! Для переноса в другой поток воспользуйтесь "
    "пунктом 'Перенести в другой поток'";
// dr: 1 down, -1 up. The two start numbers are written in one transaction;
// the rows are exchanged only when that succeeded.
MoveResult G_Move(QTreeWidget& lv, data::Database& db, int dr);

}  // namespace tree
