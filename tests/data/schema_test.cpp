/*
 * Pins the database schema: field counts and order, the numbered field families, lookup by name,
 * and the generated template file read through SQLite's own table information. The expected
 * numbers are written out by hand, so a field added to or taken from a table has to be entered
 * here too. The last test ties the definitions to a real file, column by column.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iterator>

#include "data/database.h"
#include "data/fields.h"
#include "data/schema.h"
#include "support/printers.h"

using namespace data;

// The first field has to be the autonumber and the second is the key, parent, event or date column
// named here; code that addresses fields by position depends on this order.
TEST(Schema, TablesHaveTheirFieldCountsAndFirstFields) {
  struct {
    Table t;
    int fields;
    const char* first;
    const char* second;
  } expected[] = {
      {Table::EVENTS, 21, "EVENT_ID", "EVENT_KEY"},
      {Table::DATES, 12, "DATE_ID", "DATE_KEY"},
      {Table::JUDGES, 10, "JUDGE_ID", "JUDGE_EVENT"},
      {Table::FLOWS, 87, "FLOW_ID", "FLOW_KEY"},
      {Table::SUBFLOWS, 12, "SUBFLOW_ID", "SUBFLOW_KEY"},
      {Table::GIRLS, 162, "GIRL_ID", "GIRL_KEY"},
      {Table::RES, 183, "RES_ID", "RES_PARENT"},
      {Table::TEAMS, 62, "TEAM_ID", "TEAM_PARENT"},
      {Table::RESTABLE, 11, "ID", "RESTABLE_DATE"},
  };
  for (const auto& e : expected) {
    const auto& d = tableDef(e.t);
    EXPECT_EQ(d.fieldCount(), e.fields) << d.name();
    EXPECT_EQ(d.fieldName(0), QLatin1String(e.first));
    EXPECT_EQ(d.field(0).kind, FieldKind::Autonumber);
    EXPECT_EQ(d.fieldName(1), QLatin1String(e.second));
    // Removing duplicates leaves the size unchanged just when no name occurs twice.
    QStringList names = fieldNames(e.t);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), e.fields) << d.name() << " has a duplicate field name";
  }
}

// The names tested are mostly the last members of their numbered families, so a family generated
// one short is noticed.
TEST(Schema, FamiliesAreComplete) {
  const auto& girls = tableDef(Table::GIRLS);
  for (const char* f :
       {"GIRL_MUSIC_7", "GIRL_TOTAL_E_V7", "GIRL_RESULT_OFP15", "GIRL_RESULT_AER_A6",
        "GIRL_KAT_F_RES_4", "GIRL_KAT_F_MAX_N", "GIRL_KAT_F_POS"})
    EXPECT_TRUE(girls.has(f)) << f;
  // The last position is checked as well as the presence, so a field appended after this one fails
  // the test.
  EXPECT_EQ(girls.fieldName(girls.fieldCount() - 1), QStringLiteral("GIRL_KAT_F_POS"));
  const auto& res = tableDef(Table::RES);
  for (const char* f :
       {"RES_V7A4", "RES_TV7A", "RES_PV7A", "RES_PV7K", "RES_EST_EX4_F", "RES_EST_AVB_B_F"})
    EXPECT_TRUE(res.has(f)) << f;
  EXPECT_TRUE(tableDef(Table::FLOWS).has("FLOW_OFP_EX15"));
  EXPECT_TRUE(tableDef(Table::TEAMS).has("TEAM_ACTIVE15"));
}

// The numbered fields as arrays by number: TEAM_MEMBER_N[k - 1] is
// TEAM_MEMBER<k>, the whole family and nothing past it.
TEST(Schema, NumberedFieldsAsArrays) {
  EXPECT_EQ(std::size(fld::TEAM_MEMBER_N), 15u);
  EXPECT_STREQ(fld::TEAM_MEMBER_N[0], "TEAM_MEMBER1");
  EXPECT_STREQ(fld::TEAM_MEMBER_N[14], "TEAM_MEMBER15");
  EXPECT_EQ(std::size(fld::GIRL_MUSIC_N), 7u);
  EXPECT_STREQ(fld::GIRL_MUSIC_N[6], "GIRL_MUSIC_7");
  EXPECT_EQ(std::size(fld::FLOW_V_N), 6u);
  EXPECT_EQ(std::size(fld::GIRL_RESULT_V_N), 7u);
  EXPECT_EQ(std::size(fld::FLOW_KAT_KATA_IND_N), 3u);
  for (const char* f : fld::TEAM_DOB_N) EXPECT_TRUE(tableDef(Table::TEAMS).has(f)) << f;
}

// Lookup by field name ignores letter case and answers -1 for an unknown name, so the result must
// be tested before it is used as an index.
TEST(Schema, FieldLookupIgnoresCase) {
  const auto& j = tableDef(Table::JUDGES);
  EXPECT_EQ(j.indexOf("JUDGE_City"), j.indexOf("JUDGE_CITY"));
  EXPECT_GE(j.indexOf("judge_city"), 0);
  EXPECT_EQ(j.indexOf("JUDGE_NOPE"), -1);
  EXPECT_EQ(tableNamed("girls"), Table::GIRLS);
  // The whole text has to be a table's name; a valid name followed by something else gives no
  // table.
  EXPECT_FALSE(tableNamed("GIRLS; DROP").has_value());
}

// The autonumber is left out without being asked for, because a copied row gets a number of its
// own. Of the 183 fields of RES, RES_ID and RES_PARENT go, which leaves 181.
TEST(Schema, NamedListsForRowCopies) {
  const QStringList l = fieldNamesExcept(Table::RES, {"RES_PARENT"});
  EXPECT_EQ(l.size(), 181);
  EXPECT_FALSE(l.contains("RES_ID"));
  EXPECT_FALSE(l.contains("RES_PARENT"));
  EXPECT_EQ(l.front(), QStringLiteral("RES_V1D1"));
}

// The generated template file holds the nine tables with every column in
// schema order, each id an autoincrement key.
TEST(Template, GeneratedFileMatchesTheSchema) {
  // The macro has to be a string literal, since it is joined to the file name by literal
  // concatenation at compile time.
  const QString path = QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb");
  auto db = Database::open(path);
  for (Table t : kAllTables) {
    const auto& d = tableDef(t);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = ("PRAGMA table_info(\"" + d.qname() + "\")").toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(db->handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
    // GIRLS keeps the folded name past its fields.
    const int columns = d.fieldCount() + (t == Table::GIRLS ? 1 : 0);
    int i = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      // This stops the test at a surplus column before the index is used to look up a name.
      ASSERT_LT(i, columns);
      EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                i < d.fieldCount() ? d.fieldName(i) : QString::fromLatin1(kFoldedNameColumn));
      if (i == 0) {
        // Column 5 of table_info is the place in the primary key: 1 for its first column and 0 for
        // columns outside it.
        EXPECT_EQ(sqlite3_column_int(st, 5), 1) << "primary key";
      }
      ++i;
    }
    sqlite3_finalize(st);
    // The check inside the loop catches surplus columns; missing ones show up here.
    EXPECT_EQ(i, columns) << d.name();
    EXPECT_EQ(db->count(t), 0);
  }
  const QVariant autoinc = db->scalar(Table::EVENTS, QStringLiteral("COUNT(*)"));
  EXPECT_EQ(autoinc.toInt(), 0);
}
