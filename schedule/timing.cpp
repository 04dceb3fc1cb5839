/*
 * Recomputes the running times of an event's days and shows them in the tree. Stored hour and
 * minute texts are converted to minutes, flow lengths are derived from the number of performing
 * entries, and a day's rows are then laid end to end in memory. recomputeEvent loads each day into
 * those structures, chains it and writes times and names back in one transaction, returning the
 * new labels. TimeControll applies the labels to the tree only after that commit, so a database
 * error leaves the tree untouched.
 */
#include "schedule/timing.h"

#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "schedule/host.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"

namespace schedule {

using data::Table;
using data::Where;

// An empty minute counts as 0, but the hour must be a number: "9" and "" give 540, "" and "30"
// give nothing. Ranges are not checked, so "25" and "70" give 1570.
std::optional<int> toMinutes(const QString& hour, const QString& minute) {
  bool okH = false, okM = false;
  const int h = hour.trimmed().toInt(&okH);
  const int m = minute.trimmed().isEmpty() ? 0 : minute.trimmed().toInt(&okM);
  if (!okH || (!okM && !minute.trimmed().isEmpty())) return std::nullopt;
  return h * 60 + m;
}

QString twoDigits(int v) {
  QString s = QString::number(v);
  if (s.size() == 1) s.prepend(QLatin1Char('0'));
  return s;
}

// Negative times show as 00:00. Hours do not wrap at midnight: 1500 gives 25 and 00.
QString hourText(int t) { return twoDigits(std::max(t, 0) / 60); }
QString minuteText(int t) { return twoDigits(std::max(t, 0) % 60); }

QString rangeText(int from, int to) {
  return hourText(from) + QLatin1Char(':') + minuteText(from) + QLatin1Char('-') + hourText(to) +
         QLatin1Char(':') + minuteText(to);
}

QString listTime(int t) { return hourText(t) + QStringLiteral(" : ") + minuteText(t); }

// Reads back what listTime writes, as toMinutes trims the spaces around the colon: "09 : 05" gives
// 545. A range such as 09:00-10:00 gives nothing, because the part after the first colon is no
// number.
std::optional<int> parseListTime(const QString& s) {
  const int colon = s.indexOf(QLatin1Char(':'));
  if (colon < 0) return std::nullopt;
  return toMinutes(s.left(colon), s.mid(colon + 1));
}

// Rounds to a multiple of five, down only from a last digit of 1 or 6: 21 gives 20, 22 gives 25,
// 26 gives 25, 27 gives 30.
int lastDigitRound(int m) {
  // The second modulo keeps the digit in 0 to 9 for negative input too: -3 gives 7, and the result
  // is 0.
  const int d = ((m % 10) + 10) % 10;
  if (d == 1 || d == 6) return m - 1;
  if (d >= 2 && d <= 4) return m + (5 - d);
  if (d >= 7) return m + (10 - d);
  return m;
}

// Seven performing with ex 2 and sec 90 make 1260 / 60 = 21, rounded to 20. Five minutes is the
// least, also when nobody performs. The product is formed in 64 bits and capped before it is
// narrowed to int.
int flowMinutes(int performing, int ex, int sec) {
  constexpr qint64 kLongest = 100000;
  const qint64 len =
      performing >= 1 ? std::clamp<qint64>(qint64(ex) * performing * sec / 60, 0, kLongest) : 0;
  const int r = lastDigitRound(int(len));
  return r <= 0 ? 5 : r;
}

// Only kind 'K' without performing entries keeps its stored length, rounded: 22 becomes 25. Other
// kinds without performing entries get the five-minute minimum.
int memberMinutes(QChar kind, int performing, int ex, int sec, int storedLength) {
  if (performing < 1 && kind == QLatin1Char('K')) {
    const int r = lastDigitRound(std::max(storedLength, 0));
    return r <= 0 ? 5 : r;
  }
  return flowMinutes(performing, ex, sec);
}

// Each member is rounded before adding, so two of 21 minutes make 40, not 45. No members give 0,
// without the minimum.
int groupMinutes(const std::vector<MemberLength>& members, int ex, int sec) {
  int total = 0;
  for (const MemberLength& m : members)
    total += memberMinutes(m.kind, m.performing, ex, sec, m.storedLength);
  return total;
}

namespace {

// Equal starts fall back to the id, so the same data always chains in the same order.
template <typename T>
void orderByStart(std::vector<T>& v) {
  // A row without a readable start sorts first, as an empty text would.
  std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) {
    const int sa = a.start.value_or(-1), sb = b.start.value_or(-1);
    if (sa != sb) return sa < sb;
    return a.id < b.id;
  });
}

// Negative when the end lies before the start, so users must clamp it, as chainDay and
// memberMinutes do.
int storedLength(const std::optional<int>& s, const std::optional<int>& e) {
  return s && e ? *e - *s : 0;
}

}  // namespace

// Sorts `rows` and their members in place and fills in the new times. Old starts decide only the
// order: each row begins where the one before ended, so gaps close up. Returns the end of the last
// row, or dayStart when there are none.
int chainDay(int dayStart, std::vector<ChainRow>& rows) {
  orderByStart(rows);
  int cursor = dayStart;
  for (ChainRow& r : rows) {
    r.newStart = cursor;
    // A row without members keeps its stored length, and its end rather than its length is
    // rounded. From 541 with length 0 the end would round to 540, and is held at 541.
    if (r.members.empty()) {
      // Never before its start, even from a start off the grid.
      r.newEnd =
          std::max(lastDigitRound(cursor + std::max(storedLength(r.start, r.end), 0)), cursor);
    } else {
      orderByStart(r.members);
      int t = cursor;
      for (ChainMember& m : r.members) {
        m.newStart = t;
        m.newEnd =
            t + memberMinutes(m.kind, m.performing, r.ex, r.sec, storedLength(m.start, m.end));
        t = m.newEnd;
      }
      // A row with members ends with its last member; its own stored length plays no part.
      r.newEnd = t;
    }
    cursor = r.newEnd;
  }
  return cursor;
}

// A 'B' row with a brake name is named afresh, with a single time when it has no length. Otherwise
// only the leading time is replaced: "Группа: 9:00-9:30 A" moved to 600-630 becomes "Группа:
// 10:00-10:30 A". A name without a leading time gets the range put in front.
QString flowDisplayName(QChar kind, int start, int end, const QString& oldFullName,
                        const QString& brakeName) {
  const QString times =
      start == end ? hourText(start) + QLatin1Char(':') + minuteText(start) : rangeText(start, end);
  if (kind == QLatin1Char('B') && !brakeName.isEmpty()) return times + QLatin1Char(' ') + brakeName;
  // The old leading time, range or single, whatever the width of its hours.
  // An artistic group of a results day carries it after "Группа: ".
  static const QRegularExpression lead(QStringLiteral("^\\s*(Группа: )?\\d+:\\d+(-\\d+:\\d+)?"));
  const auto m = lead.match(oldFullName);
  const QString rest =
      m.hasMatch() ? oldFullName.mid(m.capturedLength()) : QLatin1Char(' ') + oldFullName;
  return m.captured(1) + rangeText(start, end) + rest;
}

// For 540 to 1110 a name ending in 9:00-18:00 ends in 09:00-18:30 afterwards. A name without a
// trailing range is built anew from the date and number.
QString dayDisplayName(const QString& oldName, int start, int end, const QString& date,
                       int number) {
  // Only the trailing range is the recomputation's; the rest ("01-й день: …"
  // of a long event) stays as the event card or the day card wrote it.
  static const QRegularExpression tail(QStringLiteral("\\d+:\\d+-\\d+:\\d+\\s*$"));
  const auto m = tail.match(oldName);
  if (m.hasMatch()) return oldName.left(m.capturedStart()) + rangeText(start, end);
  return tree::MakeDayName(date, number, hourText(start), minuteText(start), hourText(end),
                           minuteText(end));
}

// The event is the first part of the full key: R1.D2.F3 gives R1. An 'R' key is returned without a
// query.
QString eventKeyOf(data::Database& db, const QString& nodeKey) {
  if (data::kindOf(nodeKey) == QLatin1Char('R')) return nodeKey;
  const QString full = data::fullKeyOfNode(db, nodeKey);
  return full.section(QLatin1Char('.'), 0, 0);
}

namespace {

// So 2.5 becomes 2 and 3.5 becomes 4.
int wholeNumber(const data::Row& r, const char* f) {
  // Half to even, as the stored fields were read.
  return int(std::nearbyint(r.real(f)));
}

// R1.D2.F3 gives R1.D2; a key without a dot has no parent and gives an empty text.
QString parentFullKey(const QString& fullKey) {
  const int dot = fullKey.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : fullKey.left(dot);
}

}  // namespace

// Each day is chained by itself from its own start. An exception on the way skips the commit, so
// no day is left half written.
RecomputeResult recomputeEvent(data::Database& db, const QString& eventKey) {
  RecomputeResult out;
  if (eventKey.isEmpty()) return out;
  data::Transaction tx(db);
  const auto days = db.select(Table::DATES, Where::eq(fld::DATE_PARENT, eventKey),
                              QStringLiteral("DATE_NAME, DATE_ID"));
  // Counts the days skipped below as well; zero tells TimeControll that there is nothing to
  // refresh.
  out.days = days.recordCount();
  for (const data::Row& day : days) {
    const QString dayFull = day.text(fld::DATE_FULLKEY);
    const auto dayStart = toMinutes(day.text(fld::DATE_HOUR_FROM), day.text(fld::DATE_MIN_FROM));
    if (!dayStart) continue;  // a day without a readable start is left as stored
    auto flows = db.select(Table::FLOWS, data::branchOf(Table::FLOWS, dayFull), QString(),
                           {fld::FLOW_KEY, fld::FLOW_FULLKEY, fld::FLOW_HOUR_FROM,
                            fld::FLOW_MIN_FROM, fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO, fld::FLOW_EX,
                            fld::FLOW_SEC, fld::FLOW_FULLNAME, fld::BRAKE_NAME});
    // A day without rows keeps its stored end and name.
    if (flows.empty()) continue;
    // Performing entries per member, in one pass over the day's entries.
    QHash<QString, int> performing;
    // Entries are counted under their parent's full key, which is how each flow finds its number
    // below.
    for (data::Cursor g = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, dayFull), QString(),
                                    {fld::GIRL_FULLKEY, fld::GIRL_PERFORM});
         g.next();)
      if (g.yes(fld::GIRL_PERFORM)) ++performing[parentFullKey(g.text(fld::GIRL_FULLKEY))];
    QHash<QString, std::vector<ChainMember>> members;
    for (data::Cursor s =
             db.cursor(Table::SUBFLOWS, data::branchOf(Table::SUBFLOWS, dayFull), QString(),
                       {fld::SUBFLOW_KEY, fld::SUBFLOW_FULLKEY, fld::SUBFLOW_HOUR_FROM,
                        fld::SUBFLOW_MIN_FROM, fld::SUBFLOW_HOUR_TO, fld::SUBFLOW_MIN_TO});
         s.next();) {
      ChainMember m;
      m.id = s.id();
      m.kind = data::kindOf(s.text(fld::SUBFLOW_KEY));
      m.start = toMinutes(s.text(fld::SUBFLOW_HOUR_FROM), s.text(fld::SUBFLOW_MIN_FROM));
      m.end = toMinutes(s.text(fld::SUBFLOW_HOUR_TO), s.text(fld::SUBFLOW_MIN_TO));
      const QString full = s.text(fld::SUBFLOW_FULLKEY);
      m.performing = performing.value(full);
      // Grouped under the group's full key, so the loop over the groups can pick up its members
      // without a query per group.
      members[parentFullKey(full)].push_back(m);
    }
    std::vector<ChainRow> rows;
    // The pointers refer into `flows`, which must stay unchanged until the names are written. They
    // are found by id because chainDay reorders `rows`.
    QHash<qint64, const data::Row*> byId;
    for (const data::Row& f : flows) {
      ChainRow r;
      r.id = f.id();
      r.key = f.text(fld::FLOW_KEY);
      r.kind = data::kindOf(r.key);
      r.start = toMinutes(f.text(fld::FLOW_HOUR_FROM), f.text(fld::FLOW_MIN_FROM));
      r.end = toMinutes(f.text(fld::FLOW_HOUR_TO), f.text(fld::FLOW_MIN_TO));
      r.ex = wholeNumber(f, fld::FLOW_EX);
      r.sec = wholeNumber(f, fld::FLOW_SEC);
      // A row with nothing below it gets an empty list, which makes chainDay use its stored
      // length.
      r.members = members.value(f.text(fld::FLOW_FULLKEY));
      rows.push_back(std::move(r));
      byId.insert(f.id(), &f);
    }
    const int dayEnd = chainDay(*dayStart, rows);
    for (const ChainRow& r : rows) {
      for (const ChainMember& m : r.members)
        db.update(Table::SUBFLOWS, m.id,
                  {{fld::SUBFLOW_HOUR_FROM, hourText(m.newStart)},
                   {fld::SUBFLOW_MIN_FROM, minuteText(m.newStart)},
                   {fld::SUBFLOW_HOUR_TO, hourText(m.newEnd)},
                   {fld::SUBFLOW_MIN_TO, minuteText(m.newEnd)}});
      const data::Row& f = *byId.value(r.id);
      const QString name = flowDisplayName(r.kind, r.newStart, r.newEnd, f.text(fld::FLOW_FULLNAME),
                                           f.text(fld::BRAKE_NAME));
      db.update(Table::FLOWS, r.id,
                {{fld::FLOW_HOUR_FROM, hourText(r.newStart)},
                 {fld::FLOW_MIN_FROM, minuteText(r.newStart)},
                 {fld::FLOW_HOUR_TO, hourText(r.newEnd)},
                 {fld::FLOW_MIN_TO, minuteText(r.newEnd)},
                 {fld::FLOW_FULLNAME, name}});
      out.relabels.push_back({r.key, name});
      // Rows are in chained order here, so the last row of the last day processed remains.
      out.lastFlowKey = f.text(fld::FLOW_FULLKEY);
    }
    data::FieldValues dv{{fld::DATE_HOUR_TO, hourText(dayEnd)},
                         {fld::DATE_MIN_TO, minuteText(dayEnd)}};
    const QString dayKey = day.text(fld::DATE_KEY);
    // Only days of kind 'D' are renamed; others just get their new end.
    if (data::kindOf(dayKey) == QLatin1Char('D')) {
      const QString name = dayDisplayName(day.text(fld::DATE_NAME), *dayStart, dayEnd,
                                          day.text(fld::DATE_VALUE), int(day.integer(fld::DATE_N)));
      dv.emplace_back(fld::DATE_NAME, name);
      out.relabels.push_back({dayKey, name});
    }
    db.update(Table::DATES, day.id(), dv);
  }
  tx.commit();
  return out;
}

// Needs a current item, since the event is found from its key. Any node of the event will do.
void TimeControll(core::Context& c) {
  if (!c.tv || !c.tv->currentItem()) return;
  data::Database& db = c.database();
  core::MainState* st = c.st ? c.st : &core::state();
  const QString eventKey =
      eventKeyOf(db, c.tv->currentItem()->data(0, core::kNodeKeyRole).toString());
  const RecomputeResult r = recomputeEvent(db, eventKey);
  if (r.days == 0) return;
  // Relabels without a node in the tree are skipped. The tag is set along with the text because
  // the labels further down are filled from it.
  for (const Relabel& l : r.relabels)
    if (QTreeWidgetItem* n = tree::FindNode(*c.tv, l.key)) {
      n->setText(0, l.name);
      n->setData(0, core::kNodeTagRole, l.name);
    }
  tree::sfNumeration(c);
  c.fillLabels();
  // Left on the last group or item chained; callers that need their own
  // value set it again afterwards.
  if (!r.lastFlowKey.isEmpty()) st->FlowKey = r.lastFlowKey;
  if (c.owner) {
    // Read after the relabelling, so the labels show the selected node's new name.
    QTreeWidgetItem* sel = c.tv->currentItem();
    const QString tag = sel ? sel->data(0, core::kNodeTagRole).toString() : QString();
    for (const char* n : {"Label7", "Label37"})
      if (auto* l = c.owner->findChild<QLabel*>(QString::fromLatin1(n))) l->setText(tag);
  }
}

// Does nothing without a main window or an open database.
void TimeControll() {
  core::Context h = mainContext();
  if (h.tv && h.db) TimeControll(h);
}

}  // namespace schedule
