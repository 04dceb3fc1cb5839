#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/database.h"
#include "data/records.h"
#include "data/upgrade.h"
#include "testutil.h"

using namespace data;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder with a template and, on request, a data file.
struct Files {
  QTemporaryDir dir;
  QString data = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  QString tmpl = dir.filePath(QStringLiteral("tmpVelskoDB.mdb"));
  Files() { Database::create(tmpl); }
  UpgradeRequest request(bool onlyWhenOlder = false) const {
    return {data, tmpl, /*removeTemplate=*/!onlyWhenOlder, onlyWhenOlder};
  }
  // Files other than the two databases and backups (left-over temporaries).
  QStringList strays() const {
    QStringList out;
    for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
      if (n != QLatin1String("VelskoDB.mdb") && n != QLatin1String("tmpVelskoDB.mdb") &&
          !n.endsWith(QLatin1String(".bak")))
        out << n;
    return out;
  }
};

// An event with a day, group, flow, two entries (one with Null fields and
// Cyrillic text), their marks, a team member, a judge and a journal row.
void fill(Database& db) {
  const NewRow ev = addTreeRow(db, Table::EVENTS, 'R', QString(),
                               {{"EVENT_NAME", QStringLiteral("Кубок «Зимняя сказка»")}});
  const NewRow day = addTreeRow(db, Table::DATES, 'D', ev.fullKey, {{"DATE_NAME", QStringLiteral("1 день")}});
  const NewRow grp = addTreeRow(db, Table::FLOWS, 'F', day.fullKey, {{"FLOW_FULLNAME", QStringLiteral("Юниорки")}});
  const NewRow fl = addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey, {{"SUBFLOW_NAME", QStringLiteral("Поток 1")}});
  const NewRow g1 = addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                               {{"GIRL_NAME", QStringLiteral("Ёлкина Юлия")},
                                {"GIRL_CITY", QVariant()},
                                {"GIRL_PERFORM", false},
                                {"GIRL_RESULT", 17.35},
                                {"GIRL_START_N", 2}});
  addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
             {{"GIRL_NAME", QString()}, {"GIRL_PERFORM", true}, {"GIRL_START_N", 1}});
  db.insert(Table::RES, {{"RES_PARENT", g1.key}});
  db.insert(Table::TEAMS, {{"TEAM_PARENT", g1.key}});
  db.insert(Table::JUDGES, {{"JUDGE_EVENT", ev.key}, {"JUDGE_NAME", QStringLiteral("Судья Щукина")}});
  db.insert(Table::RESTABLE, {{"RESTABLE_EVENT_KEY", ev.key}, {"RESTABLE_JUDGENAME", QStringLiteral("Ким")}});
}

// Every row of every table, without the autonumber, in autonumber order.
std::vector<std::vector<QVariant>> dump(Database& db, Table t) {
  std::vector<std::vector<QVariant>> out;
  const QStringList fields = fieldNamesExcept(t, {});
  for (const Row& r : db.select(t, Where(), tableDef(t).fieldName(0), fields)) {
    std::vector<QVariant> v;
    for (const QString& f : fields) v.push_back(r.value(f));
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

TEST(Upgrade, KeepsEveryRowOfEveryTableAndTheOldFileAsBackup) {
  Files f;
  {
    auto db = Database::create(f.data);
    fill(*db);
  }
  std::vector<std::vector<std::vector<QVariant>>> before;
  {
    auto db = Database::open(f.data);
    for (Table t : kAllTables) before.push_back(dump(*db, t));
  }
  const QByteArray oldBytes = bytesOf(f.data);

  const UpgradeResult r = checkBases(f.request());
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  ASSERT_EQ(r.copied.size(), size_t(kTableCount));
  EXPECT_EQ(r.copied[5].table, Table::GIRLS);
  EXPECT_EQ(r.copied[5].rows, 2);
  EXPECT_FALSE(QFile::exists(f.tmpl));
  EXPECT_EQ(bytesOf(r.backupPath), oldBytes);
  EXPECT_TRUE(f.strays().isEmpty()) << f.strays().join(',').toStdString();

  auto db = Database::open(f.data);
  for (size_t i = 0; i < kAllTables.size(); ++i)
    EXPECT_EQ(dump(*db, kAllTables[i]), before[i]) << tableName(kAllTables[i]).toStdString();
  // Null stays Null, and an entry the user set to "not performing" keeps it.
  auto g = db->select(Table::GIRLS, Where(), QStringLiteral("GIRL_ID"));
  EXPECT_TRUE(g.isNull("GIRL_CITY"));
  EXPECT_FALSE(g.yes("GIRL_PERFORM"));
  EXPECT_EQ(g.text("GIRL_NAME"), QStringLiteral("Ёлкина Юлия"));
}

namespace {

// A data file as the earlier builds wrote it: the program's collation on
// every text column and on the name index (optionally with the folded name
// column, to see that the collation alone calls for the rewrite).
void writeEarlierFormat(const QString& path, bool withFoldColumn) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  registerTextFunctions(h);  // the collation, for building this file only
  auto exec = [&](const QString& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "") << " " << sql.toStdString();
  };
  for (Table t : kAllTables) {
    const TableDef& d = tableDef(t);
    QStringList cols;
    for (const FieldDef& f : d.fields()) {
      QString c = QStringLiteral("\"%1\"").arg(QString::fromStdString(f.name));
      switch (f.kind) {
        case FieldKind::Autonumber: c += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"); break;
        case FieldKind::Key: c += QStringLiteral(" TEXT"); break;
        case FieldKind::Text: c += QStringLiteral(" TEXT COLLATE TFOLD"); break;
        case FieldKind::Integer: c += QStringLiteral(" INTEGER"); break;
        case FieldKind::Real: c += QStringLiteral(" REAL"); break;
        case FieldKind::YesNo: c += QStringLiteral(" BOOLEAN"); break;
        case FieldKind::DateTime: c += QStringLiteral(" DATETIME"); break;
        case FieldKind::Picture: c += QStringLiteral(" BLOB"); break;
        case FieldKind::Variant: break;
      }
      cols << c;
    }
    if (t == Table::GIRLS && withFoldColumn) cols << QStringLiteral("GIRL_NAME_FOLD TEXT");
    exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(d.qname(), cols.join(QStringLiteral(", "))));
    for (const FieldDef& f : d.fields())
      if (f.kind == FieldKind::Key)
        exec(QStringLiteral("CREATE INDEX \"IX_%1_%2\" ON \"%1\" (\"%2\")").arg(d.qname(), QString::fromStdString(f.name)));
  }
  exec(QStringLiteral("CREATE INDEX IX_GIRLS_GIRL_NAME ON GIRLS (GIRL_NAME)"));
  exec(QStringLiteral("INSERT INTO EVENTS (EVENT_KEY, EVENT_NAME) VALUES ('1R', 'Кубок «Ёлочка»')"));
  exec(QStringLiteral("INSERT INTO DATES (DATE_KEY, DATE_PARENT, DATE_FULLKEY, DATE_NAME) "
                      "VALUES ('1D', '1R', '1R.1D', '1-й день')"));
  exec(QStringLiteral("INSERT INTO GIRLS (GIRL_KEY, GIRL_PARENT, GIRL_FULLKEY, GIRL_NAME, GIRL_RESULT) VALUES "
                      "('1G', '1S', '1R.1D.1F.1S.1G', 'Ёлкина Юлия', 17.35), "
                      "('2G', '1S', '1R.1D.1F.1S.2G', 'ЩУКИНА Ася', NULL), "
                      "('3G', '1S', '1R.1D.1F.1S.3G', NULL, NULL)"));
  exec(QStringLiteral("INSERT INTO RES (RES_PARENT, RES_V1D1) VALUES ('1G', 8.5)"));
  exec(QStringLiteral("INSERT INTO JUDGES (JUDGE_EVENT, JUDGE_NAME) VALUES ('1R', 'Судья')"));
  sqlite3_close_v2(h);
}

QString plainOne(const QString& path, const char* sql) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  QString out;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
    out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
  else if (sqlite3_step(st) == SQLITE_ROW)
    out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  else
    out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
  sqlite3_finalize(st);
  sqlite3_close_v2(h);
  return out;
}

}  // namespace

TEST(Upgrade, EarlierFormatWithTheOwnCollationIsRewrittenForAnyTool) {
  {
    Files f;
    writeEarlierFormat(f.data, /*withFoldColumn=*/true);
    EXPECT_TRUE(schemaOlderThan(f.data, f.tmpl)) << "the collation alone calls for the rewrite";
  }
  Files f;
  writeEarlierFormat(f.data, /*withFoldColumn=*/false);
  EXPECT_TRUE(plainOne(f.data, "PRAGMA integrity_check").startsWith(QLatin1String("error")));

  const UpgradeResult r = checkBases(f.request(/*onlyWhenOlder=*/true));
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  EXPECT_TRUE(QFile::exists(r.backupPath));
  const qint64 expected[kTableCount] = {1, 1, 1, 0, 0, 3, 1, 0, 0};
  ASSERT_EQ(r.copied.size(), size_t(kTableCount));
  for (size_t i = 0; i < r.copied.size(); ++i) EXPECT_EQ(r.copied[i].rows, expected[i]) << i;

  EXPECT_EQ(plainOne(f.data, "PRAGMA integrity_check"), QStringLiteral("ok"));
  EXPECT_EQ(plainOne(f.data, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%TFOLD%'"), QStringLiteral("0"));
  EXPECT_EQ(plainOne(f.data, "SELECT GIRL_KEY FROM GIRLS WHERE GIRL_NAME = 'ЩУКИНА Ася'"), QStringLiteral("2G"));

  auto db = Database::open(f.data);
  EXPECT_EQ(db->count(Table::GIRLS), 3);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("щукина ася"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("ЁЛКИНА ЮЛИЯ"))), 1);
  EXPECT_EQ(db->first(Table::GIRLS, Where::eq("GIRL_KEY", QStringLiteral("1G")))->real("GIRL_RESULT"), 17.35);
  EXPECT_EQ(marksOf(*db, QStringLiteral("1G")).real("RES_V1D1"), 8.5);
  db.reset();
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
}

TEST(Upgrade, OlderFileGetsNewFieldsAndMissingTables) {
  Files f;
  {
    auto db = Database::create(f.data);
    fill(*db);
    db->exec(QStringLiteral("ALTER TABLE GIRLS DROP COLUMN GIRL_PERFORM"));
    db->exec(QStringLiteral("ALTER TABLE EVENTS DROP COLUMN EVENT_ART"));
    db->exec(QStringLiteral("DROP TABLE RESTABLE"));
  }
  EXPECT_TRUE(schemaOlderThan(f.data, f.tmpl));
  const UpgradeResult r = checkBases(f.request(/*onlyWhenOlder=*/true));
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  EXPECT_TRUE(QFile::exists(f.tmpl));  // the shipped template stays
  auto db = Database::open(f.data);
  EXPECT_EQ(db->count(Table::GIRLS), 2);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_PERFORM", true)), 2);
  EXPECT_EQ(db->count(Table::RESTABLE), 0);
  EXPECT_EQ(db->count(Table::EVENTS, Where::isNull("EVENT_ART")), 1);
  // Keys survive; the next start finds nothing to do.
  EXPECT_EQ(db->count(Table::GIRLS, Where::keyPrefix("GIRL_FULLKEY", QStringLiteral("1R."))), 2);
  db.reset();
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
}

TEST(Upgrade, TemplateEventsAreDroppedOtherShippedRowsStay) {
  Files f;
  {
    auto t = Database::open(f.tmpl);
    t->insert(Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Образец")}});
    t->insert(Table::JUDGES, {{"JUDGE_NAME", QStringLiteral("Образец")}});
  }
  {
    auto db = Database::create(f.data);
    fill(*db);
  }
  ASSERT_EQ(checkBases(f.request()).outcome, UpgradeResult::Upgraded);
  auto db = Database::open(f.data);
  EXPECT_EQ(db->count(Table::EVENTS), 1);
  EXPECT_EQ(db->count(Table::JUDGES), 2);
}

TEST(Upgrade, FailuresLeaveTheDataFileAsItWas) {
  struct Case {
    const char* name;
    bool corruptTemplate;
    bool corruptData;
  };
  for (const Case c : {Case{"corrupt template", true, false}, Case{"corrupt data file", false, true}}) {
    SCOPED_TRACE(c.name);
    Files f;
    {
      auto db = Database::create(f.data);
      fill(*db);
    }
    auto spoil = [](const QString& path) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      file.seek(0);
      file.write(QByteArray(4096, 'x'));
    };
    if (c.corruptTemplate) spoil(f.tmpl);
    if (c.corruptData) spoil(f.data);
    const QByteArray dataBefore = bytesOf(f.data);
    const UpgradeResult r = checkBases(f.request());
    EXPECT_EQ(r.outcome, UpgradeResult::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(bytesOf(f.data), dataBefore);
    EXPECT_TRUE(QFile::exists(f.tmpl));
    EXPECT_TRUE(f.strays().isEmpty()) << f.strays().join(',').toStdString();
    EXPECT_TRUE(QDir(f.dir.path()).entryList({QStringLiteral("*.bak")}).isEmpty());
  }
}

TEST(Upgrade, LoneTemplateBecomesTheDataFile) {
  {
    Files f;
    EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::TemplateTaken);
    EXPECT_TRUE(QFile::exists(f.tmpl));
    EXPECT_EQ(Database::open(f.data)->count(Table::EVENTS), 0);
    // Same schema, shipped template: an ordinary start.
    EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
  }
  {
    Files f;
    EXPECT_EQ(checkBases(f.request(false)).outcome, UpgradeResult::TemplateTaken);
    EXPECT_FALSE(QFile::exists(f.tmpl));
  }
  {
    Files f;
    QFile file(f.tmpl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a database");
    file.close();
    const UpgradeResult r = checkBases(f.request(true));
    EXPECT_EQ(r.outcome, UpgradeResult::Failed);
    EXPECT_FALSE(QFile::exists(f.data));
    EXPECT_TRUE(f.strays().isEmpty());
  }
  {
    Files f;
    QFile::remove(f.tmpl);
    EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
    EXPECT_FALSE(QFile::exists(f.data));
  }
}
