#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "core/context.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace core {
struct MainState;
}
namespace data {
class Database;
}

// The tree's own commands: deleting items, numbering flows, the bulk
// commands on the participants of a coach, club or city, and folding. They
// work on the tree's selected node and the list's selected row; what they
// run of other parts comes in through the context's hooks, so they run on
// bare widgets as well as in the main window.
namespace tree {

// ---- texts
// "N-й день: dd.mm.yyyy. Время: hh:mm-hh:mm" with the four stored texts.
QString MakeDayName(const QString& date, int number, const QString& hourFrom,
                    const QString& minFrom, const QString& hourTo, const QString& minTo);
// yyyy.mm.dd[-yyyy.mm.dd], name; cut to 90 characters and "...".
QString eventFullName(const QString& start, const QString& end, const QString& name);

// ---- days of a competition
// Renumbers the competition days (D) of the event from `start`: DATE_N from
// 1 in DATE_N order, DATE_VALUE, DATE_NAME, and FLOW_DATE of the rows under
// every day whose date changed. The results day keeps its row. Returns the
// date of the last day (invalid when there is none). Runs in one
// transaction of its own or of the caller.
QDate RenumberDays(data::Database& db, const QString& eventKey, const QDate& start);
// Writes EVENT_FULLNAME, EVENT_START and EVENT_END of the event.
void UpdateEventDates(data::Database& db, const QString& eventKey, const QString& start,
                      const QString& end, const QString& name);

// ---- delete commands (each asks first; the whole branch goes in one
// transaction, so nothing is left orphaned)
enum class DeleteResult { NotApplicable, Refused, Declined, Deleted, Failed };
DeleteResult DelEvent(core::Context& c);
DeleteResult DelDate(core::Context& c);  // mnuDelDate_Click
DeleteResult DelFlow(core::Context& c);
DeleteResult DelSubflow(core::Context& c);
DeleteResult DelBrake(core::Context& c);

inline constexpr const char* kNoEventText = "Добавьте соревнование";

// ---- flow numbering
// Numbers the flows of the event that holds the selected node, day by day
// in running order, rewrites the flows' and group-level items' names, puts
// them on their nodes and recounts the captions.
void sfNumeration(core::Context& c);
struct NumberedRow {
  QString key;
  QString name;      // SUBFLOW_NAME
  QString fullName;  // SUBFLOW_FULLNAME
};
// The numbering itself: writes the rows of event `eventKey` in one
// transaction and returns what it wrote, in order.
std::vector<NumberedRow> numberFlows(data::Database& db, const QString& eventKey);

// ---- folding
void mnuEnsureVisible_Click(QTreeWidget& tv);
void mnuCollaps_Click(QTreeWidget& tv);
void mnuEnsureVisibleDate_Click(QTreeWidget& tv);
void mnuCollapsDate_Click(QTreeWidget& tv);

// ---- bulk commands on the list's selected row
enum class BulkField { Coach, Club, City };
enum class BulkResult { NotApplicable, EmptyValue, Cancelled, Deleted, Toggled, Failed };
// Withdraw, restore or delete every entry of the event with the selected
// row's coach, club or city. One transaction; values bound, compared as the
// database compares text.
BulkResult bulkByValue(core::Context& c, BulkField field);
enum class RenameField { Club, City, Coach, Category };
// The check before a rename window opens: true when the row has a value;
// else the empty-value message has been shown.
bool renameAllowed(core::Context& c, RenameField field);
// The group rebuild's check: false when the user declined the warning.
bool rebuildAllowed(core::Context& c);

}  // namespace tree
