/*
 * Sorts an event's entries into final groups by boys or girls, age class and grade, and writes
 * them as a results section under the event. classify places the entries of the regular days
 * through placementOf, then replaces any earlier section in one transaction, making a group and a
 * flow for each occupied place and pasting the entries in. After the commit checkClassification
 * compares both sides, and classificationMessage words the outcome. The letter ending a day key
 * tells the sides apart: D for a regular day, V for a results section.
 */
#include "finals/classification.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/discipline.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "data/values.h"
#include "participants/ops/entryops.h"

namespace finals {

using data::Table;
using data::Where;

namespace {

// The larger age stands in `first`, because counting back further gives the earlier birth year.
// ageNumber is the number stored with the group; it skips values, so it can't stand in for the
// position in the table.
struct ClassDef {
  const char* name;
  int first, last;  // years back from the competition year
  int ageNumber;
};

// Youngest class first, without gaps from 3 to 30 years. An age outside that span finds no class,
// and the entry stays undistributed.
const ClassDef kGirls[] = {
    {"Девочки (5 лет и младше)", 5, 3, 0},
    {"Девочки (6 лет)", 6, 6, 1},
    {"Девочки (7 лет)", 7, 7, 2},
    {"Девочки (8 лет)", 8, 8, 3},
    {"Девочки (9 лет)", 9, 9, 4},
    {"Девушки (10 лет)", 10, 10, 5},
    {"Девушки (11-12 лет)", 12, 11, 6},
    {"Юниорки (13-15 лет)", 15, 13, 8},
    {"Женщины - 16 лет и старше", 30, 16, 10},
};
// The same span of 3 to 30 years as for the girls, but cut differently and into ten classes
// instead of nine.
const ClassDef kBoys[] = {
    {"Мальчики (6 лет и младше)", 6, 3, 0}, {"Мальчики (7 лет)", 7, 7, 1},
    {"Мальчики (8 лет)", 8, 8, 2},          {"Мальчики (9 лет)", 9, 9, 3},
    {"Мальчики (10 лет)", 10, 10, 4},       {"Юноши (11 лет)", 11, 11, 5},
    {"Юноши (12-13 лет)", 13, 12, 6},       {"Юниоры (14-15 лет)", 15, 14, 7},
    {"Юниоры (16-17 лет)", 17, 16, 9},      {"Мужчины - 18 лет и старше", 30, 18, 10},
};

QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The day segment of an entry's full key (event.day.group.flow.entry).
QChar dayKind(const QString& fullKey) {
  // The second segment, such as 57D, ends in the letter of its kind, here D. A key without that
  // segment gives a null character, which matches neither D nor V.
  const QString day = fullKey.section(QLatin1Char('.'), 1, 1);
  return day.isEmpty() ? QChar() : day.back();
}

}  // namespace

// Turns ages into birth years: for 2024 the girls' class of 13-15 years gets 2009 to 2011, both
// included. The index counts from 0 within the chosen table, so it identifies a class only
// together with `boys`.
std::vector<AgeClass> ageClasses(bool boys, int year) {
  std::vector<AgeClass> out;
  int i = 0;
  auto add = [&](const ClassDef& d) {
    out.push_back(
        {boys, i++, QString::fromUtf8(d.name), year - d.first, year - d.last, d.ageNumber});
  };
  if (boys)
    for (const ClassDef& d : kBoys) add(d);
  else
    for (const ClassDef& d : kGirls) add(d);
  return out;
}

// Each grade's number must equal its position here: gradeOf returns the number, while classify
// walks the positions and looks entries up by them.
const std::vector<Grade>& grades() {
  static const std::vector<Grade> g = {
      {QStringLiteral("Юный гимнаст"), QChar(0x044E), true, 0},
      {QStringLiteral("3 юношеский разряд"), QLatin1Char('3'), true, 1},
      {QStringLiteral("2 юношеский разряд"), QLatin1Char('2'), true, 2},
      {QStringLiteral("1 юношеский разряд"), QLatin1Char('1'), true, 3},
      {QStringLiteral("3 спортивный разряд"), QLatin1Char('3'), false, 4},
      {QStringLiteral("2 спортивный разряд"), QLatin1Char('2'), false, 5},
      {QStringLiteral("1 спортивный разряд"), QLatin1Char('1'), false, 6},
      {QStringLiteral("КМС"), QChar(0x043A), false, 7},
      {QStringLiteral("МС"), QChar(0x043C), false, 8},
  };
  return g;
}

// Reads a grade from its first character and from whether "ю" occurs anywhere. "1ю" gives 3, "1
// разряд" gives 6 and "КМС" gives 7; an empty or unknown text gives no grade.
std::optional<int> gradeOf(const QString& category) {
  const QString t = category.trimmed().toLower();
  if (t.isEmpty()) return std::nullopt;
  const bool youth = t.contains(QChar(0x044E));  // "ю", either case
  for (const Grade& g : grades())
    if (g.first == t.front() && g.youth == youth) return g.number;
  return std::nullopt;
}

// Gives no place when the boy mark has no value, the category is not recognised, the birth year
// can't be read or no class covers it. classify passes over such entries, and they come to light
// in checkClassification.
std::optional<Placement> placementOf(const data::Row& girl, int year) {
  const auto boy = data::optYes(girl, fld::GIRL_ART_BOY);
  if (!boy) return std::nullopt;
  const auto grade = gradeOf(girl.text(fld::GIRL_CATEGORY));
  if (!grade) return std::nullopt;
  const int born = data::birthYear(girl.text(fld::GIRL_DOB));
  if (born <= 0) return std::nullopt;
  // Only the year of birth counts, not whether the birthday has passed by the competition.
  for (const AgeClass& c : ageClasses(*boy, year))
    if (born >= c.firstYear && born <= c.lastYear) return Placement{*boy, c.index, *grade};
  return std::nullopt;
}

// Start 10.05 and end 12.05 give "10.05-12.05" before the event's name; equal texts are shown
// once.
QString sectionName(const QString& start, const QString& end, const QString& eventName) {
  QString s = QStringLiteral("Итоги: ") + start;
  if (end != start) s += QLatin1Char('-') + end;
  return s + QStringLiteral(", ") + eventName;
}

QString lastRegularDay(data::Database& db, const QString& eventKey) {
  // The stored date is dd.mm.yyyy, which does not sort as text.
  const auto days = db.select(
      Table::DATES, Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'D'),
      QStringLiteral("DATE_N, DATE_ID"), {fld::DATE_KEY, fld::DATE_VALUE});
  // Dates are compared after parsing. With >= a later row wins among equal dates, so the order by
  // DATE_N and DATE_ID decides ties. An event without regular days gives an empty key.
  const data::Row* last = nullptr;
  for (const data::Row& r : days)
    if (!last || data::parseDateText(r.text(fld::DATE_VALUE)) >=
                     data::parseDateText(last->text(fld::DATE_VALUE)))
      last = &r;
  return last ? last->text(fld::DATE_KEY) : QString();
}

// Tries the event's start date first, then the date of its last regular day; `fallback` is used
// when neither can be read as a valid date.
int competitionYear(data::Database& db, const QString& eventKey, int fallback) {
  if (const auto ev = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey), QString(),
                               {fld::EVENT_START})) {
    const QDate d = data::parseDateText(ev->text(fld::EVENT_START).trimmed());
    if (d.isValid()) return d.year();
  }
  const QString day = lastRegularDay(db, eventKey);
  if (!day.isEmpty())
    if (const auto r =
            db.first(Table::DATES, data::keyIs(Table::DATES, day), QString(), {fld::DATE_VALUE})) {
      const QDate d = data::parseDateText(r->text(fld::DATE_VALUE).trimmed());
      if (d.isValid()) return d.year();
    }
  return fallback;
}

Classification classify(data::Database& db, const QString& eventKey, int year, bool artFig,
                        const ClassifyProgress& progress) {
  Classification out;
  const auto ev = db.first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey));
  if (!ev) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи."));
  const QString dayKey = lastRegularDay(db, eventKey);
  QString dateValue;
  if (const auto d =
          db.first(Table::DATES, data::keyIs(Table::DATES, dayKey), QString(), {fld::DATE_VALUE}))
    dateValue = d->text(fld::DATE_VALUE);

  // The entries of the regular days, by class and grade, in table order.
  std::map<std::tuple<bool, int, int>, QStringList> byPlace;
  for (auto cur = db.cursor(
           Table::GIRLS, data::branchOf(Table::GIRLS, eventKey) && data::ofKind(Table::GIRLS, 'G'),
           QLatin1StringView(fld::GIRL_ID),
           {fld::GIRL_KEY, fld::GIRL_FULLKEY, fld::GIRL_ART_BOY, fld::GIRL_CATEGORY,
            fld::GIRL_DOB});
       cur.next();) {
    // Entries under a V section are copies from an earlier run; taking them in would distribute
    // the same people twice.
    if (dayKind(cur.text(fld::GIRL_FULLKEY)) != QLatin1Char('D')) continue;
    if (const auto p = placementOf(cur.row(), year))
      byPlace[{p->boys, p->classIndex, p->grade}] << cur.text(fld::GIRL_KEY);
  }

  // Removing the old section and building the new one share this transaction, with a single commit
  // after the last group, so no half-built section is committed.
  data::Transaction tx(db);
  // A results section made before goes with its whole branch.
  QStringList old;
  // The keys are collected before anything is deleted, so the cursor isn't walking rows that
  // deleteNode removes.
  for (auto cur = db.cursor(
           Table::DATES, Where::eq(fld::DATE_PARENT, eventKey) && data::ofKind(Table::DATES, 'V'),
           QString(), {fld::DATE_KEY});
       cur.next();)
    old << cur.text(fld::DATE_KEY);
  for (const QString& k : old) data::deleteNode(db, k);

  const data::NewRow section = data::addTreeRow(
      db, Table::DATES, QLatin1Char('V'), eventKey,
      {{fld::DATE_VALUE, dateValue},
       {fld::DATE_NAME, sectionName(ev->text(fld::EVENT_START), ev->text(fld::EVENT_END),
                                    ev->text(fld::EVENT_NAME))},
       {fld::DATE_HOUR_FROM, QStringLiteral("09")},
       {fld::DATE_MIN_FROM, QStringLiteral("00")},
       {fld::DATE_HOUR_TO, QStringLiteral("09")},
       {fld::DATE_MIN_TO, QStringLiteral("00")},
       {fld::DATE_N, 100},
       {fld::DATE_ART, true}});
  out.sectionKey = section.key;

  // Steps run from 2 to 40: two passes over 9 girls' classes and two over 10 boys' classes make
  // 38. A class added to either table would run into the cap of 40 below.
  int step = 2;
  int hour = 9, minute = 0;
  // Groups come out girls before boys, sports grades before youth grades, then from the oldest
  // class to the youngest and from the highest grade to the lowest. This order also sets the
  // starting times.
  for (const bool boys : {false, true}) {
    const std::vector<AgeClass> classes = ageClasses(boys, year);
    for (const bool youth : {false, true}) {
      for (auto c = classes.rbegin(); c != classes.rend(); ++c) {
        for (int g = int(grades().size()) - 1; g >= 0; --g) {
          const Grade& grade = grades()[size_t(g)];
          if (grade.youth != youth) continue;
          const auto it = byPlace.find({boys, c->index, g});
          // A place without entries gets neither a group nor a time slot.
          if (it == byPlace.end()) continue;
          // Slots are five minutes apart from 09:00: the twelfth group gets 09:55 and leaves
          // minute at 60, so the thirteenth starts at 10:00. Even with all 171 possible places
          // filled (19 classes by 9 grades) the last slot is 23:10, so the hour never passes
          // midnight.
          if (minute == 60) {
            minute = 0;
            ++hour;
          }
          if (progress)
            progress(step,
                     QStringLiteral("Группа: ") + c->name + QStringLiteral(", ") + grade.name);
          const data::NewRow group =
              data::addTreeRow(db, Table::FLOWS, QLatin1Char('F'), section.fullKey,
                               {{fld::FLOW_ART, true},
                                {fld::FLOW_ART_TYPE, false},
                                {fld::FLOW_ART_MAN, boys},
                                {fld::FLOW_ART_AGE_NAME, c->name},
                                {fld::FLOW_ART_AGE_NUMBER, c->ageNumber},
                                {fld::FLOW_ART_GRADE_NAME, grade.name},
                                {fld::FLOW_ART_GRADE_NUMBER, grade.number},
                                {fld::FLOW_AGE_FROM, QString::number(c->firstYear)},
                                {fld::FLOW_AGE_TO, QString::number(c->lastYear)},
                                {fld::FLOW_DATE, dateValue},
                                {fld::FLOW_HOUR_FROM, QStringLiteral("09")},
                                {fld::FLOW_MIN_FROM, QStringLiteral("00")},
                                {fld::FLOW_HOUR_TO, QStringLiteral("09")},
                                {fld::FLOW_MIN_TO, QStringLiteral("00")},
                                {fld::FLOW_EX, 1},
                                {fld::FLOW_SEC, 5},
                                {fld::FLOW_PROG, QStringLiteral("1")},
                                {fld::FLOW_FULLNAME, QStringLiteral("09:00-09:00 Группа: ") +
                                                         c->name + QStringLiteral(", ") +
                                                         grade.name + QStringLiteral(". Финал")},
                                {fld::FLOW_NUM_SF, 100},
                                {fld::FLOW_MIN_SF, 3},
                                {fld::FLOW_GROUP, 0},
                                {fld::FLOW_VERT, 0},
                                {fld::FLOW_ART_FIG, artFig},
                                {fld::FLOW_V1, -1},
                                {fld::FLOW_V2, -1},
                                {fld::FLOW_V3, -1},
                                {fld::FLOW_V4, -1},
                                {fld::FLOW_WA, QStringLiteral("0")}});
          // Start and end are the same moment; the slot serves to order the flows, while the group
          // above keeps 09:00-09:00.
          const QString at = two(hour) + QLatin1Char(':') + two(minute);
          const data::NewRow flow =
              data::addTreeRow(db, Table::SUBFLOWS, QLatin1Char('S'), group.fullKey,
                               {{fld::SUBFLOW_NAME, QStringLiteral("Команда № ")},
                                {fld::SUBFLOW_HOUR_FROM, two(hour)},
                                {fld::SUBFLOW_HOUR_TO, two(hour)},
                                {fld::SUBFLOW_MIN_FROM, two(minute)},
                                {fld::SUBFLOW_MIN_TO, two(minute)},
                                {fld::SUBFLOW_FULLNAME,
                                 at + QLatin1Char('-') + at + QStringLiteral(" Команда № ")}});
          minute += 5;

          // The quiet paste: marks travel when any of the entries has a result.
          const auto groupRow = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key));
          // The plan asks for copies because the check afterwards counts the regular entries again
          // and expects them still in place. When marksDecision gives no answer, the marks are not
          // taken along.
          participants::PastePlan plan;
          plan.copy = true;
          plan.marks = participants::marksDecision(db, it->second,
                                                   core::Discipline::fromFlow(*groupRow), true, {})
                           .value_or(false);
          const QStringList made =
              participants::pasteEntries(db, it->second, {group.key, flow.key, flow.fullKey}, plan);
          // Records how many entries pasteEntries reported as made, which need not be the number
          // handed to it.
          out.groups.push_back({group.key, flow.key, int(made.size())});
        }
        // One step per age class of the pass, groups or none.
        ++step;
        if (progress) progress(std::min(step, 40), QString());
      }
    }
  }
  tx.commit();
  // Runs after the commit, so entries left out don't undo the section; they are only reported in
  // the result.
  checkClassification(db, eventKey, out);
  return out;
}

// Counts the entries on both sides afresh and fills the list of those missing. It resets the
// totals and the list itself, so it can be repeated on the same object; the groups are left alone.
void checkClassification(data::Database& db, const QString& eventKey, Classification& into) {
  // A copy is matched to its original by name, birth date and category, each folded for
  // comparison. If one of them is null there is no key, and such an entry can't be recognised as
  // classified.
  auto person = [](const data::Cursor& c) -> std::optional<std::u32string> {
    std::u32string key;
    for (const char* f : {fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_CATEGORY}) {
      if (c.isNull(f)) return std::nullopt;
      data::appendFoldedField(key, data::KeyField::Text, c.text(f).toUtf8());
    }
    return key;
  };
  std::unordered_set<std::u32string> classified;
  // The display line is kept with the key because whether an entry is missing is known only after
  // the cursor has passed all rows.
  struct Regular {
    std::optional<std::u32string> key;
    QString line;
  };
  std::vector<Regular> regular;
  into.total = into.distributed = 0;
  for (auto cur = db.cursor(
           Table::GIRLS, data::branchOf(Table::GIRLS, eventKey) && data::ofKind(Table::GIRLS, 'G'),
           QLatin1StringView(fld::GIRL_ID),
           {fld::GIRL_FULLKEY, fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_CATEGORY});
       cur.next();) {
    const QChar k = dayKind(cur.text(fld::GIRL_FULLKEY));
    if (k == QLatin1Char('V')) {
      ++into.distributed;
      if (const auto p = person(cur)) classified.insert(*p);
    } else if (k == QLatin1Char('D')) {
      ++into.total;
      regular.push_back({person(cur), cur.text(fld::GIRL_NAME) + QStringLiteral(", ") +
                                          cur.text(fld::GIRL_DOB) + QStringLiteral(", ") +
                                          cur.text(fld::GIRL_CATEGORY)});
    }
  }
  into.missing.clear();
  // Equal counts are taken as complete and leave the list empty, even for entries without a key.
  // Otherwise each regular entry is listed that has no key or no match.
  if (into.distributed == into.total) return;
  for (const Regular& r : regular)
    if (!r.key || !classified.contains(*r.key)) into.missing << r.line;
}

// Makes the same comparison of counts as checkClassification, which must have filled the totals
// and the list before. Lines are separated by a carriage return alone.
QString classificationMessage(const Classification& c) {
  if (c.distributed == c.total)
    return QStringLiteral("Распределение успешно завершено. Распределены ") +
           QString::number(c.distributed) + QStringLiteral(" участников из ") +
           QString::number(c.total);
  QString list;
  for (const QString& l : c.missing) list += l + QChar(13);
  return QStringLiteral("Распределение завершено не полностью!") + QChar(13) +
         QStringLiteral("Не распределены следующие участники:") + QChar(13) + QChar(13) + list +
         QChar(13) + QStringLiteral("Исправьте некорректные записи и повторите распределение.");
}

}  // namespace finals
