#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QTreeWidgetItem;
class QWidget;

namespace core {
struct MainState;
}
namespace data {
class Database;
class Row;
}  // namespace data

// What a click on a tree node makes the working context: the competition's
// key and ranking options, the group's discipline, and the texts and panels
// the main window shows for the node.
namespace tree {

inline constexpr const char* kListHintTitle =
    "Список спортсменов (Для просмотра и редактирования списка спортсменов выберите группу или "
    "поток)";

// Discipline sub-panels of the score panel, in this order.
inline constexpr std::array<const char*, 6> kSubPanels = {"Picture20", "Picture27", "Picture32",
                                                          "Picture33", "Picture37", "Picture38"};

struct SelectionView {
  QChar kind;
  bool known = false;                               // one of the tree's kinds R D V F B S K
  bool listNode = false;                            // a group or a flow
  QString title0;                                   // above the tree: the competition's caption
  QString title1;                                   // above the list
  std::optional<QString> prevCaption, nextCaption;  // Command1(0), Command1(1)
  bool listHint = false;                            // Picture39
  bool scoreHint = false;                           // Picture5
  QString hintName;                                 // Label37, Label7: the node's tag
  std::array<bool, 6> subPanels{};
  bool check1 = true;       // all apparatus rows
  bool check1Shown = true;  // the disciplines with a panel of their own hide it
  bool check2 = true;
  // Final round of kata: enabled with 3 rounds, disabled with 2, else kept.
  std::optional<bool> katFinalEnabled;
  // Captions of the fitness tests (15) when the group has them.
  std::optional<QStringList> ofpTests;
  QString status;  // the status bar's competition line
  bool runOfpFormat = false, runArtFormat = false;
};

// The status bar's line of a competition row: name, start - end, then city,
// place and secretary when not Null.
QString eventStatusLine(const data::Row& ev);
// Writes that line of the stored event `eventKey` into the main window's
// status bar, as the node selection does; false when the row is not there.
bool showEventStatus(QWidget* mainWindow, data::Database& db, const QString& eventKey);

// The discipline of a group row into the state. Every value comes from the
// row: an empty field gives the default, never the previous group's value.
void loadGroupDiscipline(const data::Row& flowRow, core::MainState& st,
                         SelectionView* view = nullptr);

// The selection context of `node`: CurKey, FlowKey, SkipPos/CheckEAD and the
// discipline into `st`, and what the window shows. `judging`: the score
// panel is on. Database failures leave the defaults (nothing is half set).
SelectionView selectionOf(QTreeWidgetItem* node, data::Database& db, core::MainState& st,
                          bool judging);

}  // namespace tree
