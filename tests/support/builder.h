#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "data/database.h"
#include "data/records.h"

// Builds a competition for a test through the record API, so that keys and
// full keys are made as the program makes them:
//
//   support::Builder b;                        // an in-memory database of its own
//   auto ev = b.event("Кубок");
//   auto g = ev.day("1-й день").group("Юниорки", support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
//   auto anna = g.flow("Поток 1").girl("Анна", 1);
//   anna.marks({{"RES_V1D1", 2.5}}).team({"Анна", "Вера"});
//   b.database().count(data::Table::GIRLS);
//
// Each call takes the fields it fills by default and the test's own fields;
// a field the test names replaces the default of the same name.
namespace support {

// The discipline of a group as its FLOWS flags store it.
enum class Sport { Rhythmic, Men, Aesthetic, Aerobics, Kata, Artistic, Fitness };

// Every discipline flag of a group row: the one of `s` on, the others off,
// and FLOW_GROUP 0 (individual entries) or 1 (teams).
data::FieldValues disciplineFields(Sport s, bool teams = false);

// `defaults` with `more` laid over them: a field in both (letter case
// ignored) takes the value from `more`; other fields of `more` are added.
data::FieldValues overlay(data::FieldValues defaults, const data::FieldValues& more);

// Every row of a table field by field, to show that an action wrote nothing.
std::vector<QVariantList> snapshot(data::Database& db, data::Table t);
// The first field that differs between two snapshots ("FIELD: old -> new"),
// "row count" when rows came or went, empty when they are the same.
QString describeDiff(data::Database& db, data::Table t, const std::vector<QVariantList>& before,
                     const std::vector<QVariantList>& after);

class Builder;

// A tree row the builder added; adds the rows that go under it.
class Node : public data::NewRow {
 public:
  Node(Builder& b, const data::NewRow& r) : data::NewRow(r), b_(&b) {}

  Node day(const QString& name, const data::FieldValues& more = {}) const;
  Node group(const QString& name, Sport s = Sport::Rhythmic,
             const data::FieldValues& more = {}) const;
  Node flow(const QString& name, const data::FieldValues& more = {}) const;
  Node girl(const QString& name, int startN, const data::FieldValues& more = {}) const;
  // The entry's RES row and TEAMS row; the entry itself for the next call.
  const Node& marks(const data::FieldValues& marks) const;
  const Node& team(const QStringList& members, const data::FieldValues& more = {}) const;
  // A judge of this event.
  const Node& judge(const QString& name, const QVariant& pos,
                    const data::FieldValues& more = {}) const;

  data::Row row() const;
  Builder& builder() const { return *b_; }

 private:
  Builder* b_;
};

class Builder {
 public:
  // An in-memory database of its own.
  Builder();
  // A new database file at `path` (which must not exist yet), owned.
  explicit Builder(const QString& path);
  // Rows into a database that lives elsewhere (core::db(), a file a test opened).
  explicit Builder(data::Database& db);
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  virtual ~Builder();

  data::Database& database() const { return *db_; }
  // Hands the builder's own database over (to core::setDb); the builder
  // goes on writing into it while the new owner keeps it.
  std::unique_ptr<data::Database> release();

  // EVENT_NAME and EVENT_FULLNAME are the name.
  Node event(const QString& name, const data::FieldValues& more = {});
  // DATE_NAME is the name; 'V' makes a results day.
  Node day(const data::NewRow& event, const QString& name, const data::FieldValues& more = {},
           QChar letter = QLatin1Char('D'));
  Node day(const data::NewRow& event, const QString& name, QChar letter) {
    return day(event, name, {}, letter);
  }
  // FLOW_FULLNAME is the name; the first form writes no discipline flags.
  Node group(const data::NewRow& day, const QString& name, const data::FieldValues& more = {});
  Node group(const data::NewRow& day, const QString& name, Sport s,
             const data::FieldValues& more = {});
  // A day-level item of the schedule (FLOWS 'B'): FLOW_FULLNAME and BRAKE_NAME.
  Node brake(const data::NewRow& day, const QString& name, const data::FieldValues& more = {});
  // SUBFLOW_NAME and SUBFLOW_FULLNAME are the name; 'K' makes a group-level item.
  Node flow(const data::NewRow& group, const QString& name, const data::FieldValues& more = {},
            QChar letter = QLatin1Char('S'));
  // A performing entry: GIRL_NAME, GIRL_START_N, GIRL_PERFORM on.
  Node girl(const data::NewRow& flow, const QString& name, int startN,
            const data::FieldValues& more = {});
  // Any tree row, for the cases above do not cover.
  Node add(data::Table t, QChar letter, const QString& parentFullKey,
           const data::FieldValues& values);

  // The RES row of an entry (RES_PARENT is its key); returns its id.
  qint64 marks(const data::NewRow& girl, const data::FieldValues& marks);
  // The TEAMS row of an entry: TEAM_MEMBER1.. from `members`.
  qint64 team(const data::NewRow& girl, const QStringList& members,
              const data::FieldValues& more = {});
  // A JUDGES row of an event: JUDGE_EVENT, JUDGE_NAME, JUDGE_POS.
  qint64 judge(const QString& eventKey, const QString& name, const QVariant& pos,
               const data::FieldValues& more = {});

  // The row of a node key; throws when it is missing.
  data::Row row(data::Table t, const QString& key) const;
  data::Row row(const data::NewRow& node) const;

 private:
  std::unique_ptr<data::Database> owned_;
  data::Database* db_;
};

}  // namespace support
