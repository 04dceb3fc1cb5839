/*
 * Turns the chosen criteria into one condition, a readable summary and a sort order, then reads
 * the matching entries. buildQuery does the first part without touching the database; findRows
 * runs its result and merges neighbouring entries of one person. The remaining functions supply
 * the items of the criterion lists, whose keys come back through Criteria, and work out which
 * event and day a tree node belongs to.
 */
#include "results/search/findquery.h"

#include "data/fields.h"
#include "data/text.h"
#include "platform/strings.h"
#include "results/listrows.h"
#include "results/spelling.h"
#include "results/teams.h"

namespace results::search {

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

// The group, discipline and date have no single field to compare: buildQuery handles them
// separately, and criterionValues answers an empty list for them.
const char* criterionField(int i) {
  static const char* const f[kCriteria] = {
      fld::GIRL_DOB, fld::GIRL_CATEGORY, fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH,
      nullptr,       fld::GIRL_NAME,     nullptr,        nullptr};
  return i >= 0 && i < kCriteria ? f[i] : nullptr;
}

bool chosen(const QString& shown) { return !shown.isEmpty() && shown != allItem(); }

data::Where notSet(const char* f) { return data::Where::eqOrNull(f, false); }

data::Where disciplineIs(int item) {
  using data::Where;
  // Rhythmic entries have no flag of their own here: they are what is left when all six flags are
  // false or Null. GIRL_IS_GROUP then separates individual from group entries.
  const Where plainRhythmic = notSet(fld::GIRL_MAN) && notSet(fld::GIRL_OFP) &&
                              notSet(fld::GIRL_EST) && notSet(fld::GIRL_AER) &&
                              notSet(fld::GIRL_ART) && notSet(fld::GIRL_KAT);
  // The numbers are positions in disciplineItems, so both must change together; item 6, "ХГ
  // Мужская", tests GIRL_MAN.
  switch (item) {
    case 1: return Where::eqOrNull(fld::GIRL_IS_GROUP, 0) && plainRhythmic;
    case 2: return Where::eq(fld::GIRL_IS_GROUP, 1) && plainRhythmic;
    case 3: return Where::eq(fld::GIRL_OFP, true);
    case 4: return Where::eq(fld::GIRL_EST, true);
    case 5: return Where::eq(fld::GIRL_AER, true);
    case 6: return Where::eq(fld::GIRL_MAN, true);
    case 7: return Where::eq(fld::GIRL_KAT, true);
    case 8: return Where::eq(fld::GIRL_ART, true);
    default: return Where();
  }
}

}  // namespace

const std::array<QString, kCriteria>& criterionCaptions() {
  static const std::array<QString, kCriteria> c = {S("Год рождения"),
                                                   S("Разряд"),
                                                   S("Город"),
                                                   S("Клуб"),
                                                   S("Тренер"),
                                                   S("Группа"),
                                                   S("Спортсмен\\Команда"),
                                                   S("Дисциплина"),
                                                   S("Дата выступления")};
  return c;
}

const QString& allItem() {
  static const QString t = S("--ВСЕ--");
  return t;
}

const QString& emptyItem() {
  static const QString t = S("[НЕ ЗАПОЛНЕНО]");
  return t;
}

const QStringList& disciplineItems() {
  static const QStringList items = {
      S("--ВСЕ--"),    S("ХГ Индивидуальные"),       S("ХГ Групповые"),
      S("ОФП"),        S("Эстетическая гимнастика"), S("Спортивная Аэробика"),
      S("ХГ Мужская"), S("ката Киокусинкай"),        S("Спортивная гимнастика")};
  return items;
}

// Starts from a key prefix for the event or group and narrows it with one AND per active
// criterion. The summary is collected alongside, so a skipped criterion appears in neither.
Query buildQuery(const QString& eventKey, const Criteria& c, int sortIndex, bool descending) {
  Query q;
  const QString and_ = S(" и ");
  QString items;
  auto add = [&](int i) {
    items += criterionCaptions()[size_t(i)] + S(" = ") + c.shown[size_t(i)] + and_;
  };
  // The closing dot ends the prefix at a whole key part, so a key that merely begins with the same
  // characters is not taken in.
  if (chosen(c.shown[crGroup]) && !c.groupFullKey.isEmpty()) {
    q.where = data::Where::keyPrefix(fld::GIRL_FULLKEY, c.groupFullKey + QLatin1Char('.'));
    add(crGroup);
  } else {
    q.where = data::Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.'));
  }
  for (int i : {crDob, crCategory, crCity, crTeam, crCoach, crName, crDiscipline, crDate}) {
    const QString& shown = c.shown[size_t(i)];
    if (i == crDiscipline) {
      // The position decides here, not the text; 0 and the -1 of an empty list both mean no
      // condition.
      if (c.discipline <= 0) continue;
      q.where = q.where && disciplineIs(c.discipline);
    } else if (i == crDate) {
      if (!chosen(shown) || c.dayKey.isEmpty()) continue;
      // This joins the prefix set above, so both must hold: a group that lies outside the chosen
      // day finds nothing.
      q.where = q.where &&
                data::Where::keyPrefix(fld::GIRL_FULLKEY,
                                       eventKey + QLatin1Char('.') + c.dayKey + QLatin1Char('.'));
    } else {
      if (!chosen(shown)) continue;
      const char* f = criterionField(i);
      // The name list offers no "[НЕ ЗАПОЛНЕНО]" item, so that text typed as a name is searched
      // for literally. For the other fields it finds empty and Null values alike.
      if (i != crName && shown == emptyItem())
        q.where = q.where && data::Where::eqOrNull(f, QString(QLatin1String("")));
      else
        q.where = q.where && data::Where::eq(f, shown);
    }
    add(i);
  }
  if (c.teamMode) {
    q.where = q.where && data::Where::eq(fld::GIRL_CHECKED, true);
    items += S("спортсмен участвует в командном зачете") + and_;
  }
  if (items.isEmpty()) {
    q.summary = S("Запрос: «Все»");
  } else {
    // Each part was added with a trailing " и "; the last one goes, so "Разряд = X и " ends as
    // "Разряд = X".
    items.chop(and_.size());
    q.summary = S("Запрос:  «") + items + S("»  ");
  }
  const QString dir = descending ? S(" DESC") : QString();
  // GIRL_ID settles the order of equal values. findRows compares neighbours, so a stable order
  // also keeps its merging repeatable.
  q.orderBy = sortField(sortIndex) + dir + S(", ") + F(fld::GIRL_ID) + dir;
  return q;
}

std::vector<std::pair<int, QString>> teamCriteria(const Team& team, Basis basis) {
  return {{basis == Basis::City ? crCity : crTeam, team.name}};
}

// A DbError from the cursor or from foundRow ends the reading, but is returned with the rows
// collected so far instead of being thrown. The group rows are loaded first because foundRow may
// need them for its picture.
Fill findRows(data::Database& db, const QString& eventKey, const Query& q) {
  Fill out;
  try {
    const GroupRows groups = groupRows(db, eventKey);
    auto cur = db.cursor(data::Table::GIRLS, q.where, q.orderBy, rowFields());
    Identity current, listed;
    while (cur.next()) {
      const data::Row& g = cur.row();
      carryIdentity(g, current);
      // The comparison is with the last listed row alone: persons A, A, B, A give three rows, so
      // the sort order affects how many appear.
      if (current == listed) continue;
      out.rows.push_back(foundRow(g, groups));
      listed = current;
    }
  } catch (const data::DbError& e) {
    out.error = e;
  }
  return out;
}

QStringList criterionValues(data::Database& db, const QString& eventKey, int criterion) {
  const char* f = criterionField(criterion);
  if (!f) return {};
  Spellings spellings;
  // When the name is itself the criterion it is requested once, and both column indexes below then
  // point to the same column.
  auto cur = db.cursor(
      data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.')),
      QString(),
      qstrcmp(f, fld::GIRL_NAME) == 0 ? QStringList{F(fld::GIRL_ID), F(f)}
                                      : QStringList{F(fld::GIRL_ID), F(fld::GIRL_NAME), F(f)});
  const int valueAt = cur.column(f), nameAt = cur.column(fld::GIRL_NAME);
  while (cur.next()) spellings.add(cur.textAt(valueAt), cur.textAt(nameAt), cur.id());
  return spellings.all();
}

std::vector<KeyedItem> dayItems(data::Database& db, const QString& eventKey) {
  std::vector<KeyedItem> out;
  auto cur = db.cursor(data::Table::DATES, data::Where::eq(fld::DATE_PARENT, eventKey),
                       F(fld::DATE_NAME) + S(", ") + F(fld::DATE_ID),
                       {F(fld::DATE_KEY), F(fld::DATE_VALUE)});
  while (cur.next()) {
    const QString key = cur.text(fld::DATE_KEY);
    QString text = cur.text(fld::DATE_VALUE);
    // A key ending in V is a results section; scopeOf accepts it as a day too.
    if (key.endsWith(QLatin1Char('V'))) text += S(" Итоги");
    out.push_back({text, key});
  }
  return out;
}

std::vector<KeyedItem> groupItems(data::Database& db, const QString& eventKey) {
  std::vector<KeyedItem> out;
  // FLOWS holds other kinds of rows as well; the kind test keeps those whose key is of kind F.
  auto cur = db.cursor(data::Table::FLOWS,
                       data::Where::keyPrefix(fld::FLOW_FULLKEY, eventKey + QLatin1Char('.')) &&
                           data::Where::kindIs(fld::FLOW_KEY, QLatin1Char('F')),
                       F(fld::FLOW_AGE_FROM) + S(" DESC, ") + F(fld::FLOW_ID),
                       {F(fld::FLOW_FULLKEY), F(fld::FLOW_FULLNAME)});
  while (cur.next())
    out.push_back({groupName(cur.text(fld::FLOW_FULLNAME)), cur.text(fld::FLOW_FULLKEY)});
  return out;
}

// The last letter of the key tells the node's depth. For F the ancestors are day, event, so the
// event is at(1) and the day at(0); S and K lie one level deeper, giving at(2) and at(1). A
// missing ancestor yields an empty key.
Scope scopeOf(const QString& nodeKey, const QStringList& up) {
  auto at = [&](int i) { return i < up.size() ? up[i] : QString(); };
  const QChar kind = nodeKey.isEmpty() ? QChar() : nodeKey.back();
  switch (kind.unicode()) {
    case u'D':
    case u'V': return {at(0), nodeKey};
    case u'F':
    case u'B': return {at(1), at(0)};
    case u'S':
    case u'K': return {at(2), at(1)};
    default: return {nodeKey, QString()};
  }
}

}  // namespace results::search
