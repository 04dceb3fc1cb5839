#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "data/database.h"
#include "results/search/foundlist.h"
#include "results/teams.h"

// The query of the extended search: its criteria, the summary shown above
// the list, the rows it finds, and the items of the criterion lists. Every
// value travels as a bound parameter; a criterion matches its field
// without regard to letter case, pattern characters and quotes literally.
namespace results::search {

enum Criterion {
  crDob = 0,
  crCategory = 1,
  crCity = 2,
  crTeam = 3,
  crCoach = 4,
  crGroup = 5,
  crName = 6,
  crDiscipline = 7,
  crDate = 8,
};
inline constexpr int kCriteria = 9;

// The frame captions of the criteria.
const std::array<QString, kCriteria>& criterionCaptions();
const QString& allItem();    // "--ВСЕ--"
const QString& emptyItem();  // "[НЕ ЗАПОЛНЕНО]"
// The discipline list, "--ВСЕ--" first.
const QStringList& disciplineItems();

struct Criteria {
  // The text each list shows; empty or "--ВСЕ--" sets no condition. For
  // the group, discipline and date lists only the summary uses it.
  std::array<QString, kCriteria> shown;
  QString groupFullKey;   // FLOW_FULLKEY of the chosen group, empty for all
  QString dayKey;         // DATE_KEY of the chosen day, empty for all
  int discipline = 0;     // position in the discipline list, 0 all
  bool teamMode = false;  // only the entries in team scoring
};

struct Query {
  data::Where where;
  QString orderBy;
  QString summary;
};
Query buildQuery(const QString& eventKey, const Criteria& c, int sortIndex = 0,
                 bool descending = false);

// The criteria that list the members of a team of the results window: a
// city team's city, a club team's club.
std::vector<std::pair<int, QString>> teamCriteria(const Team& team, Basis basis);

struct Fill {
  std::vector<FoundRow> rows;
  // A failure while reading: the rows before it are kept.
  std::optional<data::DbError> error;
};
// Runs the query and lists its entries; consecutive entries of one person
// (same six identity texts) give one row.
Fill findRows(data::Database& db, const QString& eventKey, const Query& q);

// ---- the criterion lists
// The distinct non-empty values of a text criterion's field in the event,
// letter case ignored, in alphabetical order, each as its group shows it
// (Spellings).
QStringList criterionValues(data::Database& db, const QString& eventKey, int criterion);
struct KeyedItem {
  QString text;
  QString key;
};
// The days of the event by DATE_NAME: DATE_VALUE, with " Итоги" for a
// results section; the key is DATE_KEY.
std::vector<KeyedItem> dayItems(data::Database& db, const QString& eventKey);
// The groups of the event by FLOW_AGE_FROM descending: the name without its
// time range; the key is FLOW_FULLKEY.
std::vector<KeyedItem> groupItems(data::Database& db, const QString& eventKey);

// The event and the day of a selected tree node, from its key and the keys
// of the nodes above it (parent first).
struct Scope {
  QString eventKey;
  QString dayKey;  // empty when the event itself is selected
};
Scope scopeOf(const QString& nodeKey, const QStringList& ancestors);

}  // namespace results::search
