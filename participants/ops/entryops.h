#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/context.h"
#include "core/discipline.h"
#include "data/schema.h"
#include "groups/rotation.h"
#include "platform/dialogs.h"
#include "tree/treecommands.h"

namespace data {
class Database;
class Row;
}  // namespace data

// The main window's operations on the entries of the selected flow or group:
// the entry clipboard with copy, cut and paste, deleting entries or marking
// them as not performing, the apparatus rotation and the renames of a club,
// coach, city or grade across the event. The writes of one operation go in
// one transaction; what the main window shows afterwards is refreshed
// through the context's hooks and the commands named in each function.
namespace participants {

// ---- apparatus rotation
// The plain rotation is the groups' own (the group card lays it too).
using groups::Rotation;
using groups::rotationLayout;
Rotation rotationOf(const data::Row& flow);
// Lays the rotation of the group `flowKey` anew over its entries (GIRL_V1..6)
// in start-number order. One transaction; a missing group changes nothing.
void MakeVert(data::Database& db, const QString& flowKey);

// ---- the entry clipboard
struct EntryClipboard {
  QStringList CopyKeys;     // GIRL_KEY of each recorded entry, in list order
  bool CopyMode = true;     // true copy (new rows), false cut (the rows move)
  bool PasteReady = false;  // a recording waits to be pasted
  QString CopyFlowKey;      // the source group
  QString CopyFlowFullKey;
  int CopyFlowVert = 0;
  // Set by the artistic results distribution around its own pastes: no
  // discipline check, no questions, marks travel when any entry has a result.
  bool QuietPaste = false;
  QStringList PastedKeys;  // the rows the last copy made, by clipboard position
};
EntryClipboard& clipboard();

// Records the list's selected rows and the selected node's group. The mode
// comes from the state's GirlCopied (2 cut, otherwise copy).
void CopyGirl(core::Context& c, EntryClipboard& cb);

// ---- paste
// False when one of the discipline fields holds a value in both groups and
// the values differ.
bool sameDiscipline(const data::Row& a, const data::Row& b);
// The target counts entries as teams (members travel with a copy).
bool teamGroup(const data::Row& flow);

struct PasteTarget {
  QString groupKey;
  QString flowKey;
  QString flowFullKey;
};
struct PastePlan {
  bool copy = true;
  bool marks = false;      // marks and results travel with copies
  bool mixed = false;      // a mixed artistic target: no places
  bool sameGroup = false;  // a copy keeps its own apparatus
};
// Whether marks travel with copies into a group of discipline `d`; nullopt
// when the user cancelled. `ask` puts the marks question (Yes, No, Cancel).
std::optional<bool> marksDecision(data::Database& db, const QStringList& keys,
                                  const core::Discipline& d, bool quiet,
                                  const std::function<platform::Answer()>& ask);
// The first child row (RES or TEAMS, by id) of the entry `from` inserted again
// under the entry `to`: every field but the id, the parent key set to `to`.
// Nothing when `from` has none.
void copyChildRow(data::Database& db, data::Table t, const char* parentField, const QString& from,
                  const QString& to);
// One copy of an entry into the target flow with start number `startN`;
// returns the new key.
QString copyEntry(data::Database& db, const QString& sourceKey, const data::Row& targetGroup,
                  const PasteTarget& t, int startN, const PastePlan& p);
// Copies or moves the entries in one transaction, numbered from 999 in
// clipboard order. Returns the keys now in the target (the copies' keys, or
// the moved keys). Keys whose entry no longer exists are passed over.
// Throws data::DbError with nothing changed.
QStringList pasteEntries(data::Database& db, const QStringList& keys, const PasteTarget& t,
                         const PastePlan& p);

enum class PasteResult { NotApplicable, Refused, NoFlow, Cancelled, Pasted, Failed };
// The flow chooser: the chosen flow key, or nullopt when cancelled.
using ChooseFlow = std::function<std::optional<QString>(const QString& groupKey,
                                                        const QString& preselected, bool listRows)>;
// The paste under the selected group or flow node, with its refresh of the
// target group and, when entries left it, of the source group: captions,
// schedule, start numbers ("CalcNumbers"), places ("CalcPosition" with
// FlowKey set), rotation, the list, the score panel and the list's tooltip.
PasteResult PasteGirl(core::Context& c, EntryClipboard& cb, const ChooseFlow& choose);

// ---- deleting
// "Удалить спортсмена Анна, " / "Удалить 3 спортсменов, " / "Удалить 5 команд, "
QString deleteHead(bool teams, int n, const QString& name);
QString deleteQuestion(bool teams, int n, const QString& name);
enum class DelResult { NotApplicable, Cancelled, Deleted, Marked, Failed };
// Deletes the list's selected entries (with their marks and members) or
// marks them as not performing, then refreshes the group.
DelResult DelGirl(core::Context& c);

// ---- renames across the event
struct RenameDef {
  const char* name;   // window name
  int column;         // list column of the value
  const char* field;  // GIRLS field
  bool clean;         // the new value is cleaned
  const char* caption;
  const char* frame;
  const char* oldLabel;
  const char* newLabel;
};
const RenameDef& renameDef(tree::RenameField f);
// The cleaning of a new club, city or grade: outer spaces go, control
// characters become spaces, "#" becomes "№", straight quotes « ».
QString cleanRenamed(const QString& text);
// Sets `field` to `newValue` in every entry of the event whose value equals
// `oldValue` as the database compares text (letter case ignored). One
// transaction; returns the number of entries changed.
int renameInEvent(data::Database& db, const QString& eventKey, const QString& field,
                  const QString& oldValue, const QString& newValue);

}  // namespace participants
