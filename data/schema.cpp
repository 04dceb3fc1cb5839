/*
 * Holds the database layout as ordered field lists, one per table, and derives name lookups and
 * SQL from them. A small builder fills the lists, defs() turns them into table definitions on
 * first use, and the lookups and SQL builders read that shared, constant array. A lookup turns the
 * name it is given into upper-case ASCII and compares it with the declared names, so these must be
 * written in capitals. schemaSql creates the tables first and then what schemaObjects lists. The
 * autonumber must stay the first field of each table, since fieldNamesExcept leaves it out by
 * position.
 */
#include "data/schema.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace data {
namespace {

using K = FieldKind;

// Builds a field list; family helpers expand numbered names.
class Fields {
 public:
  // Returns the builder itself so that calls chain. The order of calls becomes the order of the
  // columns in CREATE TABLE and the position that TableDef gives each field.
  Fields& add(const std::string& name, K kind, const std::string& defaultValue = std::string()) {
    f_.push_back({name, kind, defaultValue});
    return *this;
  }
  // prefix + n + suffix for n in [from, to]
  Fields& range(const std::string& prefix, int from, int to, K kind,
                const std::string& suffix = std::string()) {
    // Both ends are included: FLOW_V from 1 to 6 adds FLOW_V1 to FLOW_V6. The suffix goes after
    // the number, as in RES_PV1K, and a range with from above to adds nothing.
    for (int n = from; n <= to; ++n) add(prefix + std::to_string(n) + suffix, kind);
    return *this;
  }
  std::vector<FieldDef> take() { return std::move(f_); }

 private:
  std::vector<FieldDef> f_;
};

// EVENT_PARENT is plain text because it holds the kind of competition, and not being a K::Key it
// gets no index. There is no full-key field, since an event's own key starts every path below it.
std::vector<FieldDef> eventsFields() {
  Fields f;
  f.add("EVENT_ID", K::Autonumber)
      .add("EVENT_KEY", K::Key)
      .add("EVENT_PARENT", K::Text)
      .add("EVENT_NAME", K::Text)
      .add("EVENT_FULLNAME", K::Text)
      .add("EVENT_CITY", K::Text)
      .add("EVENT_PLACE", K::Text)
      .add("EVENT_ORGANIZER", K::Text)
      .add("EVENT_SEC", K::Text)
      .add("EVENT_START", K::Text)
      .add("EVENT_END", K::Text)
      .add("EVENT_LOGO", K::Picture)
      .add("EVENT_LOGO_PRINT", K::Integer)
      .add("EVENT_LOGO_DIM", K::Integer)
      .add("EVENT_SKIP_POS", K::YesNo)
      .add("EVENT_CHECK_EAD", K::YesNo)
      .add("EVENT_JUDGE", K::Text)
      .add("EVENT_TEAM_TYPE", K::Integer)
      .add("EVENT_TEAM_N", K::Integer)
      .add("EVENT_FINAL", K::YesNo)
      .add("EVENT_ART", K::Variant);
  return f.take();
}

// DATES, FLOWS, SUBFLOWS and GIRLS open with the same four fields: id, key, parent and full key.
// The last three are K::Key, so schemaObjects makes an index for each of them.
std::vector<FieldDef> datesFields() {
  Fields f;
  f.add("DATE_ID", K::Autonumber)
      .add("DATE_KEY", K::Key)
      .add("DATE_PARENT", K::Key)
      .add("DATE_FULLKEY", K::Key)
      .add("DATE_N", K::Integer)
      .add("DATE_NAME", K::Text)
      .add("DATE_VALUE", K::Text)
      .add("DATE_HOUR_FROM", K::Text)
      .add("DATE_MIN_FROM", K::Text)
      .add("DATE_HOUR_TO", K::Text)
      .add("DATE_MIN_TO", K::Text)
      .add("DATE_ART", K::YesNo);
  return f.take();
}

std::vector<FieldDef> judgesFields() {
  Fields f;
  f.add("JUDGE_ID", K::Autonumber)
      .add("JUDGE_EVENT", K::Key)
      .add("JUDGE_NAME", K::Text)
      .add("JUDGE_CATEGORY", K::Text)
      .add("JUDGE_GRADE", K::Text)
      .add("JUDGE_RANK", K::Text)
      .add("JUDGE_REGION", K::Text)
      .add("JUDGE_CITY", K::Text)
      .add("JUDGE_POS", K::Integer)
      .add("JUDGE_SIGN", K::YesNo);
  return f.take();
}

// A field name used in two tables would need the same kind in both, because fieldKind finds a kind
// by name alone. The two brake fields carry no table prefix here; those of SUBFLOWS begin with
// SUB_ and so stay distinct.
std::vector<FieldDef> flowsFields() {
  Fields f;
  f.add("FLOW_ID", K::Autonumber)
      .add("FLOW_KEY", K::Key)
      .add("FLOW_PARENT", K::Key)
      .add("FLOW_FULLKEY", K::Key)
      .add("FLOW_FULLNAME", K::Text)
      .add("FLOW_DATE", K::Text)
      .add("FLOW_HOUR_FROM", K::Text)
      .add("FLOW_MIN_FROM", K::Text)
      .add("FLOW_HOUR_TO", K::Text)
      .add("FLOW_MIN_TO", K::Text)
      .add("FLOW_SEC", K::Integer)
      .add("FLOW_GROUP", K::Integer)
      .add("FLOW_GROUP_TYPE", K::Integer)
      .add("FLOW_CATEGORY", K::Text)
      .add("FLOW_LETTER", K::Text)
      .add("FLOW_PROG", K::Text)
      .add("FLOW_AGE_FROM", K::Text)
      .add("FLOW_AGE_TO", K::Text)
      .add("FLOW_VID", K::Text)
      .add("FLOW_EX", K::Integer)
      .add("FLOW_WA", K::Text)
      .range("FLOW_V", 1, 6, K::Integer)
      .add("FLOW_VERT", K::Integer)
      .add("FLOW_MAX_D", K::Integer)
      .add("FLOW_NUM_SF", K::Integer)
      .add("FLOW_MIN_SF", K::Integer)
      .add("FLOW_STEP_NUM", K::Integer)
      .add("FLOW_STEP_NAME", K::Text)
      .add("FLOW_AGE_GROUP_NUM", K::Integer)
      .add("FLOW_AGE_GROUP_NAME", K::Text)
      .add("FLOW_TEAM_K", K::Real)
      .add("BRAKE_NAME", K::Text)
      .add("BRAKE_TYPE", K::Integer)
      .add("FLOW_OFP", K::YesNo)
      .add("FLOW_OFP_N", K::Integer)
      .range("FLOW_OFP_EX", 1, 15, K::Text)
      .add("FLOW_EST", K::YesNo)
      .add("FLOW_EST_GR", K::Integer)
      .add("FLOW_EST_SHORT", K::Integer)
      .add("FLOW_AER", K::YesNo)
      .add("FLOW_AER_CAT", K::Integer)
      .add("FLOW_AER_SEX", K::Integer)
      .add("FLOW_AER_AGE", K::Integer)
      .add("FLOW_AER_YEAR", K::Text)
      .add("FLOW_AER_FINAL", K::YesNo)
      .add("FLOW_AER_DD_K", K::Real)
      .add("FLOW_MAN", K::YesNo)
      .add("FLOW_MAN_CAT", K::Integer)
      .add("FLOW_KAT", K::YesNo)
      .add("FLOW_KAT_TYPE", K::Integer)
      .add("FLOW_KAT_NAME", K::Text)
      .add("FLOW_KAT_AGE", K::Integer)
      .add("FLOW_KAT_SEX", K::Integer)
      .add("FLOW_KAT_EX", K::Real)
      .range("FLOW_KAT_KATA_NAME", 1, 3, K::Text)
      .range("FLOW_KAT_KATA_IND", 1, 3, K::Integer)
      .add("FLOW_ART", K::YesNo)
      .add("FLOW_ART_MAN", K::YesNo)
      .add("FLOW_ART_TYPE", K::YesNo)
      .add("FLOW_ART_FIG", K::YesNo)
      .add("FLOW_ART_AGE_NUMBER", K::Integer)
      .add("FLOW_ART_AGE_NAME", K::Text)
      .add("FLOW_ART_GRADE_NUMBER", K::Integer)
      .add("FLOW_ART_GRADE_NAME", K::Text);
  return f.take();
}

std::vector<FieldDef> subflowsFields() {
  Fields f;
  f.add("SUBFLOW_ID", K::Autonumber)
      .add("SUBFLOW_KEY", K::Key)
      .add("SUBFLOW_PARENT", K::Key)
      .add("SUBFLOW_FULLKEY", K::Key)
      .add("SUBFLOW_NAME", K::Text)
      .add("SUBFLOW_FULLNAME", K::Text)
      .add("SUBFLOW_HOUR_FROM", K::Text)
      .add("SUBFLOW_MIN_FROM", K::Text)
      .add("SUBFLOW_HOUR_TO", K::Text)
      .add("SUBFLOW_MIN_TO", K::Text)
      .add("SUB_BRAKE_NAME", K::Text)
      .add("SUB_BRAKE_TYPE", K::Integer);
  return f.take();
}

std::vector<FieldDef> girlsFields() {
  Fields f;
  f.add("GIRL_ID", K::Autonumber)
      .add("GIRL_KEY", K::Key)
      .add("GIRL_PARENT", K::Key)
      .add("GIRL_FULLKEY", K::Key)
      .add("GIRL_START_N", K::Integer)
      .add("GIRL_NAME", K::Text)
      .add("GIRL_DOB", K::Text)
      .add("GIRL_CATEGORY", K::Text)
      .add("GIRL_CITY", K::Text)
      .add("GIRL_TEAM", K::Text)
      .add("GIRL_COACH", K::Text)
      .add("GIRL_POST", K::Text)
      .add("GIRL_IS_GROUP", K::Integer)
      .add("GIRL_IS_GROUP_TYPE", K::Integer)
      .add("GIRL_PERFORM", K::YesNo)
      .add("GIRL_ART_VK", K::YesNo)
      .add("GIRL_ART_BOY", K::YesNo);
  for (const char* d : {"OFP", "EST", "AER", "MAN", "KAT", "ART"})
    f.add(std::string("GIRL_") + d, K::YesNo);
  // Some names exist both with and without a number: GIRL_RESULT_AER_E1 to GIRL_RESULT_AER_E6
  // stand beside GIRL_RESULT_AER_E. Lookups compare whole names, so they don't clash.
  f.add("GIRL_KAT_TYPE", K::Integer)
      .range("GIRL_V", 1, 6, K::Integer)
      .range("GIRL_MUSIC_", 1, 7, K::Text)
      .add("GIRL_CHECKED", K::YesNo)
      // A new entry's place counts in the medal table until the secretary
      // takes it out.
      .add("GIRL_MEDAL", K::YesNo, "-1")
      // rhythmic (and artistic) results
      .add("GIRL_RESULT", K::Real)
      .add("GIRL_POS", K::Integer)
      .range("GIRL_RESULT_V", 1, 7, K::Real)
      .range("GIRL_POS_V", 1, 7, K::Integer)
      .add("GIRL_TOTAL_D", K::Real)
      .add("GIRL_TOTAL_A", K::Real)
      .add("GIRL_TOTAL_E", K::Real)
      .range("GIRL_TOTAL_D_V", 1, 7, K::Real)
      .range("GIRL_TOTAL_A_V", 1, 7, K::Real)
      .range("GIRL_TOTAL_E_V", 1, 7, K::Real)
      .add("GIRL_SUBRESULT", K::Real)
      .add("GIRL_PENALTY", K::Real)
      // fitness tests
      .range("GIRL_RESULT_OFP", 1, 15, K::Real)
      // aesthetic groups
      .add("GIRL_RESULT_EST_TV", K::Real)
      .add("GIRL_RESULT_EST_AV", K::Real)
      .add("GIRL_RESULT_EST_EX", K::Real)
      .add("GIRL_RESULT_EST_TV_F", K::Real)
      .add("GIRL_RESULT_EST_AV_F", K::Real)
      .add("GIRL_RESULT_EST_EX_F", K::Real)
      .add("GIRL_RESULT_EST_PRED", K::Real)
      .add("GIRL_RESULT_EST_FINAL", K::Real)
      .add("GIRL_RESULT_EST_PRED_POS", K::Integer)
      .add("GIRL_RESULT_EST_FINAL_POS", K::Integer)
      // aerobics
      .range("GIRL_RESULT_AER_E", 1, 6, K::Real)
      .range("GIRL_RESULT_AER_A", 1, 6, K::Real)
      .add("GIRL_RESULT_AER_E", K::Real)
      .add("GIRL_RESULT_AER_A", K::Real)
      .add("GIRL_RESULT_AER_D", K::Real)
      .add("GIRL_RESULT_AER_D1D2", K::Real)
      .add("GIRL_PENALTY_AER_DD", K::Real)
      .add("GIRL_PENALTY_AER_CJP", K::Real)
      .add("GIRL_PENALTY_AER_L", K::Real)
      .add("GIRL_PENALTY_AER", K::Real)
      .add("GIRL_RESULT_AER", K::Real);
  // kata
  for (const char* r : {"1", "2", "F"})
    f.range(std::string("GIRL_KAT_") + r + "_RES_", 0, 4, K::Real);
  f.add("GIRL_KAT_1_RES", K::Real).add("GIRL_KAT_2_RES", K::Real).add("GIRL_KAT_F_RES", K::Real);
  for (const char* r : {"1", "2", "F"})
    f.add(std::string("GIRL_KAT_") + r + "_MIN", K::Real)
        .add(std::string("GIRL_KAT_") + r + "_MAX", K::Real);
  for (const char* r : {"1", "2", "F"})
    f.add(std::string("GIRL_KAT_") + r + "_MIN_N", K::Integer)
        .add(std::string("GIRL_KAT_") + r + "_MAX_N", K::Integer);
  f.add("GIRL_KAT_FLAG1", K::Integer)
      .add("GIRL_KAT_FLAG2", K::Integer)
      .add("GIRL_KAT_1_2_RES", K::Real)
      .add("GIRL_KAT_1_2_POS", K::Integer)
      .add("GIRL_KAT_F_POS", K::Integer);
  return f.take();
}

std::vector<FieldDef> resFields() {
  Fields f;
  f.add("RES_ID", K::Autonumber).add("RES_PARENT", K::Key);
  // Makes 7 x 3 x 4 = 84 columns, in the order RES_V1D1 to RES_V1D4, then the RES_V1E and RES_V1A
  // groups, before RES_V2D1. The number after V is the outer count, the last digit the inner one.
  for (int a = 1; a <= 7; ++a)
    for (const char* m : {"D", "E", "A"}) f.range("RES_V" + std::to_string(a) + m, 1, 4, K::Real);
  for (int a = 1; a <= 7; ++a)
    for (const char* m : {"D", "E", "A"}) f.add("RES_TV" + std::to_string(a) + m, K::Real);
  for (int a = 1; a <= 7; ++a)
    for (const char* m : {"D", "E", "A"}) f.add("RES_PV" + std::to_string(a) + m, K::Real);
  f.range("RES_PV", 1, 7, K::Real, "K");
  // Makes 32 columns: RES_EST_TV1 to RES_EST_EX4 without a suffix, then the same sixteen with _F
  // after the number, such as RES_EST_TV1_F.
  for (const char* stage : {"", "_F"})
    for (const char* c : {"TV", "AV", "AVB", "EX"})
      f.range(std::string("RES_EST_") + c, 1, 4, K::Real, stage);
  for (const char* suffix : {"_P", "_B", "_P_F", "_B_F"})
    for (const char* c : {"TV", "AV", "AVB", "EX"})
      f.add(std::string("RES_EST_") + c + suffix, K::Real);
  return f.take();
}

// Stored as four runs of fifteen columns, by family and not by member: the values numbered 3 are
// spread over TEAM_MEMBER3, TEAM_DOB3, TEAM_CATEGORY3 and TEAM_ACTIVE3.
std::vector<FieldDef> teamsFields() {
  Fields f;
  f.add("TEAM_ID", K::Autonumber)
      .add("TEAM_PARENT", K::Key)
      .range("TEAM_MEMBER", 1, 15, K::Text)
      .range("TEAM_DOB", 1, 15, K::Text)
      .range("TEAM_CATEGORY", 1, 15, K::Text)
      .range("TEAM_ACTIVE", 1, 15, K::Integer);
  return f.take();
}

// The autonumber is called plain ID here, without the table's prefix, and journalOf sorts by that
// name. RESTABLE_EVENT_KEY links a row to its event; the neighbouring RESTABLE_EVENT is ordinary
// text without an index.
std::vector<FieldDef> restableFields() {
  Fields f;
  f.add("ID", K::Autonumber)
      .add("RESTABLE_DATE", K::Text)
      .add("RESTABLE_DATETIME", K::DateTime)
      .add("RESTABLE_JUDGE", K::Text)
      .add("RESTABLE_JUDGENAME", K::Text)
      .add("RESTABLE_MEMBER", K::Text)
      .add("RESTABLE_MEMBER_NAME", K::Text)
      .add("RESTABLE_BALL", K::Text)
      .add("RESTABLE_GROUP", K::Text)
      .add("RESTABLE_EVENT_KEY", K::Key)
      .add("RESTABLE_EVENT", K::Text);
  return f.take();
}

// A local static is built once, on the first call, even with several threads. The entries must
// stand in the order of the Table values, because tableDef uses the value as an index.
const std::array<TableDef, kTableCount>& defs() {
  static const std::array<TableDef, kTableCount> d = {
      TableDef(Table::EVENTS, "EVENTS", eventsFields()),
      TableDef(Table::DATES, "DATES", datesFields()),
      TableDef(Table::JUDGES, "JUDGES", judgesFields()),
      TableDef(Table::FLOWS, "FLOWS", flowsFields()),
      TableDef(Table::SUBFLOWS, "SUBFLOWS", subflowsFields()),
      TableDef(Table::GIRLS, "GIRLS", girlsFields()),
      TableDef(Table::RES, "RES", resFields()),
      TableDef(Table::TEAMS, "TEAMS", teamsFields()),
      TableDef(Table::RESTABLE, "RESTABLE", restableFields()),
  };
  return d;
}

// AUTOINCREMENT keeps SQLite from giving out the id of a deleted row again, which matters because
// node keys are made from it. BOOLEAN and DATETIME are not storage types of SQLite: it gives such
// columns numeric affinity, so text that doesn't look like a number is kept as text.
const char* sqlType(K k) {
  switch (k) {
    case K::Autonumber: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case K::Key: return "TEXT";
    case K::Text: return "TEXT";
    case K::Integer: return "INTEGER";
    case K::Real: return "REAL";
    case K::YesNo: return "BOOLEAN";
    case K::DateTime: return "DATETIME";
    case K::Picture: return "BLOB";
    case K::Variant: return "";
  }
  return "";
}

}  // namespace

// Makes the form in which table and field names are compared, so girl_Name becomes GIRL_NAME. On
// false, out may hold the part before the first non-ASCII character and must not be used.
bool upperAsciiName(QAnyStringView name, std::string& out) {
  out.clear();
  bool ok = true;
  // visit passes the view in its own encoding, UTF-16, Latin-1 or UTF-8, so the name needs no
  // conversion to QString.
  name.visit([&](auto v) {
    out.reserve(size_t(v.size()));
    for (auto ch : v) {
      unsigned c;
      if constexpr (std::is_same_v<std::decay_t<decltype(ch)>, QChar>)
        c = ch.unicode();
      else
        c = static_cast<unsigned char>(ch);
      if (c >= 0x80) {
        ok = false;
        return;
      }
      out.push_back(char((c >= 'a' && c <= 'z') ? c - 32 : c));
    }
  });
  return ok;
}

// fields_ keeps the declared order, which is the column order; sorted_ holds each name with its
// position for the binary search in indexOf. The loop reads the member fields_, as the parameter
// has been moved from by then.
TableDef::TableDef(Table id, std::string name, std::vector<FieldDef> fields)
    : id_(id), name_(std::move(name)), fields_(std::move(fields)) {
  sorted_.reserve(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) sorted_.emplace_back(fields_[i].name, int(i));
  std::sort(sorted_.begin(), sorted_.end());
}

QString TableDef::fieldName(int i) const {
  const auto& n = fields_[size_t(i)].name;
  return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

int TableDef::indexOf(QAnyStringView name) const {
  // Looked up for every field of every row written: the buffer is kept.
  thread_local std::string up;
  if (!upperAsciiName(name, up)) return -1;
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), up,
                             [](const auto& e, const std::string& k) { return e.first < k; });
  // lower_bound stops at the first name not below the one sought, so GIRL_NAM would land on
  // GIRL_NAME; the equality test turns that into not found.
  if (it != sorted_.end() && it->first == up) return it->second;
  return -1;
}

const TableDef& tableDef(Table t) { return defs()[size_t(t)]; }

QString tableName(Table t) { return tableDef(t).qname(); }

std::optional<Table> tableNamed(QAnyStringView name) {
  std::string up;
  if (!upperAsciiName(name, up)) return std::nullopt;
  for (const auto& d : defs())
    if (d.name() == up) return d.id();
  return std::nullopt;
}

QStringList fieldNames(Table t) {
  const auto& d = tableDef(t);
  QStringList out;
  out.reserve(d.fieldCount());
  for (int i = 0; i < d.fieldCount(); ++i) out << d.fieldName(i);
  return out;
}

QStringList fieldNamesExcept(Table t, const QStringList& leaveOut, bool keepId) {
  const auto& d = tableDef(t);
  QStringList out;
  // The autonumber is field 0 in each table, so starting at 1 leaves it out. Names in leaveOut
  // match in any letter case, and one the table doesn't have is ignored.
  for (int i = keepId ? 0 : 1; i < d.fieldCount(); ++i) {
    const QString n = d.fieldName(i);
    if (!leaveOut.contains(n, Qt::CaseInsensitive)) out << n;
  }
  return out;
}

// Answers without knowing the table, from one list of all declared fields, built and sorted on the
// first call. An undeclared name gives no value, and that includes the folded name column of
// GIRLS.
std::optional<FieldKind> fieldKind(QAnyStringView name) {
  static const auto byName = [] {
    std::vector<std::pair<std::string, K>> v;
    for (const auto& d : defs())
      for (const auto& f : d.fields()) v.emplace_back(f.name, f.kind);
    std::sort(v.begin(), v.end());
    return v;
  }();
  std::string up;
  if (!upperAsciiName(name, up)) return std::nullopt;
  auto it = std::lower_bound(byName.begin(), byName.end(), up,
                             [](const auto& e, const std::string& k) { return e.first < k; });
  if (it != byName.end() && it->first == up) return it->second;
  return std::nullopt;
}

// Lists what the database needs besides its tables: an index per K::Key field, named like
// IX_GIRLS_GIRL_PARENT, one on the folded name, one for the journal, and the rename trigger. A
// field declared as K::Key gets its index here without further work.
std::vector<SchemaObject> schemaObjects() {
  std::vector<SchemaObject> out;
  auto add = [&](const QString& table, const QString& column, const QString& more = QString()) {
    const QString name = QStringLiteral("IX_%1_%2").arg(table, column);
    out.push_back({name, QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" (\"%3\"%4)")
                             .arg(name, table, column, more)});
  };
  for (const auto& d : defs()) {
    for (int i = 0; i < d.fieldCount(); ++i)
      if (d.field(i).kind == K::Key) add(d.qname(), d.fieldName(i));
    // With the name, the index alone answers the lookup and the check on
    // opening that every fold is current.
    if (d.id() == Table::GIRLS)
      add(d.qname(), QLatin1String(kFoldedNameColumn), QStringLiteral(", \"GIRL_NAME\""));
  }
  // The journal window lists one event's marks oldest first: read in that
  // order from the index, a large journal needs no sort.
  out.push_back({QStringLiteral("IX_RESTABLE_EVENT_MOMENT"),
                 QStringLiteral("CREATE INDEX \"IX_RESTABLE_EVENT_MOMENT\" ON \"RESTABLE\" "
                                "(\"RESTABLE_EVENT_KEY\", \"RESTABLE_DATETIME\")")});
  // Plain SQL, so that it runs in any tool: a rename that leaves the fold as
  // it was empties it (the layer writes both together).
  out.push_back(
      {QStringLiteral("TR_GIRLS_GIRL_NAME_FOLD"),
       QStringLiteral(
           "CREATE TRIGGER \"TR_GIRLS_GIRL_NAME_FOLD\" AFTER UPDATE OF \"GIRL_NAME\" "
           "ON \"GIRLS\" WHEN new.\"GIRL_NAME\" IS NOT old.\"GIRL_NAME\" AND "
           "new.\"GIRL_NAME_FOLD\" IS old.\"GIRL_NAME_FOLD\" BEGIN "
           "UPDATE \"GIRLS\" SET \"GIRL_NAME_FOLD\" = NULL WHERE \"GIRL_ID\" = new.\"GIRL_ID\"; "
           "END")});
  // The trigger's own update sets only GIRL_NAME_FOLD, while it fires on updates of GIRL_NAME, so
  // it doesn't set itself off again.
  return out;
}

QStringList schemaSql() {
  QStringList out;
  for (const auto& d : defs()) {
    QString sql = QStringLiteral("CREATE TABLE \"") + d.qname() + QStringLiteral("\" (");
    for (int i = 0; i < d.fieldCount(); ++i) {
      if (i) sql += QStringLiteral(", ");
      sql += QLatin1Char('"') + d.fieldName(i) + QLatin1Char('"');
      const char* type = sqlType(d.field(i).kind);
      if (*type) sql += QLatin1Char(' ') + QLatin1String(type);
      // The default goes into the SQL as written, so a text default would have to bring its own
      // quotes. GIRL_MEDAL is the only field with one, giving BOOLEAN DEFAULT -1.
      if (!d.field(i).defaultValue.empty())
        sql += QStringLiteral(" DEFAULT ") + QString::fromStdString(d.field(i).defaultValue);
    }
    // Added last, outside the declared fields: fieldNames and indexOf don't know this column, so a
    // row copied by those lists doesn't carry it.
    if (d.id() == Table::GIRLS)
      sql += QStringLiteral(", \"") + QLatin1String(kFoldedNameColumn) + QStringLiteral("\" TEXT");
    sql += QLatin1Char(')');
    out << sql;
  }
  for (const auto& o : schemaObjects()) out << o.sql;
  return out;
}

}  // namespace data
