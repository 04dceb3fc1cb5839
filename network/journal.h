#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace data {
class Database;
}

// The journal of received marks (table RESTABLE): one record per mark
// written from the network into the score panel, and what the journal
// window lists, filters and deletes.
namespace network {

struct JournalMark {
  QString judge;      // the table row's caption: the judge's workplace
  QString mark;       // the mark as the table holds it
  QString judgeName;  // the judge-name cell
};

struct JournalContext {
  QString member;      // the performance text
  QString memberName;  // the participant's or team's name
  QString group;       // the group title ("Группа: " and the name)
  QString eventKey;
  QString eventName;
};

// Adds one record per mark, dated now. Returns how many were added. Runs
// inside the caller's transaction.
int writeJournal(data::Database& db, const JournalContext& c, const std::vector<JournalMark>& marks,
                 const QDateTime& now);

// What the transfers of one table (one performance, from its loading until
// the table is cleared) have journaled, by workplace. Pressing the transfer
// again adds no second set of the same marks; another table's records, a
// final on the same apparatus for one, never count.
class JournalSession {
 public:
  // The marks whose workplace has not journaled this mark and judge yet.
  std::vector<JournalMark> fresh(const std::vector<JournalMark>& marks) const;
  // The marks of a committed transfer.
  void add(const std::vector<JournalMark>& marks);
  void clear() { last_.clear(); }

 private:
  std::vector<JournalMark> last_;  // the last mark journaled of each workplace
};

// The five filters of the journal window, in index order.
inline constexpr int kFilters = 5;
extern const std::array<const char*, kFilters> kFilterFields;
extern const std::array<const char*, kFilters> kFilterCaptions;

// The choice of each filter; empty: "Все".
using FilterChoice = std::array<QString, kFilters>;

// What a filter list offers: the distinct stored values of every event (the
// group without its first 8 characters), after "Все".
QStringList filterValues(data::Database& db, int filter);
std::array<QStringList, kFilters> allFilterValues(data::Database& db);

// One row of the journal window's list.
struct JournalRow {
  qint64 id = 0;
  QString date, judge, member, mark, judgeName, group;
  QString at;  // the moment of writing as stored
  // The moment as the list shows it ("dd.MM.yyyy HH:mm:ss") and its serial
  // day, worked out when asked: most rows are never painted or sorted.
  QString written() const;
  QString sortKey() const;
};
// The event's records that contain every chosen text (letter case
// ignored), oldest first.
std::vector<JournalRow> journalRows(data::Database& db, const QString& eventKey,
                                    const FilterChoice& f);
// The same records' ids only, oldest first: what the window keeps.
std::vector<qint64> journalIds(data::Database& db, const QString& eventKey, const FilterChoice& f);
// The records with these ids, in the order given; an id no longer stored
// gives an empty row.
std::vector<JournalRow> journalRowsOf(data::Database& db, const std::vector<qint64>& ids);
// "Запрос: Все", or "Запрос: " with each chosen filter "Caption = text" joined by " И ".
QString describeFilters(const FilterChoice& f);
// The deletion question for n selected rows (mark and performance of the
// one row when n is 1).
QString deleteQuestion(int n, const QString& mark, const QString& member);
// Days since 30 December 1899 with the time as the fraction, as text.
QString serialDay(const QDateTime& t);
QString serialDay(QDate d, QTime t);
// The event above a tree node: the node's key for an event, else the key
// `levelsUp` levels up by its kind letter (0 event, 1 day, 2 group, 3 flow);
// -1 for a node of another kind.
int levelsToEvent(const QString& nodeKey);

}  // namespace network
