/*
 * Builds competition rows for tests and compares table contents before and after an action. Calls
 * on a Node pass that node to the Builder as the parent. Tree rows then go through add(), whose
 * result carries the key and full key that the next level hangs from, so parents must be created
 * before their children. Marks, teams and judges are plain inserts linked by the parent's key, and
 * Node returns itself after them so that calls can be chained. Default fields are merged with the
 * test's own by overlay() before writing.
 */
#include "support/builder.h"

namespace support {

using data::FieldValues;
using data::NewRow;
using data::Table;

// Rhythmic matches none of the six comparisons, so its row has all of these flags off; any other
// sport turns on exactly one.
FieldValues disciplineFields(Sport s, bool teams) {
  FieldValues v = {
      {"FLOW_OFP", s == Sport::Fitness},  {"FLOW_EST", s == Sport::Aesthetic},
      {"FLOW_AER", s == Sport::Aerobics}, {"FLOW_MAN", s == Sport::Men},
      {"FLOW_KAT", s == Sport::Kata},     {"FLOW_ART", s == Sport::Artistic},
  };
  v.emplace_back("FLOW_GROUP", teams ? 1 : 0);
  return v;
}

// Fields added from `more` join the list being searched, so a name given twice in `more` ends up
// once, with the later value. With defaults {A: 1} and more {a: 2, B: 3}, the result is {A: 2, B:
// 3}: the spelling of the default name is kept.
FieldValues overlay(FieldValues defaults, const FieldValues& more) {
  for (const auto& m : more) {
    bool found = false;
    for (auto& d : defaults)
      if (d.first.compare(m.first, Qt::CaseInsensitive) == 0) {
        d.second = m.second;
        found = true;
      }
    if (!found) defaults.push_back(m);
  }
  return defaults;
}

std::vector<QVariantList> snapshot(data::Database& db, Table t) {
  std::vector<QVariantList> out;
  for (const data::Row& r : db.select(t, data::Where(), QStringLiteral("1"))) {
    QVariantList l;
    // Values are stored by column position, without names; describeDiff relies on that position to
    // name the column.
    for (int i = 0; i < r.columnCount(); ++i) l << r.value(i);
    out.push_back(l);
  }
  return out;
}

QString describeDiff(data::Database& db, Table t, const std::vector<QVariantList>& a,
                     const std::vector<QVariantList>& b) {
  // Equal sizes are settled first because the loops below index `b` with the bounds of `a`.
  if (a.size() != b.size()) return QStringLiteral("row count");
  if (a.empty()) return QString();
  // Column names come from a row read now, so the table must still hold at least one row when this
  // is called. Both snapshots must be of this same table.
  const data::Row first = *db.first(t);
  for (size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < a[i].size(); ++c)
      if (a[i][c] != b[i][c])
        return first.columnName(c) + QStringLiteral(": ") + a[i][c].toString() +
               QStringLiteral(" -> ") + b[i][c].toString();
  return QString();
}

// ---------------------------------------------------------------- Node

Node Node::day(const QString& name, const FieldValues& more) const {
  return b_->day(*this, name, more);
}
Node Node::group(const QString& name, Sport s, const FieldValues& more) const {
  return b_->group(*this, name, s, more);
}
Node Node::flow(const QString& name, const FieldValues& more) const {
  return b_->flow(*this, name, more);
}
Node Node::girl(const QString& name, int startN, const FieldValues& more) const {
  return b_->girl(*this, name, startN, more);
}
const Node& Node::marks(const FieldValues& marks) const {
  b_->marks(*this, marks);
  return *this;
}
const Node& Node::team(const QStringList& members, const FieldValues& more) const {
  b_->team(*this, members, more);
  return *this;
}
const Node& Node::judge(const QString& name, const QVariant& pos, const FieldValues& more) const {
  // This node's key goes into JUDGE_EVENT, so the call belongs on an event node, not on a day or
  // an entry.
  b_->judge(key, name, pos, more);
  return *this;
}
data::Row Node::row() const { return b_->row(*this); }

// ---------------------------------------------------------------- Builder

Builder::Builder() : owned_(data::Database::createInMemory()), db_(owned_.get()) {}
// owned_ is declared before db_ in the class and so is initialised first; the pointer taken from
// it depends on that order.
Builder::Builder(const QString& path) : owned_(data::Database::create(path)), db_(owned_.get()) {}
// owned_ stays null here: release() then returns null, and the caller must keep the database alive
// while the builder is in use.
Builder::Builder(data::Database& db) : db_(&db) {}
Builder::~Builder() = default;

// Only ownership moves; db_ keeps its address. A second call returns null.
std::unique_ptr<data::Database> Builder::release() { return std::move(owned_); }

Node Builder::add(Table t, QChar letter, const QString& parentFullKey, const FieldValues& values) {
  return Node(*this, data::addTreeRow(*db_, t, letter, parentFullKey, values));
}

Node Builder::event(const QString& name, const FieldValues& more) {
  // The empty parent full key puts the event at the top of the tree.
  return add(Table::EVENTS, QLatin1Char('R'), QString(),
             overlay({{"EVENT_NAME", name}, {"EVENT_FULLNAME", name}}, more));
}

Node Builder::day(const NewRow& event, const QString& name, const FieldValues& more, QChar letter) {
  return add(Table::DATES, letter, event.fullKey, overlay({{"DATE_NAME", name}}, more));
}

Node Builder::group(const NewRow& day, const QString& name, const FieldValues& more) {
  return add(Table::FLOWS, QLatin1Char('F'), day.fullKey, overlay({{"FLOW_FULLNAME", name}}, more));
}

Node Builder::group(const NewRow& day, const QString& name, Sport s, const FieldValues& more) {
  // The fields are laid over twice: here over the discipline flags, then over FLOW_FULLNAME in the
  // other overload. Aesthetic with {FLOW_GROUP: 1} starts with FLOW_GROUP 0 and is stored with 1.
  return group(day, name, overlay(disciplineFields(s), more));
}

Node Builder::brake(const NewRow& day, const QString& name, const FieldValues& more) {
  return add(Table::FLOWS, QLatin1Char('B'), day.fullKey,
             overlay({{"FLOW_FULLNAME", name}, {"BRAKE_NAME", name}}, more));
}

Node Builder::flow(const NewRow& group, const QString& name, const FieldValues& more,
                   QChar letter) {
  return add(Table::SUBFLOWS, letter, group.fullKey,
             overlay({{"SUBFLOW_NAME", name}, {"SUBFLOW_FULLNAME", name}}, more));
}

Node Builder::girl(const NewRow& flow, const QString& name, int startN, const FieldValues& more) {
  return add(
      Table::GIRLS, QLatin1Char('G'), flow.fullKey,
      overlay({{"GIRL_NAME", name}, {"GIRL_START_N", startN}, {"GIRL_PERFORM", true}}, more));
}

qint64 Builder::marks(const NewRow& girl, const FieldValues& marks) {
  // The link is the entry's key, not its full key. Each call inserts another row rather than
  // updating an earlier one.
  return db_->insert(Table::RES, overlay({{"RES_PARENT", girl.key}}, marks));
}

qint64 Builder::team(const NewRow& girl, const QStringList& members, const FieldValues& more) {
  FieldValues v = {{"TEAM_PARENT", girl.key}};
  // Field numbers start at 1: two members fill TEAM_MEMBER1 and TEAM_MEMBER2, and an empty list
  // leaves just TEAM_PARENT and the fields in `more`.
  for (qsizetype i = 0; i < members.size(); ++i)
    v.emplace_back(QStringLiteral("TEAM_MEMBER%1").arg(i + 1), members[i]);
  return db_->insert(Table::TEAMS, overlay(v, more));
}

qint64 Builder::judge(const QString& eventKey, const QString& name, const QVariant& pos,
                      const FieldValues& more) {
  return db_->insert(
      Table::JUDGES,
      overlay({{"JUDGE_EVENT", eventKey}, {"JUDGE_NAME", name}, {"JUDGE_POS", pos}}, more));
}

data::Row Builder::row(Table t, const QString& key) const {
  const auto r = db_->first(t, data::keyIs(t, key));
  if (!r) throw data::DbError(0, QStringLiteral("No row with the key ") + key);
  return *r;
}

data::Row Builder::row(const NewRow& node) const {
  // The table is worked out from the kind of the key, so a node needs no record of where it was
  // stored; a key whose kind has no table throws before any lookup.
  const auto t = data::tableOfKind(data::kindOf(node.key));
  if (!t) throw data::DbError(0, QStringLiteral("No table for the key ") + node.key);
  return row(*t, node.key);
}

}  // namespace support
