/*
 * Builds an event's entry list in two passes: the database is read into an EntryList, which is
 * then written to a sheet without further queries. readEntryList sorts the groups by their start,
 * reads the entries of each group and, for teams, hands the entry keys to readMembers, which fills
 * in the members. writeEntryList walks that structure while writeGroup moves one shared row number
 * down the sheet and collects the row ranges that must not be split between pages. Column widths,
 * merges and page layout come last, when all rows are there. ListOfGirls ties both passes to the
 * document runner, which has to deliver the event row before it asks for the workbook.
 */
#include "documents/lists/entrylist.h"

#include <QHash>
#include <algorithm>

#include "core/app.h"
#include "core/discipline.h"
#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/texts/artagetexts.h"
#include "office/pagelayout.h"
#include "office/workbook.h"

namespace documents {

namespace {

constexpr int kColumns = 7;
// The widest a fitted column gets, in characters.
constexpr double kWidestColumn = 25;
// The header fill: the theme's background colour 15 % darker.
constexpr double kHeaderTint = -0.149998474074526;

// The columns fetched for a group row. orderOf, entryListHeading, entryListTime, isTeamDiscipline
// and memberLimit all read from that row, so a field newly used in one of them has to be added
// here too.
const QStringList& groupFields() {
  static const QStringList f = {
      fld::FLOW_FULLKEY,      fld::FLOW_DATE,
      fld::FLOW_HOUR_FROM,    fld::FLOW_MIN_FROM,
      fld::FLOW_HOUR_TO,      fld::FLOW_MIN_TO,
      fld::FLOW_AGE_FROM,     fld::FLOW_AGE_TO,
      fld::FLOW_ART,          fld::FLOW_ART_AGE_NUMBER,
      fld::FLOW_ART_AGE_NAME, fld::FLOW_ART_GRADE_NAME,
      fld::FLOW_FULLNAME,     fld::FLOW_GROUP,
      fld::FLOW_GROUP_TYPE,   fld::FLOW_EST,
      fld::FLOW_MAN,          fld::FLOW_MAN_CAT,
  };
  return f;
}

// The columns fetched for an entry. GIRL_KEY isn't printed; it links a team entry to its TEAMS
// row.
const QStringList& entryFields() {
  static const QStringList f = {fld::GIRL_KEY,   fld::GIRL_START_N,  fld::GIRL_NAME,
                                fld::GIRL_DOB,   fld::GIRL_CITY,     fld::GIRL_TEAM,
                                fld::GIRL_COACH, fld::GIRL_CATEGORY, fld::GIRL_ART_VK};
  return f;
}

// Schedule order: date, start hour, start minute. FLOW_DATE is stored as
// dd.mm.yyyy text, so it is compared as a date; a text that is no date
// goes after the dates.
struct GroupOrder {
  QDate date;
  QString dateText;
  int hour = 0, minute = 0;
  qint64 id = 0;
  // Dates rank before non-dates, and non-dates among themselves by their text. Comparing the texts
  // of real dates would go wrong: as text "02.10" comes before "10.09", though it is the later
  // day. The id settles full ties, so the order is the same on every run.
  bool operator<(const GroupOrder& o) const {
    if (date.isValid() != o.date.isValid()) return date.isValid();
    if (date != o.date) return date < o.date;
    if (!date.isValid() && dateText != o.dateText) return dateText < o.dateText;
    if (hour != o.hour) return hour < o.hour;
    if (minute != o.minute) return minute < o.minute;
    return id < o.id;
  }
};

GroupOrder orderOf(const data::Row& g) {
  GroupOrder o;
  o.dateText = g.text(fld::FLOW_DATE);
  o.date = data::parseDateText(o.dateText);
  // toInt gives 0 for an empty or non-numeric text, so a group without a start time comes first
  // within its date.
  o.hour = g.text(fld::FLOW_HOUR_FROM).toInt();
  o.minute = g.text(fld::FLOW_MIN_FROM).toInt();
  o.id = g.id();
  return o;
}

// The member lines of team entries, keys[i] being the key of entries[i]:
// the TEAMS rows are read a few hundred entries a query.
void readMembers(data::Database& db, const QStringList& keys, std::vector<EntryListEntry>& entries,
                 int limit) {
  // Limits the bound values of one query: 1100 keys are read as 500, 500 and 100. With no keys the
  // loop doesn't run and nothing is queried.
  constexpr qsizetype kChunk = 500;
  QStringList fields;
  // Fetches only the member columns that can be printed: a limit of 2 asks for six of them and the
  // parent key. The limit must not exceed the length of the TEAM_*_N arrays, as it isn't checked
  // here; memberLimit returns 15 at most.
  for (int n = 1; n <= limit; ++n)
    fields << fld::TEAM_MEMBER_N[n - 1] << fld::TEAM_DOB_N[n - 1] << fld::TEAM_CATEGORY_N[n - 1];
  fields << fld::TEAM_PARENT;
  QHash<QString, data::Row> teams;
  for (qsizetype from = 0; from < keys.size(); from += kChunk) {
    const QStringList part = keys.mid(from, kChunk);
    // One placeholder per key, so three keys give "TEAM_PARENT IN (?,?,?)". A part holds at least
    // one key, which keeps the repeat count from going below zero.
    QString in = QStringLiteral("TEAM_PARENT IN (?");
    in += QStringLiteral(",?").repeated(part.size() - 1) + u')';
    QVariantList values;
    for (const QString& k : part) values << k;
    data::Cursor c = db.cursor(data::Table::TEAMS, data::Where(in, values),
                               QString::fromLatin1(fld::TEAM_ID), fields);
    // At most one row an entry; should there be more, the first counts.
    while (c.next()) {
      const QString parent = c.text(fld::TEAM_PARENT);
      // The rows arrive by TEAM_ID, so of several rows with one parent the lowest id is kept.
      if (!teams.contains(parent)) teams.insert(parent, c.row());
    }
  }
  // Goes by the index shared by keys and entries. The rows of a query come back in TEAM_ID order,
  // not in entry order, hence the lookup by key.
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const auto team = teams.constFind(keys[i]);
    // A team without a TEAMS row keeps an empty member list and is printed as a single row.
    if (team == teams.cend()) continue;
    for (int n = 1; n <= limit; ++n) {
      const QString name = team->text(fld::TEAM_MEMBER_N[n - 1]);
      // The members end at the first empty name.
      if (name.isEmpty()) break;
      entries[size_t(i)].members.push_back(
          {name, team->text(fld::TEAM_DOB_N[n - 1]), team->text(fld::TEAM_CATEGORY_N[n - 1])});
    }
  }
}

int entriesUnder(data::Database& db, const QString& fullKey) {
  return int(db.count(data::Table::GIRLS, data::branchOf(data::Table::GIRLS, fullKey)));
}

// The formats of the list's cells, made once.
struct Formats {
  office::FormatPatch header, entry, teamEntry, member;
  // The outer edges and the inner vertical lines are set on the header first, because the other
  // three formats copy its borders as they are at that moment. An edge added after the copies
  // would show in the header only.
  Formats() {
    header.border(office::Edge::InsideVertical, office::thinLine());
    header.hAlign = office::HAlign::Center;
    header.fill = office::themeColor(office::ThemeDark1, kHeaderTint);
    for (office::Edge e :
         {office::Edge::Left, office::Edge::Right, office::Edge::Top, office::Edge::Bottom})
      header.border(e, office::thinLine());
    member.borders = header.borders;
    entry.borders = header.borders;
    entry.font.bold = false;
    teamEntry.borders = header.borders;
    teamEntry.font.bold = true;
  }
};

// `keep` gets each team's row with its members, to print on one page.
void writeGroup(office::Sheet& s, int& r, const EntryListGroup& g, int language, const Formats& f,
                int& counter, Progress* progress, std::vector<std::pair<int, int>>& keep) {
  using office::HAlign;
  // Heading.
  s.setText(r, 1, g.heading);
  s.cell(r, 1).setFontSize(12).setBold(true);
  s.setText(r, kColumns, g.time);
  s.cell(r, kColumns).setFontSize(12).setBold(true).setHAlign(HAlign::Right);
  ++r;

  // Column header row.
  s.setColumnWidth(2, 25);
  s.cell(r, 1).setFontSize(12).setBold(false);
  // For a language without titles the cells stay empty, but the row is still formatted and
  // counted, so the rows below don't shift.
  if (const auto* titles = entryListTitles(language))
    for (int c = 1; c <= kColumns; ++c) s.setText(r, c, (*titles)[size_t(c - 1)]);
  s.range(r, 1, r, kColumns).apply(f.header);
  ++r;

  for (const EntryListEntry& e : g.entries) {
    // A missing start number leaves the cell empty instead of printing 0.
    if (!e.startN.isNull()) s.setNumber(r, 1, e.startN.toDouble());
    // The order here is that of columns 2 to 7 and must match entryListTitles, whose first title
    // belongs to the number column.
    const QString* texts[] = {&e.name, &e.birth, &e.city, &e.club, &e.coach, &e.grade};
    for (int c = 2; c <= kColumns; ++c)
      if (!texts[c - 2]->isEmpty()) s.setText(r, c, *texts[c - 2]);
    s.range(r, 1, r, kColumns).apply(g.team ? f.teamEntry : f.entry);
    s.cell(r, 1).setHAlign(HAlign::Center);
    s.cell(r, 2).setWrap(true);
    const int entryRow = r;
    ++r;
    if (g.team) {
      int n = 0;
      for (const EntryListMember& m : e.members) {
        // Members are numbered from 1 again under each team. They fill columns 1 to 3 and the
        // grade column; the columns between get only borders, as city, club and coach stand in the
        // team's own row.
        s.setNumber(r, 1, ++n);
        if (!m.name.isEmpty()) s.setText(r, 2, m.name);
        if (!m.birth.isEmpty()) s.setText(r, 3, m.birth);
        if (!m.grade.isEmpty()) s.setText(r, kColumns, m.grade);
        s.range(r, 1, r, kColumns).apply(f.member);
        s.cell(r, 1).setHAlign(HAlign::Right);
        ++r;
      }
      // Only a team with at least one member line needs a range: a team in row 7 with two members
      // gives 7 to 9.
      if (r - 1 > entryRow) keep.emplace_back(entryRow, r - 1);
    }
    // Counts entries, not rows, and runs on across the groups, because the progress range is a
    // number of entries.
    ++counter;
    if (progress) progress->setStep(counter);
  }
  ++r;  // one empty row before the next heading
}

}  // namespace

QString entryListHeading(const data::Row& g) {
  // A group without FLOW_ART takes its title from the full name, even when entryListTime treats it
  // as a mixed artistic group; only a FLOW_ART group is put together from grade, age name and
  // years.
  if (!g.yes(fld::FLOW_ART)) return core::groupTitle(g.text(fld::FLOW_FULLNAME));
  return g.text(fld::FLOW_ART_GRADE_NAME) + QStringLiteral(" (") +
         cutAgeName(g.text(fld::FLOW_ART_AGE_NAME)) + u' ' +
         ageYearsText(g.text(fld::FLOW_AGE_FROM), g.text(fld::FLOW_AGE_TO)) + u')';
}

QString entryListTime(const data::Row& g) {
  const QString date = g.text(fld::FLOW_DATE);
  if (g.yes(fld::FLOW_ART) || core::isMixedArtGroup(g.integer(fld::FLOW_ART_AGE_NUMBER)))
    return date;
  // Hours and minutes are joined as stored, without padding: 9, 00, 10 and 30 give ". 9:00-10:30"
  // after the date.
  return date + QStringLiteral(". ") + g.text(fld::FLOW_HOUR_FROM) + u':' +
         g.text(fld::FLOW_MIN_FROM) + u'-' + g.text(fld::FLOW_HOUR_TO) + u':' +
         g.text(fld::FLOW_MIN_TO);
}

bool isTeamDiscipline(const data::Row& g) {
  // FLOW_MAN alone doesn't make a team; its category must be above 0 as well. readEntryList reads
  // members only where this returns true.
  return g.integer(fld::FLOW_GROUP) == 1 || g.yes(fld::FLOW_EST) ||
         (g.yes(fld::FLOW_MAN) && g.integer(fld::FLOW_MAN_CAT) > 0);
}

int memberLimit(const data::Row& g) {
  // Tested first, so it wins over a FLOW_GROUP of 1 on the same row, which would give at most 9.
  if (g.yes(fld::FLOW_EST)) return 15;
  if (g.integer(fld::FLOW_GROUP) == 1) {
    switch (g.integer(fld::FLOW_GROUP_TYPE)) {
      case 1: return 2;  // duet
      case 2: return 3;  // trio
      default: return 9;
    }
  }
  if (g.yes(fld::FLOW_MAN)) {
    if (g.integer(fld::FLOW_MAN_CAT) == 1) return 2;  // mixed pairs
    if (g.integer(fld::FLOW_MAN_CAT) == 2) return 6;  // groups
  }
  // A team discipline of no known kind lists every member.
  return 15;
}

const std::array<QString, 7>* entryListTitles(int language) {
  static const std::array<std::array<QString, 7>, 3> titles{{
      {QStringLiteral("№"), QStringLiteral("Имя"), QStringLiteral("Год"), QStringLiteral("Город"),
       QStringLiteral("Клуб"), QStringLiteral("Тренер"), QStringLiteral("Разряд")},
      {QStringLiteral("№"), QStringLiteral("Прізвище, ім'я"), QStringLiteral("рік нар."),
       QStringLiteral("Місто"), QStringLiteral("Клуб"), QStringLiteral("Тренер"),
       QStringLiteral("Розряд")},
      {QStringLiteral("№"), QStringLiteral("Name"), QStringLiteral("Year"), QStringLiteral("City"),
       QStringLiteral("Club"), QStringLiteral("Coach"), QStringLiteral("Category")},
  }};
  // Points into a static table, so the caller must not free it and may keep it.
  return language >= 0 && language <= 2 ? &titles[size_t(language)] : nullptr;
}

EntryList readEntryList(data::Database& db, const QString& eventKey) {
  using data::Table;
  EntryList list;
  list.total = entriesUnder(db, eventKey);
  for (const data::Row& d : data::childrenOf(db, Table::DATES, eventKey))
    if (data::kindOf(d.text(fld::DATE_KEY)) == u'V')
      list.total -= entriesUnder(db, d.text(fld::DATE_FULLKEY));

  // The groups of the ordinary days; results sections hold copies.
  data::Recordset rows = db.select(
      Table::FLOWS,
      data::branchOf(Table::FLOWS, eventKey) && data::Where::kindIs(fld::FLOW_PARENT, u'D'),
      QString(), groupFields());
  // The pointers refer to rows in the recordset above, which must stay alive and unchanged until
  // the loop over the groups is done.
  std::vector<std::pair<GroupOrder, const data::Row*>> groups;
  for (const data::Row& g : rows)
    // Day-level schedule items have no birth years and no heading.
    if (!g.isNull(fld::FLOW_AGE_FROM)) groups.emplace_back(orderOf(g), &g);
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  list.groups.reserve(groups.size());
  for (const auto& [order, row] : groups) {
    const data::Row& g = *row;
    EntryListGroup group;
    group.heading = entryListHeading(g);
    group.time = entryListTime(g);
    group.team = isTeamDiscipline(g);
    // Used only for teams: for an individual group memberLimit falls through to 15, which has no
    // meaning there.
    const int limit = memberLimit(g);
    // Every entry of the group's flows, the non-performing too.
    data::Cursor c =
        db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, g.text(fld::FLOW_FULLKEY)),
                  QStringLiteral("GIRL_START_N, GIRL_ID"), entryFields());
    QStringList keys;
    while (c.next()) {
      EntryListEntry e;
      e.startN = c.value(fld::GIRL_START_N);
      e.name = c.text(fld::GIRL_NAME);
      e.birth = c.text(fld::GIRL_DOB);
      e.city = c.text(fld::GIRL_CITY);
      e.club = c.text(fld::GIRL_TEAM);
      e.coach = c.text(fld::GIRL_COACH);
      e.grade = c.text(fld::GIRL_CATEGORY);
      if (c.yes(fld::GIRL_ART_VK)) e.grade += QStringLiteral(" ВК");
      // Keys and entries grow in the same pass, so keys[i] belongs to entries[i]. Skipping an
      // entry on one side only would give members to the wrong team.
      if (group.team) keys << c.text(fld::GIRL_KEY);
      group.entries.push_back(std::move(e));
    }
    if (group.team) readMembers(db, keys, group.entries, limit);
    list.groups.push_back(std::move(group));
  }
  return list;
}

void writeEntryList(office::Sheet& s, const EntryList& list, Progress* progress) {
  using office::HAlign;
  using office::VAlign;
  s.setText(1, 1, list.eventName);
  s.cell(1, 1).setFontSize(16).setBold(true);
  s.setText(2, 1, list.dateLine);
  s.cell(2, 1).setFontSize(14).setBold(true);
  static const std::array<QString, 3> titles{QStringLiteral("Список спортсменов"),
                                             QStringLiteral("Список учасниць"),
                                             QStringLiteral("Enrty List")};
  // For a language outside 0 to 2 the third row stays empty but keeps its format, and the groups
  // still start in row 5.
  if (list.language >= 0 && list.language <= 2) s.setText(3, 1, titles[size_t(list.language)]);
  s.cell(3, 1).setFontSize(12).setBold(true);

  const Formats formats;
  int r = 5;  // row 4 stays empty
  int counter = 0;
  std::vector<std::pair<int, int>> keep;
  for (const EntryListGroup& g : list.groups) {
    const int heading = r;
    writeGroup(s, r, g, list.language, formats, counter, progress, keep);
    // A heading stays with its column header and first two rows; r is
    // past the empty row after the group.
    keep.emplace_back(heading, std::min(heading + 3, r - 2));
  }

  s.setColumnWidth(1, 4);
  // Long clubs and coaches wrap rather than shrink the whole page.
  office::fitColumnsCapped(s, 3, kColumns, kWidestColumn, 5);
  office::wrapLongTexts(s, 2, 2, 5);
  s.range(QStringLiteral("A1:G1")).merge().setAlign(HAlign::Center, VAlign::Center).setWrap();
  s.range(QStringLiteral("A2:G2")).merge().setAlign(HAlign::Center, VAlign::Center).setWrap();
  s.range(QStringLiteral("A3:G3")).merge().setHAlign(HAlign::Center).setWrap();
  s.setRowHeight(1, 70);
  s.setRowHeight(2, 20);
  s.setRowHeight(3, 20);
  s.select(4, 1);
  // Every group has the same column header: the first one heads every page.
  const int header = list.groups.empty() ? 0 : 6;
  office::layOutPage(s, {.headingFirst = header, .headingLast = header, .keepTogether = keep});
}

RunResult ListOfGirls(const WriterJob& job) {
  QString eventKey;
  EventBody body;
  // The key is picked up here and used by the workbook callback, so this callback has to run
  // first; otherwise the list would be read for an empty key. Both hold references to locals of
  // this function and must not outlive the call.
  body.fillTexts = [&](const data::Row& event, EventTexts&) {
    eventKey = event.text(fld::EVENT_KEY);
  };
  body.workbook = [&](office::Workbook& wb, const EventTexts& texts, int language,
                      Progress& progress) {
    EntryList list = readEntryList(core::db(), eventKey);
    list.eventName = texts.name;
    list.dateLine = texts.range;
    list.language = language;
    // Set before writing starts, since writeEntryList reports plain entry counts against this
    // maximum.
    progress.setRange(list.total);
    writeEntryList(wb.sheet(1), list, &progress);
  };
  return runEventWriter(writerSetup(Writer::ListOfGirls), job, body);
}

}  // namespace documents
