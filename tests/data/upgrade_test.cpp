/*
 * Runs checkBases on a data file and a template in temporary folders, then checks the outcome, the
 * rows and bytes of the data file, the backup and what else lies in the folder. Files prepares the
 * folder; fill, makeOlder, writeEarlierFormat and makeHotCopy bring the data file into the state a
 * test needs. Databases are closed by an inner block or reset() before checkBases runs, since an
 * open connection could hold the file; one test keeps such a connection on purpose. The flag given
 * to Files::request picks between two ways of starting, so it matters in each expectation.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "data/database.h"
#include "data/records.h"
#include "data/upgrade.h"
#include "support/asuser.h"
#include "support/fulldisk.h"
#include "support/printers.h"

using namespace data;

namespace {

// A file that cannot be opened reads as empty, so equal results do not prove that the file exists.
// Tests that care about this ask for its existence separately.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder with a template and, on request, a data file.
struct Files {
  // The folder must be declared before the two paths, whose initialisers use it. Its destructor
  // deletes the folder with the files in it.
  QTemporaryDir dir;
  QString data = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  QString tmpl = dir.filePath(QStringLiteral("tmpVelskoDB.mdb"));
  // The returned database is dropped at once, which leaves a closed template on the disk.
  Files() { Database::create(tmpl); }
  // One flag sets two opposite options. With true the template is a shipped one: it is kept, and
  // the upgrade runs only if the data file is older. With false the template lies there to be used
  // up: the upgrade runs even for an equal schema and the template is removed.
  UpgradeRequest request(bool onlyWhenOlder = false) const {
    return {data, tmpl, /*removeTemplate=*/!onlyWhenOlder, onlyWhenOlder};
  }
  // Files other than the two databases and backups (left-over temporaries).
  QStringList strays() const {
    // An SQLite journal left beside the data file has a different name and counts as a stray too.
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
  // The rows are added from the root down, since each call needs the full key returned for the row
  // above.
  const NewRow ev = addTreeRow(db, Table::EVENTS, 'R', QString(),
                               {{"EVENT_NAME", QStringLiteral("Кубок «Зимняя сказка»")}});
  const NewRow day =
      addTreeRow(db, Table::DATES, 'D', ev.fullKey, {{"DATE_NAME", QStringLiteral("1 день")}});
  const NewRow grp = addTreeRow(db, Table::FLOWS, 'F', day.fullKey,
                                {{"FLOW_FULLNAME", QStringLiteral("Юниорки")}});
  const NewRow fl = addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                               {{"SUBFLOW_NAME", QStringLiteral("Поток 1")}});
  // The Null city and the false flag are values that an upgrade could easily replace by an empty
  // string or by the column's default, so this entry shows whether stored values are carried over
  // as they are.
  const NewRow g1 = addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                               {{"GIRL_NAME", QStringLiteral("Ёлкина Юлия")},
                                {"GIRL_CITY", QVariant()},
                                {"GIRL_PERFORM", false},
                                {"GIRL_RESULT", 17.35},
                                {"GIRL_START_N", 2}});
  addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
             {{"GIRL_NAME", QString()}, {"GIRL_PERFORM", true}, {"GIRL_START_N", 1}});
  // These rows refer to the first entry by its short key, so they stay attached after an upgrade
  // only if the keys are copied unchanged.
  db.insert(Table::RES, {{"RES_PARENT", g1.key}});
  db.insert(Table::TEAMS, {{"TEAM_PARENT", g1.key}});
  db.insert(Table::JUDGES,
            {{"JUDGE_EVENT", ev.key}, {"JUDGE_NAME", QStringLiteral("Судья Щукина")}});
  db.insert(Table::RESTABLE,
            {{"RESTABLE_EVENT_KEY", ev.key}, {"RESTABLE_JUDGENAME", QStringLiteral("Ким")}});
}

// Every row of every table, without the autonumber, in autonumber order.
std::vector<std::vector<QVariant>> dump(Database& db, Table t) {
  std::vector<std::vector<QVariant>> out;
  // Called with an empty list, fieldNamesExcept still leaves out the autonumber, so two dumps can
  // be equal even where the rows were numbered anew.
  const QStringList fields = fieldNamesExcept(t, {});
  // The rows are sorted by the autonumber although it is not among the fields read; this lines up
  // two dumps row by row.
  for (const Row& r : db.select(t, Where(), tableDef(t).fieldName(0), fields)) {
    std::vector<QVariant> v;
    for (const QString& f : fields) v.push_back(r.value(f));
    out.push_back(std::move(v));
  }
  return out;
}

}  // namespace

// The data file here has the same schema as the template. The upgrade still takes place, because
// request() without an argument does not ask for an older file.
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
  // The bytes are read after the database is closed and before checkBases, so they are the content
  // the backup has to equal.
  const QByteArray oldBytes = bytesOf(f.data);

  const UpgradeResult r = checkBases(f.request());
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  ASSERT_EQ(r.copied.size(), size_t(kTableCount));
  // The list of copied tables follows the order of kAllTables, where GIRLS has index 5; fill()
  // added two entries.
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
  // Plain SQLite calls build this file, because Database::create would write the current columns
  // and not the earlier ones.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  registerTextFunctions(h);  // the collation, for building this file only
  // A failed assertion inside the lambda leaves the lambda only. It is recorded with the SQL text,
  // and the statements after it are still run.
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
      // Text columns get the collation, key columns stay plain TEXT. Comparisons of keys therefore
      // work in a connection that does not know TFOLD, while those of names do not.
      switch (f.kind) {
        case FieldKind::Autonumber:
          c += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
          break;
        case FieldKind::Key: c += QStringLiteral(" TEXT"); break;
        case FieldKind::Text: c += QStringLiteral(" TEXT COLLATE TFOLD"); break;
        case FieldKind::Integer: c += QStringLiteral(" INTEGER"); break;
        case FieldKind::Real: c += QStringLiteral(" REAL"); break;
        case FieldKind::YesNo: c += QStringLiteral(" BOOLEAN"); break;
        case FieldKind::DateTime: c += QStringLiteral(" DATETIME"); break;
        case FieldKind::Picture: c += QStringLiteral(" BLOB"); break;
        // A column declared without a type keeps a value in the form in which it was stored.
        case FieldKind::Variant: break;
      }
      cols << c;
    }
    // The folded name comes after the table's own fields, the place it also has in the current
    // schema.
    if (t == Table::GIRLS && withFoldColumn) cols << QStringLiteral("GIRL_NAME_FOLD TEXT");
    exec(
        QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(d.qname(), cols.join(QStringLiteral(", "))));
    // Key columns get an index named after table and field, such as IX_GIRLS_GIRL_KEY; the name in
    // the first placeholder is used twice in the statement.
    for (const FieldDef& f : d.fields())
      if (f.kind == FieldKind::Key)
        exec(QStringLiteral("CREATE INDEX \"IX_%1_%2\" ON \"%1\" (\"%2\")")
                 .arg(d.qname(), QString::fromStdString(f.name)));
  }
  // The index takes its collation from the column, so even reading it in order needs TFOLD.
  exec(QStringLiteral("CREATE INDEX IX_GIRLS_GIRL_NAME ON GIRLS (GIRL_NAME)"));
  exec(
      QStringLiteral("INSERT INTO EVENTS (EVENT_KEY, EVENT_NAME) VALUES ('1R', 'Кубок «Ёлочка»')"));
  exec(
      QStringLiteral("INSERT INTO DATES (DATE_KEY, DATE_PARENT, DATE_FULLKEY, DATE_NAME) "
                     "VALUES ('1D', '1R', '1R.1D', '1-й день')"));
  // The full keys name a group and a flow that have no rows here. The copy has to carry these
  // entries over all the same, with the counts for FLOWS and SUBFLOWS at 0.
  exec(QStringLiteral(
      "INSERT INTO GIRLS (GIRL_KEY, GIRL_PARENT, GIRL_FULLKEY, GIRL_NAME, GIRL_RESULT) VALUES "
      "('1G', '1S', '1R.1D.1F.1S.1G', 'Ёлкина Юлия', 17.35), "
      "('2G', '1S', '1R.1D.1F.1S.2G', 'ЩУКИНА Ася', NULL), "
      "('3G', '1S', '1R.1D.1F.1S.3G', NULL, NULL)"));
  exec(QStringLiteral("INSERT INTO RES (RES_PARENT, RES_V1D1) VALUES ('1G', 8.5)"));
  exec(QStringLiteral("INSERT INTO JUDGES (JUDGE_EVENT, JUDGE_NAME) VALUES ('1R', 'Судья')"));
  sqlite3_close_v2(h);
}

// Runs one query over a bare connection without the program's functions and collation, as another
// tool would. The result is the first column of the first row; a failed query and one without rows
// both give text beginning with "error: ".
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
  // The statement is finalised before its connection is closed. After a failed prepare it is still
  // null, which sqlite3_finalize accepts.
  sqlite3_finalize(st);
  sqlite3_close_v2(h);
  return out;
}

}  // namespace

// The first block has the folded column already, so the collation is the one thing left that can
// make the file count as older. The second goes through the whole rewrite without that column.
TEST(Upgrade, EarlierFormatWithTheOwnCollationIsRewrittenForAnyTool) {
  {
    Files f;
    writeEarlierFormat(f.data, /*withFoldColumn=*/true);
    EXPECT_TRUE(schemaOlderThan(f.data, f.tmpl)) << "the collation alone calls for the rewrite";
  }
  Files f;
  writeEarlierFormat(f.data, /*withFoldColumn=*/false);
  // Plain SQLite cannot check an index whose collation it does not know, so the integrity check
  // itself ends in an error before the upgrade.
  EXPECT_TRUE(plainOne(f.data, "PRAGMA integrity_check").startsWith(QLatin1String("error")));

  const UpgradeResult r = checkBases(f.request(/*onlyWhenOlder=*/true));
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  EXPECT_TRUE(QFile::exists(r.backupPath));
  // The counts stand in table order: one event, one day, one judge, no group or flow, three
  // entries, one mark row, and nothing in TEAMS and RESTABLE.
  const qint64 expected[kTableCount] = {1, 1, 1, 0, 0, 3, 1, 0, 0};
  ASSERT_EQ(r.copied.size(), size_t(kTableCount));
  for (size_t i = 0; i < r.copied.size(); ++i) EXPECT_EQ(r.copied[i].rows, expected[i]) << i;

  EXPECT_EQ(plainOne(f.data, "PRAGMA integrity_check"), QStringLiteral("ok"));
  // The SQL of tables and indexes is kept as text in sqlite_master, so one leftover use of the
  // collation would be counted here.
  EXPECT_EQ(plainOne(f.data, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%TFOLD%'"),
            QStringLiteral("0"));
  // The bare connection compares names exactly, so the capitals must match here, while the queries
  // through Database below find the names in another letter case.
  EXPECT_EQ(plainOne(f.data, "SELECT GIRL_KEY FROM GIRLS WHERE GIRL_NAME = 'ЩУКИНА Ася'"),
            QStringLiteral("2G"));

  auto db = Database::open(f.data);
  EXPECT_EQ(db->count(Table::GIRLS), 3);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("щукина ася"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("ЁЛКИНА ЮЛИЯ"))), 1);
  EXPECT_EQ(
      db->first(Table::GIRLS, Where::eq("GIRL_KEY", QStringLiteral("1G")))->real("GIRL_RESULT"),
      17.35);
  EXPECT_EQ(marksOf(*db, QStringLiteral("1G")).real("RES_V1D1"), 8.5);
  // The connection is given up before the next start is tried. That start must find nothing to do,
  // or the file would be rewritten each time.
  db.reset();
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
}

// Dropped columns and a dropped table stand for an earlier version. A field that comes back takes
// the template's default if it has one: GIRL_PERFORM becomes true for both entries, and EVENT_ART,
// without a default, stays Null.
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
  // fill() had set the flag of one entry to false, but that value went with the dropped column, so
  // both entries now hold the default.
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_PERFORM", true)), 2);
  EXPECT_EQ(db->count(Table::RESTABLE), 0);
  EXPECT_EQ(db->count(Table::EVENTS, Where::isNull("EVENT_ART")), 1);
  // Keys survive; the next start finds nothing to do.
  EXPECT_EQ(db->count(Table::GIRLS, Where::keyPrefix("GIRL_FULLKEY", QStringLiteral("1R."))), 2);
  db.reset();
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
}

// A file whose medal flag has no default (the earlier builds') takes the
// template's: its entries keep their flags, new ones count for medals.
TEST(Upgrade, AFieldWithoutTheTemplatesDefaultIsBroughtToIt) {
  // The names of the columns are complete in this file; the missing default alone has to make it
  // count as older.
  Files f;
  {
    auto db = Database::create(f.data);
    fill(*db);
    db->exec(QStringLiteral("ALTER TABLE GIRLS DROP COLUMN GIRL_MEDAL"));
    db->exec(QStringLiteral("ALTER TABLE GIRLS ADD COLUMN GIRL_MEDAL BOOLEAN"));
    // Entry 1 gets a stored 0 and the other entry keeps the Null left by ADD COLUMN, so both kinds
    // of old value go through the copy.
    db->exec(QStringLiteral("UPDATE GIRLS SET GIRL_MEDAL = 0 WHERE GIRL_ID = 1"));
  }
  EXPECT_TRUE(schemaOlderThan(f.data, f.tmpl));
  ASSERT_EQ(checkBases(f.request(/*onlyWhenOlder=*/true)).outcome, UpgradeResult::Upgraded);
  auto db = Database::open(f.data);
  const auto g = db->select(Table::GIRLS, Where(), QStringLiteral("GIRL_ID"));
  ASSERT_EQ(g.recordCount(), 2);
  EXPECT_FALSE(g.at(0).isNull("GIRL_MEDAL"));
  EXPECT_FALSE(g.at(0).yes("GIRL_MEDAL"));
  EXPECT_TRUE(g.at(1).isNull("GIRL_MEDAL")) << "a stored Null stays";
  // The insert leaves GIRL_MEDAL out, so the value read back can come from the column's default
  // alone.
  const qint64 id = db->insert(Table::GIRLS, {{"GIRL_NAME", QStringLiteral("Новая")}});
  EXPECT_TRUE(db->first(Table::GIRLS, Where::eq("GIRL_ID", id))->yes("GIRL_MEDAL"));
  db.reset();
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
}

// Events found in the template are samples and give way to the user's own, while rows in its other
// tables are kept beside the copied ones. That leaves one event, but two judges: one from the
// template and one from fill().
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

// Whatever goes wrong, a failed upgrade must leave the data file byte for byte as it was, keep the
// template, and leave neither a temporary file nor a backup behind.
TEST(Upgrade, FailuresLeaveTheDataFileAsItWas) {
  struct Case {
    const char* name;
    bool corruptTemplate;
    bool corruptData;
    bool fullDisk;  // the copy of the template cannot be written whole
  };
  for (const Case c :
       {Case{"corrupt template", true, false, false}, Case{"corrupt data file", false, true, false},
        Case{"full disk", false, false, true}}) {
    SCOPED_TRACE(c.name);
    Files f;
    {
      auto db = Database::create(f.data);
      fill(*db);
      // An older file, so that the upgrade has to copy the template.
      if (c.fullDisk) db->exec(QStringLiteral("ALTER TABLE EVENTS DROP COLUMN EVENT_ART"));
    }
    // Overwriting the first 4096 bytes destroys the SQLite header, while the length of a larger
    // file stays the same.
    auto spoil = [](const QString& path) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      file.seek(0);
      file.write(QByteArray(4096, 'x'));
    };
    if (c.corruptTemplate) spoil(f.tmpl);
    if (c.corruptData) spoil(f.data);
    const QByteArray dataBefore = bytesOf(f.data);
    // The optional lets the limit begin after the files have been prepared and end before the
    // results are read, so that it bears on checkBases alone.
    std::optional<support::FullDisk> full;
    if (c.fullDisk) full.emplace(16 * 1024);
    // The full-disk case runs with the shipped template, the other two with one that is to be
    // removed. The template must still be there afterwards in all three.
    const UpgradeResult r = checkBases(f.request(c.fullDisk));
    full.reset();
    EXPECT_EQ(r.outcome, UpgradeResult::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(bytesOf(f.data), dataBefore);
    EXPECT_TRUE(QFile::exists(f.tmpl));
    EXPECT_TRUE(f.strays().isEmpty()) << f.strays().join(',').toStdString();
    EXPECT_TRUE(QDir(f.dir.path()).entryList({QStringLiteral("*.bak")}).isEmpty());
  }
}

// Without a data file, the template is copied or moved into its place. The blocks cover a shipped
// template, one to be used up, one that is no database, and no template at all.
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
    // With false the template is used up: afterwards the data file alone is left.
    Files f;
    EXPECT_EQ(checkBases(f.request(false)).outcome, UpgradeResult::TemplateTaken);
    EXPECT_FALSE(QFile::exists(f.tmpl));
  }
  {
    Files f;
    QFile file(f.tmpl);
    // Truncating leaves just the short text, so the file is not an SQLite database at all, not
    // merely a damaged one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a database");
    file.close();
    const UpgradeResult r = checkBases(f.request(true));
    EXPECT_EQ(r.outcome, UpgradeResult::Failed);
    EXPECT_FALSE(QFile::exists(f.data));
    EXPECT_TRUE(f.strays().isEmpty());
  }
  {
    // With neither file there is nothing to do, and no empty data file may be created on the way.
    Files f;
    QFile::remove(f.tmpl);
    EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
    EXPECT_FALSE(QFile::exists(f.data));
  }
}

namespace {

// The mask drops the file type and keeps the permission bits with the set-id and sticky bits. A
// failed stat gives -1, which is equal to no mode.
int modeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Sets the process umask for the scope of one case.
struct Umask {
  // umask() returns the former value while setting the new one, so the initialiser does both. The
  // mask belongs to the whole process and has to be put back, or it would reach the tests that
  // follow.
  mode_t old;
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
};

// A data file of an earlier version: GIRLS without GIRL_PERFORM.
void makeOlder(const QString& path) {
  // The connection closes on return, so callers may change the mode of the file or copy it at
  // once.
  auto db = Database::create(path);
  fill(*db);
  db->exec(QStringLiteral("ALTER TABLE GIRLS DROP COLUMN GIRL_PERFORM"));
}

QStringList backups(const Files& f) {
  return QDir(f.dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files);
}

}  // namespace

// The new mode is the template's, with write permission for the owner added and the bits of the
// umask taken away. For a template of 0444 under 022 this gives 0644; for 0666 under 077 it gives
// 0600.
TEST(Upgrade, NewDataFileTakesTheTemplatesModeUnderTheUmask) {
  // The owner must always be able to write the data file.
  struct {
    int templateMode, umask, expected;
  } cases[] = {{0644, 022, 0644}, {0664, 002, 0664}, {0664, 022, 0644},
               {0600, 022, 0600}, {0444, 022, 0644}, {0666, 077, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.templateMode, 8).toStdString() + " / " +
                 QString::number(c.umask, 8).toStdString());
    // The folder and the template are made before the umask of the case is set, so the mask
    // applies to the new data file and not to the preparation.
    Files f;
    ASSERT_EQ(::chmod(QFile::encodeName(f.tmpl).constData(), mode_t(c.templateMode)), 0);
    Umask u(mode_t(c.umask));
    ASSERT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::TemplateTaken);
    EXPECT_EQ(modeOf(f.data), c.expected);
  }
  // An upgraded file keeps the data file's own mode, whatever the umask.
  Files f;
  makeOlder(f.data);
  // With the umask 077 a newly created file could have 0600 at most. Reading 0640 back shows that
  // the mode was set explicitly from the old file.
  ASSERT_EQ(::chmod(QFile::encodeName(f.data).constData(), 0640), 0);
  Umask u(077);
  ASSERT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Upgraded);
  EXPECT_EQ(modeOf(f.data), 0640);
}

// A file the user made read-only is never replaced, whoever runs the program.
TEST(Upgrade, ReadOnlyDataFileIsKeptAndSaidSo) {
  // Both ways of starting must refuse alike, including the one that would otherwise upgrade
  // regardless of age and remove the template.
  for (const bool shipped : {true, false}) {
    SCOPED_TRACE(shipped ? "shipped template" : "template beside the file");
    Files f;
    makeOlder(f.data);
    // For a superuser mode 0444 does not prevent writing, so the expected answer cannot rest on a
    // trial write alone.
    ASSERT_EQ(::chmod(QFile::encodeName(f.data).constData(), 0444), 0);
    const QByteArray before = bytesOf(f.data);
    const UpgradeResult r = checkBases(f.request(shipped));
    EXPECT_EQ(r.outcome, UpgradeResult::KeptReadOnly);
    EXPECT_EQ(r.access, Access::FileReadOnly);
    EXPECT_EQ(bytesOf(f.data), before);
    EXPECT_EQ(modeOf(f.data), 0444);
    EXPECT_TRUE(QFile::exists(f.tmpl));
    EXPECT_TRUE(backups(f).isEmpty());
    EXPECT_TRUE(f.strays().isEmpty()) << f.strays().join(',').toStdString();
  }
  // Nothing to upgrade: an ordinary start that only reports the access.
  Files f;
  // This file has the current schema, so the outcome is Nothing; the caller learns from the access
  // field alone that changes cannot be saved.
  Database::create(f.data);
  ASSERT_EQ(::chmod(QFile::encodeName(f.data).constData(), 0444), 0);
  const UpgradeResult r = checkBases(f.request(true));
  EXPECT_EQ(r.outcome, UpgradeResult::Nothing);
  EXPECT_EQ(r.access, Access::FileReadOnly);
  // Opened read-only, a change fails with the layer's own words.
  auto db = Database::open(f.data, Database::Mode::ReadOnly);
  EXPECT_TRUE(db->readOnly());
  // The insert has to throw. Reaching the line after it counts as a failure, and the exception's
  // text has to begin with the layer's own message and not with SQLite's.
  try {
    db->insert(Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
    ADD_FAILURE() << "insert into a read-only file";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Изменения не могут быть сохранены")))
        << e.message().toStdString();
  }
}

TEST(Upgrade, LeftoversOfAnInterruptedUpgradeAreRemoved) {
  Files f;
  Database::create(f.data);
  // These names come close to a leftover but must survive: one without the .new ending, one that
  // belongs to another database, and a backup.
  const QString keep[] = {QStringLiteral("VelskoDB.mdb.notes"),
                          QStringLiteral("other.mdb.Ab12Cd.new"),
                          QStringLiteral("VelskoDB.mdb.20260101-101010.bak")};
  // Leftovers are named after the data file, with a six-character part and .new, and may have a
  // journal of their own.
  const QString gone[] = {QStringLiteral("VelskoDB.mdb.Ab12Cd.new"),
                          QStringLiteral("VelskoDB.mdb.Ab12Cd.new-journal"),
                          QStringLiteral("VelskoDB.mdb.zz9QQ1.new")};
  for (const QString& n : keep) QFile(f.dir.filePath(n)).open(QIODevice::WriteOnly);
  for (const QString& n : gone) {
    QFile file(f.dir.filePath(n));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  // The upgrade itself has nothing to do here, so the clearing up has to happen on an ordinary
  // start too.
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);
  for (const QString& n : gone) EXPECT_FALSE(QFile::exists(f.dir.filePath(n))) << n.toStdString();
  for (const QString& n : keep) EXPECT_TRUE(QFile::exists(f.dir.filePath(n))) << n.toStdString();
}

TEST(Upgrade, RetryReusesTheBackupOfTheSameContent) {
  Files f;
  makeOlder(f.data);
  // An earlier attempt stopped after its backup; an older backup differs.
  const QString same = f.dir.filePath(QStringLiteral("VelskoDB.mdb.20260101-101010.bak"));
  // This backup holds different content and has to be passed over.
  const QString other = f.dir.filePath(QStringLiteral("VelskoDB.mdb.20251201-090000.bak"));
  ASSERT_TRUE(QFile::copy(f.data, same));
  {
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    // The replacement has the same length, so both backups are as large as the data file and a
    // comparison of sizes would not tell them apart.
    o.write(bytesOf(f.data).replace("GIRLS", "GIRLZ"));
  }
  const UpgradeResult r = checkBases(f.request(true));
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  // The paths are made absolute first, since the same file may be written in two ways.
  EXPECT_EQ(QFileInfo(r.backupPath).absoluteFilePath(), QFileInfo(same).absoluteFilePath());
  // Still two backups: the matching one was used again and no third was added.
  EXPECT_EQ(backups(f).size(), 2);
}

namespace {

// Copies `db` and its rollback journal while a write transaction that has
// already spilled into the file is open: the copy is what a crash leaves.
void makeHotCopy(const QString& db, const QString& to) {
  // The writer stays open until the end of the function. Its transaction must still be running
  // while the two files are copied, or there would be nothing left to roll back.
  auto writer = Database::open(db);
  sqlite3* h = writer->handle();
  ASSERT_EQ(
      sqlite3_exec(h,
                   "PRAGMA cache_size = 2; BEGIN;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO GIRLS (GIRL_NAME) SELECT printf('%0500d', i) FROM n;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(h);
  ASSERT_TRUE(QFile::copy(db, to));
  // The journal belongs to the copy: it holds the former pages, and without it the uncommitted
  // ones could not be undone.
  ASSERT_TRUE(QFile::copy(db + QStringLiteral("-journal"), to + QStringLiteral("-journal")));
  // Closing rolls the original back.
}

}  // namespace

TEST(Upgrade, FileWithAHotJournalIsRolledBackThenUpgraded) {
  Files f;
  // The source lies in a folder of its own, so that it and its journal do not appear beside the
  // files under test.
  QTemporaryDir work;
  const QString src = work.filePath(QStringLiteral("VelskoDB.mdb"));
  makeOlder(src);
  // Taken before the writer starts, these bytes are the state that the rollback has to restore.
  const QByteArray committed = bytesOf(src);
  makeHotCopy(src, f.data);
  ASSERT_GT(QFileInfo(f.data + QStringLiteral("-journal")).size(), 0);
  // The file itself holds uncommitted pages until the journal is undone.
  ASSERT_NE(bytesOf(f.data), committed);

  const UpgradeResult r = checkBases(f.request(true));
  ASSERT_EQ(r.outcome, UpgradeResult::Upgraded) << r.message.toStdString();
  EXPECT_FALSE(QFile::exists(f.data + QStringLiteral("-journal")));
  auto db = Database::open(f.data);
  // The two entries of fill() are left; none of the 3000 uncommitted rows may come through.
  EXPECT_EQ(db->count(Table::GIRLS), 2);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_PERFORM", true)), 2);
  // The backup is the rolled-back file, not the torn one.
  EXPECT_EQ(bytesOf(r.backupPath), committed);

  // A read-only file keeps its journal, and opening it says why it cannot.
  Files ro;
  // The source can be used a second time because closing the writer rolled it back.
  makeHotCopy(src, ro.data);
  ASSERT_EQ(::chmod(QFile::encodeName(ro.data).constData(), 0444), 0);
  const QByteArray torn = bytesOf(ro.data);
  // Undoing the journal would mean writing to the file, which its mode forbids, so the upgrade
  // must not go through and both files must stay as they are.
  const UpgradeResult kept = checkBases(ro.request(true));
  EXPECT_EQ(kept.access, Access::FileReadOnly);
  EXPECT_NE(kept.outcome, UpgradeResult::Upgraded);
  EXPECT_EQ(bytesOf(ro.data), torn);
  EXPECT_TRUE(QFile::exists(ro.data + QStringLiteral("-journal")));
  // SQLite cannot read past a journal that still has to be undone. Opening must throw and say that
  // the file was not closed after a failure, instead of returning the torn content.
  try {
    Database::open(ro.data, Database::Mode::ReadOnly);
    ADD_FAILURE() << "opened with a journal it cannot undo";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("не был закрыт после сбоя")))
        << e.message().toStdString();
  }
}

namespace {

// Spoils the first index page of GIRLS so that the index and the table
// disagree.
void spoilGirlsIndex(const QString& path) {
  // Both numbers come from SQLite, since the place of the index in the file depends on the schema
  // and the page size.
  int root = 0, pageSize = 0;
  {
    auto db = Database::open(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db->handle(),
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
        "WHERE type = 'index' AND tbl_name = 'GIRLS' AND sql LIKE '%GIRL_NAME%'",
        -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    root = sqlite3_column_int(st, 0);
    pageSize = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
  }
  // The file is written to directly only after the inner block has closed the database, so no
  // cached page can hide or overwrite the change.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The cells lie at the end of the page: change their text bytes.
  file.seek(qint64(root) * pageSize - 24);
  file.write(QByteArray(16, 'Z'));
}

}  // namespace

TEST(Upgrade, DamageFoundAfterAJournalNamesTheNewestBackup) {
  Files f;
  {
    auto db = Database::create(f.data);
    fill(*db);
  }
  spoilGirlsIndex(f.data);
  const QString older = f.dir.filePath(QStringLiteral("VelskoDB.mdb.20250101-000000.bak"));
  const QString newer = f.dir.filePath(QStringLiteral("VelskoDB.mdb.20260101-000000.bak"));
  // The content of the backups does not matter here, only which of them is named, so copies of the
  // template will do.
  ASSERT_TRUE(QFile::copy(f.tmpl, older));
  ASSERT_TRUE(QFile::copy(f.tmpl, newer));
  {
    QFile o(older);  // a file's times are set through an open file
    ASSERT_TRUE(o.open(QIODevice::ReadWrite));
    // The age is set to agree with the date in the name; the copy just made as the newer one keeps
    // the present time.
    ASSERT_TRUE(o.setFileTime(QDateTime::currentDateTime().addDays(-30),
                              QFileDevice::FileModificationTime));
  }

  // Without a journal nothing suggests a crash: no full check at start.
  EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Nothing);

  // A journal beside the file is the sign of a crash that calls for the full check.
  QFile j(f.data + QStringLiteral("-journal"));
  ASSERT_TRUE(j.open(QIODevice::WriteOnly));
  // A journal whose header is zeroes gives SQLite nothing to roll back. The damage found is
  // therefore the spoiled index, and the file's bytes can stay the same.
  j.write(QByteArray(512, '\0'));
  j.close();
  const QByteArray before = bytesOf(f.data);
  UpgradeResult r = checkBases(f.request(true));
  ASSERT_EQ(r.outcome, UpgradeResult::Damaged);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(QFileInfo(r.backupPath).absoluteFilePath(), QFileInfo(newer).absoluteFilePath());
  EXPECT_EQ(bytesOf(f.data), before);

  // No backup: said by an empty path.
  QFile::remove(older);
  QFile::remove(newer);
  // The journal is written anew, so that this start too sees the sign of a crash, now with both
  // backups gone.
  j.open(QIODevice::WriteOnly);
  j.write(QByteArray(512, '\0'));
  j.close();
  r = checkBases(f.request(true));
  EXPECT_EQ(r.outcome, UpgradeResult::Damaged);
  EXPECT_TRUE(r.backupPath.isEmpty());
}

// A file another program holds in a write transaction: the check waits a
// little, then says the file is in use and changes nothing; it is never
// taken for damaged, with its journal or without one.
TEST(Upgrade, AFileHeldByAnotherProgramIsInUseNotDamaged) {
  // The journal makes a difference because it also calls for the full check after a crash; a
  // locked file must not be mistaken for a damaged one on that path either.
  for (bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "with its journal" : "without a journal");
    Files f;
    {
      auto db = Database::create(f.data);
      fill(*db);
      // The file has to be older, so that the start has a reason to upgrade and runs into the
      // lock.
      db->exec(QStringLiteral("ALTER TABLE EVENTS DROP COLUMN EVENT_ART"));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(f.data).constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    // BEGIN EXCLUSIVE shuts out readers as well, but writes no journal until something is changed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    if (journal) {
      // The first change makes SQLite write its journal, which is what sets this case apart from
      // the other.
      ASSERT_EQ(sqlite3_exec(other, "DELETE FROM JUDGES", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // This checks the preparation itself. A missing file has size 0, so the comparison also holds
    // for the case without a journal.
    EXPECT_EQ(QFileInfo(f.data + QStringLiteral("-journal")).size() > 0, journal);
    const QByteArray before = bytesOf(f.data);
    const UpgradeResult r = checkBases(f.request(/*onlyWhenOlder=*/true));
    EXPECT_EQ(r.outcome, UpgradeResult::InUse) << r.message.toStdString();
    EXPECT_TRUE(isInUse(r.code)) << r.code;
    EXPECT_EQ(bytesOf(f.data), before);
    // The journal of the other connection is still in use and may lie there; a temporary file of
    // the upgrade may not.
    EXPECT_TRUE(f.strays().isEmpty() || f.strays() == QStringList{"VelskoDB.mdb-journal"})
        << f.strays().join(',').toStdString();
    // The lock has to be released before the last check, which expects the same file to be
    // upgraded without further preparation.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    // Released, the same start carries the file into the template.
    EXPECT_EQ(checkBases(f.request(true)).outcome, UpgradeResult::Upgraded);
  }
}

// Folders the program cannot write in, tried as a user without the
// superuser's rights: in the child, every case's outcome; in the parent,
// that no file changed.
TEST(Upgrade, ReadOnlyFoldersAsAnOrdinaryUser) {
  // A case says which files a folder holds, who owns them and what the start must answer. With a
  // current file a read-only folder is an ordinary start, with an older one the file is kept, and
  // without a data file the start fails because none can be created.
  struct Case {
    const char* folder;
    bool data, older, dataOurs, folderOurs;
    UpgradeResult::Outcome outcome;
    Access access;
  };
  // dataOurs: the data file belongs to the child's user; folderOurs: so does the folder.
  const Case cases[] = {
      {"current", true, false, true, false, UpgradeResult::Nothing, Access::FolderReadOnly},
      {"older", true, true, true, false, UpgradeResult::KeptReadOnly, Access::FolderReadOnly},
      {"none", false, false, false, false, UpgradeResult::Failed, Access::FolderReadOnly},
      {"foreign", true, true, false, true, UpgradeResult::KeptReadOnly, Access::FileReadOnly},
  };
  // The same test runs twice. In the child the folder is already prepared, so this branch does the
  // checks and returns before the preparation below.
  if (!asuser::childDir().isEmpty()) {
    const QDir root(asuser::childDir());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.folder);
      const QDir d(root.filePath(QString::fromLatin1(c.folder)));
      const QString data = d.filePath(QStringLiteral("VelskoDB.mdb"));
      // Access is asked for directly before checkBases, so a wrong outcome can be told from a
      // wrong judgement of the folder.
      EXPECT_EQ(accessOf(data), c.access);
      const UpgradeResult r =
          checkBases({data, d.filePath(QStringLiteral("tmpVelskoDB.mdb")), false, true});
      EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
      EXPECT_EQ(r.access, c.access);
      // Without a data file there is nothing to open, so the message has to name the read-only
      // folder as the reason.
      if (!c.data) {
        EXPECT_TRUE(r.message.contains(QStringLiteral("доступна только для чтения")))
            << r.message.toStdString();
        EXPECT_FALSE(QFile::exists(data));
      }
    }
    return;
  }
  QTemporaryDir dir;
  // QTemporaryDir makes a folder for its owner alone; the child runs as another user and has to be
  // able to enter it.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  std::map<QString, QByteArray> before;
  for (const Case& c : cases) {
    const QDir d(dir.filePath(QString::fromLatin1(c.folder)));
    ASSERT_TRUE(QDir().mkpath(d.path()));
    const QString data = d.filePath(QStringLiteral("VelskoDB.mdb"));
    const QString tmpl = d.filePath(QStringLiteral("tmpVelskoDB.mdb"));
    Database::create(tmpl);
    // With superuser rights a foreign file can stay at 0644, because the child is not its owner.
    // Without them both runs have the same user, so the file of someone else is imitated by 0444.
    if (c.data) {
      if (c.older)
        makeOlder(data);
      else
        Database::create(data);
      // A file of someone else, writable only by them.
      ASSERT_EQ(::chmod(QFile::encodeName(data).constData(),
                        c.dataOurs || asuser::privileged() ? 0644 : 0444),
                0);
      if (c.dataOurs) {
        ASSERT_TRUE(asuser::giveToChild(data));
      }
      // The bytes are kept per path and compared once the child has ended, since the child cannot
      // know the state before its start.
      before[data] = bytesOf(data);
    }
    ::chmod(QFile::encodeName(tmpl).constData(), 0644);
    before[tmpl] = bytesOf(tmpl);
    if (c.folderOurs) {
      // In this case the folder itself is writable for the child, so the refusal has to come from
      // the file's own mode or owner.
      ASSERT_TRUE(asuser::giveToChild(d.path()));
    }
    if (!c.folderOurs) {
      // Write permission is taken away last: the files above could not be created in a folder of
      // mode 0555.
      ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0555), 0);
    }
  }
  // The child finds this test by its full name, so the text has to follow if the test is renamed.
  const asuser::Run run =
      asuser::runChild(QStringLiteral("Upgrade.ReadOnlyFoldersAsAnOrdinaryUser"), dir.path());
  // The folders become writable again before the test can be skipped or end, because QTemporaryDir
  // has to delete the files in them.
  for (const Case& c : cases)
    ::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(c.folder))).constData(), 0755);
  if (!run.skipReason.isEmpty()) GTEST_SKIP() << run.skipReason.toStdString();
  EXPECT_TRUE(run.passed()) << run.output.toStdString();
  for (const auto& [path, bytes] : before) EXPECT_EQ(bytesOf(path), bytes) << path.toStdString();
  for (const Case& c : cases) {
    const QDir d(dir.filePath(QString::fromLatin1(c.folder)));
    // The template and, where the case has one, the data file: a backup or temporary file left
    // behind would raise the count.
    EXPECT_EQ(d.entryList(QDir::Files).size(), c.data ? 2 : 1)
        << c.folder << ": " << d.entryList().join(',').toStdString();
  }
}
