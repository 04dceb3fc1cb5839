#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/discipline.h"

class QTreeWidget;

namespace core {
struct MainState;
}
namespace data {
class Database;
class Row;
}  // namespace data

// The hover text of the participant list: a short card of the selected
// entry with its results in the group's discipline, or a hint when no row
// is selected.
namespace tree {

inline constexpr const char* kHintText =
    "Для просмотра списка спортсменов и выставения оценок выберите группу или поток";
inline constexpr const char* kHintPanelHidden = " и нажмите 'Оценки судей'";
QString hintText(bool scorePanelVisible);

// What the text is made of. `cells` are the selected row's 34 cells as the
// list shows them; the rows are the group's FLOWS row, the entry's GIRLS row
// and, for teams, its TEAMS row (any of the last two may be missing).
struct ToolTipInput {
  QStringList cells;
  const data::Row* group = nullptr;
  const data::Row* girl = nullptr;
  const data::Row* team = nullptr;
  // The group's discipline.
  core::Discipline discipline;
};

// Kinds of entry the card knows.
enum class EntryKind { Individual, Team, AerobicsTeam, KataGroup };
struct EntryKindInfo {
  EntryKind kind = EntryKind::Individual;
  int memberSlots = 0;
};
EntryKindInfo entryKindOf(const ToolTipInput& in);

// The card's text: lines end in CR LF, tabs line values up.
QString girlToolTipText(const ToolTipInput& in);
// The card as the tooltip shows it (tabs and line breaks kept).
QString toolTipHtml(const QString& text);

// Rebuilds the list's hover text from the selection, the tree's selected
// node and the database. Returns the text set, or nullopt when the text was
// left as it was (several rows selected, or a node that is no group or flow).
// Sets OFP, EST, AER, ART, DUET, TRIO from the group, as the card reads them.
std::optional<QString> SetGirlToolTip(QTreeWidget& lv, const QString& nodeKey,
                                      const QString& parentKey, data::Database& db,
                                      core::MainState& st, bool scorePanelVisible);

}  // namespace tree
