/*
 * Turns a discipline's sport and category into what a participant card shows, and reads the
 * apparatus order and personal fields stored in table rows. Card layout is computed in one call,
 * with later steps overriding earlier ones. The apparatus list and order readers share small
 * integer codes, with kNoApparatus for an empty choice, so a code read from a row can be looked up
 * in the list. The functions keep no state between calls; only the search for a person's other
 * entries queries the database.
 */
#include "participants/cardlayout.h"

#include <algorithm>
#include <cstdlib>

#include "data/database.h"
#include "data/fields.h"
#include "platform/strings.h"

namespace participants {

namespace {

using platform::S;

using core::Sport;

// Member rows by kind; a kind outside the list uses one row.
int rowsOf(int kind, std::initializer_list<std::pair<int, int>> table) {
  // The first match wins: AER_CAT 3 gives 5 rows, while AER_CAT 9 falls through to the single row.
  for (const auto& [k, rows] : table)
    if (k == kind) return rows;
  return 1;
}

}  // namespace

// The switch sets row counts and locks per sport, then the shared part decides team or individual,
// and the last chain picks the icon. The order matters, because the individual branch clears
// openRows set by the switch and the icon chain replaces the general icon.
CardLayout cardLayout(const core::Discipline& d, bool groupPerformance, bool isOFP) {
  CardLayout l;
  int rows = 1;
  switch (d.sport) {
    case Sport::EST:
      rows = kMemberRows;
      l.openRows = rows;
      l.performsColumn = true;
      l.gradeWidth = 945;
      l.scrollBar = true;
      l.ageNames = true;
      l.apparatusCountEnabled = false;
      l.dateListEnabled = false;
      l.dobLocked = true;
      break;
    case Sport::AER:
      rows = rowsOf(d.AER_CAT, {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 8}, {5, 8}});
      l.openRows = rows;
      l.scrollBar = true;
      if (d.AER_CAT > 0) {
        l.nameLocked = true;
        l.nameTooltip = S(kTeamHint);
        l.dobLocked = true;
      }
      break;
    case Sport::KAT:
      rows = rowsOf(d.KAT_TYPE, {{0, 1}, {1, 3}});
      // A KAT_TYPE above 1 is still a team with a locked name, but it opens no member rows and
      // gets no tooltip.
      l.openRows = d.KAT_TYPE == 1 ? 3 : 0;
      if (d.KAT_TYPE > 0) {
        l.nameLocked = true;
        l.dobLocked = true;
      }
      if (d.KAT_TYPE == 1) l.nameTooltip = S(kTeamHint);
      break;
    case Sport::MAN:
      rows = rowsOf(d.MAN_CAT, {{0, 1}, {1, 2}, {2, 6}});
      l.openRows = rows;
      if (d.MAN_CAT > 0) l.dobLocked = true;
      if (d.MAN_CAT == 1) {
        l.nameLocked = true;
        l.nameTooltip = S(kTeamHint);
      }
      break;
    default:  // rhythmic gymnastics; fitness tests and artistic alike
      // DUET is tested before TRIO, so it wins if both are set. Only the nine-row form needs the
      // scroll bar.
      rows = d.DUET ? 2 : d.TRIO ? 3 : 9;
      l.openRows = rows;
      l.scrollBar = rows == 9;
      break;
  }
  // Highest zero-based member index: nine rows give 8. It comes from rows, not openRows, so it
  // stays set when openRows is cleared below.
  l.maxMember = rows - 1;

  const bool AER = d.is(Sport::AER), MAN = d.is(Sport::MAN), KAT = d.is(Sport::KAT);
  l.newNameFromMembers =
      (AER && d.AER_CAT > 0) || (MAN && d.MAN_CAT == 1) || (KAT && d.KAT_TYPE == 1);
  // groupPerformance is the only way to a team for sports handled by the switch's default branch;
  // EST is a team whatever its category.
  l.team = (KAT && d.KAT_TYPE > 0) || (MAN && d.MAN_CAT > 0) || (AER && d.AER_CAT > 0) ||
           d.is(Sport::EST) || groupPerformance;
  if (l.team) {
    l.authorEnabled = true;
    l.icon = {IconRef::List, 6};
    // AER needs no category test here, since without groupPerformance it enters this branch only
    // with AER_CAT above 0.
    l.nameLabel = (KAT && d.KAT_TYPE == 1) || (MAN && d.MAN_CAT == 1) || AER
                      ? S("Состав команды (заполняется на вкладке 'Команда')")
                      : S("Название команды");
    l.captionPrefix = S("Карточка команды ");
    l.docTooltip = S("Карточка команды");
    l.teamButtons = true;
  } else {
    // Undoes the switch for individuals: a rhythmic entry with neither DUET nor TRIO had 9 here
    // and ends with 0.
    l.openRows = 0;
    l.icon = {IconRef::List, 1};
    l.nameLabel = S("Имя спортсмена");
    l.captionPrefix = S("Карточка спортсмена ");
    l.docTooltip = S("Карточка спортсмена");
  }

  // isOFP takes precedence over the sport. A sport or category with no match below keeps the
  // general icon, 6 for a team or 1 for an individual.
  if (isOFP) {
    l.icon = {IconRef::List, 15};
  } else if (d.is(Sport::EST)) {
    l.icon = {IconRef::List, 17};
  } else if (AER) {
    l.icon = {IconRef::Tree, 29};
  } else if (MAN) {
    // The category is an offset into consecutive icons, so MAN_CAT 2 gives 57 + 2 = 59. The range
    // check keeps other values off unrelated icons.
    if (d.MAN_CAT >= 0 && d.MAN_CAT <= 2) l.icon = {IconRef::List, 57 + d.MAN_CAT};
  } else if (KAT) {
    if (d.KAT_TYPE == 0 || d.KAT_TYPE == 1) l.icon = {IconRef::Tree, 33 + d.KAT_TYPE};
  } else if (d.is(Sport::ART)) {
    l.icon = {IconRef::Tree, d.ART_MAN ? (d.ART_YG ? 39 : 37) : (d.ART_YG ? 40 : 38)};
    l.showOutOfCompetition = true;
  }
  return l;
}

// ---------------------------------------------------------------- apparatus

QList<Apparatus> apparatusItems(const core::Discipline& d) {
  // The blank choice comes first, outside the numbering that add() starts at 0.
  QList<Apparatus> items{{kNoApparatus, QString(), 0}};
  auto add = [&](std::initializer_list<std::pair<const char*, int>> list) {
    int code = 0;
    // The code is the position in the list, so reordering or inserting entries changes what stored
    // codes mean. Icons are independent of it.
    for (const auto& [text, icon] : list) items.append({code++, S(text), icon});
  };
  if (d.is(Sport::ART) || !d.rhythmic()) {
    // Artistic and the disciplines without apparatus keep the women's list.
  } else if (d.is(Sport::MAN)) {
    add({{"Б.П.", 10},
         {"Скак.", 2},
         {"Кольца", 11},
         {"Палка", 12},
         {"Булавы", 5},
         {"1+1 обязат.", 13},
         {"1+1 произв.", 14},
         {"Выбор", 8}});
    return items;
  } else if (d.DUET || d.TRIO) {
    // Duets use icons 15 and 16, trios 17 and 18.
    const int first = d.DUET ? 15 : 17;
    add({{"Без предмета", 20}, {"1 тип предмета", first}, {"2 типа предметов", first + 1}});
    return items;
  }
  add({{"Б.П.", 1},
       {"Скакалка", 2},
       {"Обруч", 3},
       {"Мяч", 4},
       {"Булавы", 5},
       {"Лента", 6},
       {"3+2", 7},
       {"На выбор", 8}});
  return items;
}

namespace {
// Requires the sport as well as the flags, so a DUET or TRIO flag on another sport does not
// shorten the lists below.
bool duetOrTrio(const core::Discipline& d) { return d.is(Sport::Rhythmic) && (d.DUET || d.TRIO); }
}  // namespace

QStringList apparatusCounts(const core::Discipline& d) {
  QStringList all{S("1 вид"), S("2 вида"), S("3 вида"), S("4 вида"), S("5 видов"), S("6 видов")};
  // Keeps counts one to three, matching the three choices apparatusItems offers duets and trios.
  if (duetOrTrio(d)) all = all.mid(0, 3);
  return all;
}

QStringList resultRowNames(const core::Discipline& d) {
  // Every variant returns exactly seven rows, padded with null strings, so a row index is valid
  // for any discipline.
  QStringList rows{S("Без предмета"),
                   S("Скакалка"),
                   S("Обруч"),
                   S("Мяч"),
                   S("Булавы"),
                   S("Лента"),
                   S("3 + 2 предмета (групповые)")};
  if (d.is(Sport::ART)) {
    if (d.ART_MAN)
      rows = {S("Вольные упражнения"),  S("Конь"),        S("Кольца"), S("Опорный прыжок"),
              S("Параллельные брусья"), S("Перекладина"), QString()};
    else
      rows = {S("Опорный прыжок"),
              S("Разновысокие брусья"),
              S("Бревно"),
              S("Вольные упражнения"),
              QString(),
              QString(),
              QString()};
  } else if (d.is(Sport::MAN)) {
    // Replaces by index; rows 0, 1 and 4 keep the names they share with the general list.
    rows[2] = S("Кольца");
    rows[3] = S("Палка");
    rows[5] = S("1+1 обязательная программа");
    rows[6] = S("1+1 произвольная программа");
  } else if (duetOrTrio(d)) {
    rows = {S("Без предмета"), S("1 тип предмета"), S("2 типа предметов"),
            QString(),         QString(),           QString(),
            QString()};
  }
  return rows;
}

namespace {
Order orderOf(const data::Row& r, const std::array<const char*, kSlots>& fields) {
  Order o;
  for (int s = 0; s < kSlots; ++s) {
    const QString f = QLatin1StringView(fields[size_t(s)]);
    const int c = r.column(f);
    const QString t = c < 0 ? QString() : r.text(f).trimmed();
    bool ok = false;
    const int code = t.toInt(&ok);
    // toInt returns 0 on failure, which is also a real code, so ok must be checked. " 3 " yields
    // 3, while "8", "-1", blank text and a missing column all yield kNoApparatus.
    o[size_t(s)] = ok && code >= 0 && code <= 7 ? code : kNoApparatus;
  }
  return o;
}
}  // namespace

// Reads the order from a flow row; entryOrder reads the same six slots from a participant's own
// row.
Order groupOrder(const data::Row& flowRow) {
  return orderOf(flowRow, {fld::FLOW_V1, fld::FLOW_V2, fld::FLOW_V3, fld::FLOW_V4, fld::FLOW_V5,
                           fld::FLOW_V6});
}

Order entryOrder(const data::Row& girlRow) {
  return orderOf(girlRow, {fld::GIRL_V1, fld::GIRL_V2, fld::GIRL_V3, fld::GIRL_V4, fld::GIRL_V5,
                           fld::GIRL_V6});
}

int orderCount(const Order& o) {
  // Counts filled slots wherever they stand, so gaps are allowed: codes 0 and 3 with an empty slot
  // between them count as 2.
  return int(std::count_if(o.begin(), o.end(), [](int c) { return c != kNoApparatus; }));
}

// ---------------------------------------------------------------- same person

data::Athlete personOf(const data::Row& r) {
  // The values are positional and must follow Athlete's order of name, birth date, city, team and
  // coach.
  return {r.text(fld::GIRL_NAME), r.text(fld::GIRL_DOB), r.text(fld::GIRL_CITY),
          r.text(fld::GIRL_TEAM), r.text(fld::GIRL_COACH)};
}

QStringList samePersonKeys(data::Database& db, const QString& eventKey, const data::Athlete& a) {
  // A value the card never filled is an empty text, as a cleared box is.
  auto v = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
  // Qt distinguishes a null QString from an empty one, so all five fields are normalised before
  // the filter is built.
  const data::Athlete ref{v(a.name), v(a.dob), v(a.city), v(a.team), v(a.coach)};
  QStringList keys;
  for (const data::Row& r : db.select(data::Table::GIRLS, data::sameAthlete(eventKey, ref),
                                      QLatin1StringView(fld::GIRL_FULLKEY)))
    keys << r.text(fld::GIRL_KEY);
  return keys;
}

// ---------------------------------------------------------------- counts

QString plural(qint64 n, const QString& one, const QString& few, const QString& many) {
  const qint64 a = n < 0 ? -n : n;
  const qint64 last = a % 10, lastTwo = a % 100;
  // Must precede the last-digit tests: 112 ends in 2 but takes the many form because of its 12,
  // whereas 22 takes few and 21 takes one.
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

QString countText(qint64 n, const QString& one, const QString& few, const QString& many) {
  // The number keeps its sign while plural() goes by magnitude, so -1 is written with the one
  // form.
  return QString::number(n) + QLatin1Char(' ') + plural(n, one, few, many);
}

}  // namespace participants
