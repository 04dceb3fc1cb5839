#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "documents/frame/docrunner.h"

namespace data {
class Database;
class Row;
}  // namespace data

namespace office {
class Sheet;
}

// The entry list of an event ("Список спортсменов"): every entry of the
// groups of its ordinary days in schedule order, each group under its
// heading and a column header row, team entries with their members.
namespace documents {

struct EntryListMember {
  QString name, birth, grade;
};

struct EntryListEntry {
  QVariant startN;  // a number, or Null for an empty cell
  QString name, birth, city, club, coach;
  QString grade;  // with " ВК" for an entry out of competition
  std::vector<EntryListMember> members;
};

struct EntryListGroup {
  QString heading;    // column A
  QString time;       // column G
  bool team = false;  // bold entry rows, each with its member lines
  std::vector<EntryListEntry> entries;
};

struct EntryList {
  QString eventName, dateLine;
  int language = 0;  // 0 Russian, 1 Ukrainian, 2 English
  // The progress window's maximum: the event's entries outside results
  // sections.
  int total = 0;
  std::vector<EntryListGroup> groups;
};

// What the list prints of a group, from its FLOWS row.
// An artistic group: "grade (age class years)"; any other group the
// display name after the time and "Группа: " of its tree text.
QString entryListHeading(const data::Row& group);
// FLOW_DATE, with ". hh:mm-hh:mm" unless artistic or an artistic team class.
QString entryListTime(const data::Row& group);
// Group exercise, aesthetic group, or men's pairs and groups.
bool isTeamDiscipline(const data::Row& group);
// The most members listed under a team entry of the group.
int memberLimit(const data::Row& group);

// The titles of the column header row; null for a language that has none.
const std::array<QString, 7>* entryListTitles(int language);

// The event's groups and entries, read once. The event's name, date line
// and the language are the caller's.
EntryList readEntryList(data::Database& db, const QString& eventKey);

// The list on a sheet that holds at most the logo: title rows, the groups,
// then column widths, merged title rows, the selection and the page setup.
// `progress` (optional) steps once per entry.
void writeEntryList(office::Sheet& sheet, const EntryList& list, Progress* progress = nullptr);

// The document for the job's event.
RunResult ListOfGirls(const WriterJob& job);

}  // namespace documents
