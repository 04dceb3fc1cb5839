/*
 * Gives the entries of a group consecutive start numbers from 1 and hands back the resulting
 * order. Both renumberings load rows with one reader, sort them in memory and pass them to one
 * writer, whose counter the caller holds. They differ in the order: one goes by the number in each
 * entry's parent key, the other by the times read out of the flow names. The writes of a run count
 * only once its transaction is committed at the end.
 */
#include "participants/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <tuple>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"

namespace participants {

namespace {

using data::Table;

struct Entry {
  qint64 id;
  QString key, parent;
  qint64 startN;  // lowest for an entry without a number
};

// Takes the whole branch below the full key and asks for no order, so each caller has to sort the
// result.
std::vector<Entry> entriesUnder(data::Database& db, const QString& fullKey) {
  std::vector<Entry> out;
  auto c = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, fullKey), QString(),
                     {fld::GIRL_KEY, fld::GIRL_PARENT, fld::GIRL_START_N});
  while (c.next())
    out.push_back({c.id(), c.text(fld::GIRL_KEY), c.text(fld::GIRL_PARENT),
                   c.isNull(fld::GIRL_START_N) ? std::numeric_limits<qint64>::min()
                                               : c.integer(fld::GIRL_START_N)});
  return out;
}

// The id breaks ties, so entries with equal or missing start numbers come out in the same order on
// each run.
bool byStartN(const Entry& a, const Entry& b) {
  return std::tie(a.startN, a.id) < std::tie(b.startN, b.id);
}

// `n` belongs to the caller and runs on: three rows from 1 leave it at 4, where the next flow
// continues.
void number(data::Database& db, const std::vector<Entry>& rows, int& n, Numbering& out) {
  for (const Entry& e : rows) {
    // Only a changed number is written. An entry without one carries the lowest qint64, which no
    // counter value equals, so it is written too.
    if (e.startN != n) db.update(Table::GIRLS, e.id, {{fld::GIRL_START_N, n}});
    out.emplace_back(e.key, n);
    ++n;
  }
}

// Minutes of an "hh:mm" at `pos` of the text, or -1.
int minutesAt(const QString& t, int pos) {
  static const QRegularExpression hm(QStringLiteral("^(\\d{1,2}):(\\d{2})"));
  // Cutting the text at `pos` lets the anchor hold there: "09:30" gives 9 * 60 + 30 = 570.
  const auto m = hm.match(QStringView(t).mid(pos));
  return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
}

}  // namespace

int keyNumber(const QString& key) {
  int n = 0;
  for (QChar c : key)
    if (c.isDigit()) n = n * 10 + c.digitValue();
  return n;
}

Numbering calcNumbers(data::Database& db, const QString& groupKey) {
  Numbering out;
  const auto g =
      db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey), QString(), {fld::FLOW_FULLKEY});
  if (!g) return out;
  std::vector<Entry> rows = entriesUnder(db, g->text(fld::FLOW_FULLKEY));
  std::sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) {
    const int ka = keyNumber(a.parent), kb = keyNumber(b.parent);
    // Parents with the same number are still kept apart by their key text; otherwise their entries
    // would mix.
    if (ka != kb) return ka < kb;
    if (a.parent != b.parent) return a.parent < b.parent;
    return byStartN(a, b);
  });
  data::Transaction tx(db);
  int n = 1;
  number(db, rows, n, out);
  tx.commit();
  return out;
}

Numbering calcNumbersFlowChange(data::Database& db, const QString& groupKey) {
  struct Flow {
    int start, end, number, keyN;
    QString name, fullKey;
  };
  std::vector<Flow> flows;
  for (const data::Row& r : data::childrenOf(db, Table::SUBFLOWS, groupKey)) {
    const QString name = r.text(fld::SUBFLOW_FULLNAME);
    const int start = minutesAt(name, 0);
    // Without a dash indexOf gives -1, so the end is read from position 0 and equals the start.
    const int end = start >= 0 ? minutesAt(name, int(name.indexOf(QLatin1Char('-'))) + 1) : -1;
    static const QRegularExpression last(QStringLiteral("(\\d+)\\s*$"));
    const auto m = last.match(name);
    // A flow whose name has no start time gets the highest int and sorts last.
    flows.push_back({start < 0 ? std::numeric_limits<int>::max() : start, end,
                     m.hasMatch() ? m.captured(1).toInt() : 0, keyNumber(r.text(fld::SUBFLOW_KEY)),
                     name, r.text(fld::SUBFLOW_FULLKEY)});
  }
  std::sort(flows.begin(), flows.end(), [](const Flow& a, const Flow& b) {
    if (std::tie(a.start, a.end, a.number) != std::tie(b.start, b.end, b.number))
      return std::tie(a.start, a.end, a.number) < std::tie(b.start, b.end, b.number);
    const int c = data::compareText(a.name, b.name);
    if (c != 0) return c < 0;
    return a.keyN < b.keyN;
  });
  Numbering out;
  data::Transaction tx(db);
  int n = 1;
  for (const Flow& f : flows) {
    std::vector<Entry> rows = entriesUnder(db, f.fullKey);
    std::sort(rows.begin(), rows.end(), byStartN);
    number(db, rows, n, out);
  }
  tx.commit();
  return out;
}

}  // namespace participants
