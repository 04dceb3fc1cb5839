#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/itemroles.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace core {
struct DisciplineFields;
}
namespace data {
class Database;
class Row;
}  // namespace data

// The competition tree: competitions, days, results days, groups, flows and
// schedule items as nodes keyed by their node keys. Participants are never
// nodes; they are the participant list of the selected group or flow.
namespace tree {

// ---- pictures (numbers of the tree's picture list, 1..51)
// A group's picture from its discipline fields as stored (a Null field
// equals neither True nor False nor any number). A group whose fields fit
// none of the rules shows the rhythmic pictures (12, or 16 for a group
// exercise).
int groupPicture(const core::DisciplineFields& g);
// Types 1..11 of the schedule item card; any other type shows 9 ("Другое").
int breakPicture(std::optional<qint64> type);
// A final of an unknown kind shows 47, like kinds "0" and "1".
int eventPicture(std::optional<bool> isFinal, const std::optional<QString>& kind);

// ---- reading
struct NodeData {
  QString key;
  QString parentKey;
  bool root = false;  // a competition
  QString text;
  int picture = 0;
  int selectedPicture = 0;
  qint64 order = -1;     // DATE_N of a day
  QString fullKey = {};  // the node's full key, when the reader knows it
};
// The nodes one tree table gives, in row order (EVENTS, DATES, FLOWS or
// SUBFLOWS); rows of other kinds are left out. Throws data::DbError.
std::vector<NodeData> readNodes(data::Database& db, int level);

// ---- the widget
struct BuildResult {
  int added = 0;
  // Keys of rows not shown: parent not in the tree, or key already there.
  QStringList skipped;
  QString error;                    // the message shown when the build stopped
  QTreeWidgetItem* last = nullptr;  // the last node added
};

// Adds the nodes under the nodes already in the tree (a child goes last
// under its parent). A row whose parent is missing, or whose key is empty
// or already in the tree, is skipped and the rest still come.
BuildResult addNodes(QTreeWidget& tv, const std::vector<NodeData>& nodes, int iml,
                     BuildResult into = {});

// Fills the empty tree from the database and paints it in `foreColor`.
// A database failure stops the build with "BuildTree: Ошибка N, text"; the
// nodes added until then stay.
BuildResult BuildTree(QTreeWidget& tv, data::Database& db, qint32 foreColor, int iml);
// Every node in `foreColor` (a stored colour value).
void SetTvForeColor(QTreeWidget& tv, qint32 foreColor);
// iml: 0 large pictures (32), 1 small (16), 2 none.
int treeIconSize(int iml);
void SetTreePictures(QTreeWidget& tv, int iml);
void setNodePictures(QTreeWidgetItem* node, int picture, int selectedPicture, int iml);

// Sorts the children of every node by their text (letter case ignored); the
// competitions keep their order.
void SortTree(QTreeWidget& tv);

QString nodeKey(const QTreeWidgetItem* node);
QString nodeTag(const QTreeWidgetItem* node);
QTreeWidgetItem* FindNode(const QTreeWidget& tv, const QString& key);
// Makes the node current and selected (its ancestors expanded); false when
// there is no node with that key.
bool SelectNode(QTreeWidget& tv, const QString& key);
QString SelectedKey(const QTreeWidget& tv);
// The competition node above a node (the node itself for a competition).
QTreeWidgetItem* competitionNode(QTreeWidgetItem* node);

// Caption counts: the caption of every competition, day, results day, group
// and flow read again and followed by " (n)", n the number of distinct
// athletes (name, club, city, coach, birth) under it. Tags stay.
void CalcGirls(QTreeWidget& tv, data::Database& db);
// The same right after the tree was built: the captions are the tags the
// build read, so only the entries are read.
void CalcGirlsFromTags(QTreeWidget& tv, data::Database& db);

// Bold on the selected node alone / on no node (focus changes of the tree).
void BoldSelectedOnly(QTreeWidget& tv);
void ClearBold(QTreeWidget& tv);

}  // namespace tree
