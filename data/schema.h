#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The competition database: nine tables in a fixed order, every field with
// its kind. Fields are only ever appended at the end of a table.
namespace data {

enum class Table { EVENTS, DATES, JUDGES, FLOWS, SUBFLOWS, GIRLS, RES, TEAMS, RESTABLE };
inline constexpr int kTableCount = 9;
// The fixed order used wherever all tables are walked (upgrade, exchange).
inline constexpr std::array<Table, kTableCount> kAllTables = {
    Table::EVENTS, Table::DATES, Table::JUDGES, Table::FLOWS,   Table::SUBFLOWS,
    Table::GIRLS,  Table::RES,   Table::TEAMS,  Table::RESTABLE};

enum class FieldKind {
  Autonumber,  // INTEGER PRIMARY KEY AUTOINCREMENT, never written
  Key,         // node key, parent key or full key: text compared exactly, indexed
  Text,        // text, compared without regard to letter case
  Integer,     // whole number
  Real,        // double precision
  YesNo,       // -1 / 0
  DateTime,    // "yyyy-MM-dd HH:mm:ss.zzz"
  Picture,     // PNG bytes
  Variant,     // any value
};

struct FieldDef {
  std::string name;
  FieldKind kind;
  // The value a new row takes when nothing is written to the field, as SQL
  // (empty: Null).
  std::string defaultValue = {};
};

class TableDef {
 public:
  TableDef(Table id, std::string name, std::vector<FieldDef> fields);

  Table id() const { return id_; }
  const std::string& name() const { return name_; }
  QString qname() const { return QString::fromLatin1(name_.data(), qsizetype(name_.size())); }
  int fieldCount() const { return int(fields_.size()); }
  const FieldDef& field(int i) const { return fields_[size_t(i)]; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  QString fieldName(int i) const;
  // Position of a field, names compared without regard to case; -1 if none.
  int indexOf(QAnyStringView name) const;
  bool has(QAnyStringView name) const { return indexOf(name) >= 0; }

 private:
  Table id_;
  std::string name_;
  std::vector<FieldDef> fields_;
  std::vector<std::pair<std::string, int>> sorted_;  // upper-case name -> position
};

const TableDef& tableDef(Table t);
QString tableName(Table t);
std::optional<Table> tableNamed(QAnyStringView name);

// Field names in table order.
QStringList fieldNames(Table t);
// Field names in table order without the listed ones (and, unless
// keepId, without the autonumber). Used where whole rows are copied.
QStringList fieldNamesExcept(Table t, const QStringList& leaveOut, bool keepId = false);

// The kind of a field of any table (field names are unique across tables).
std::optional<FieldKind> fieldKind(QAnyStringView name);

// GIRLS holds, past its fields, the entry's name with its letter case folded
// (foldText), kept by the database layer for the indexed lookup by name. It
// is no field: named field lists, row copies and exports never see it. A
// trigger empties it when another tool renames an entry, and opening the
// file puts right every one that is not the fold of its name.
inline constexpr char kFoldedNameColumn[] = "GIRL_NAME_FOLD";

// An index or trigger of the schema.
struct SchemaObject {
  QString name;
  QString sql;
};
std::vector<SchemaObject> schemaObjects();
// The SQL that creates the tables and their indexes.
QStringList schemaSql();

// Upper-cases an ASCII field name into buf; false if it does not fit or is
// not ASCII.
bool upperAsciiName(QAnyStringView name, std::string& out);

}  // namespace data
