/*
 * Exercises the database layer by writing rows and reading them back through counts, recordsets
 * and single rows. Tests that need no file take a new in-memory database each, so no rows pass
 * from one to another; those about a full disk, a lock or a damaged file work in a temporary
 * directory. Failures come as DbError, which carries a message for the user, a code and a detail
 * with the statement. Transaction objects undo their changes when they go out of scope without a
 * commit, and the depth counter must be back at 0 afterwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/database.h"
#include "support/fulldisk.h"
#include "support/printers.h"

using namespace data;

namespace {
std::unique_ptr<Database> memDb() { return Database::createInMemory(); }
}  // namespace

TEST(Database, NullIsNotEmptyText) {
  auto db = memDb();
  const qint64 a = db->insert(Table::GIRLS, {{"GIRL_NAME", QString("")}});
  const qint64 b = db->insert(Table::GIRLS, {{"GIRL_NAME", QVariant()}});
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QString(""))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::isNull("GIRL_NAME")), 1);
  // Ids grow with each insert, so sorting by GIRL_ID puts the empty text first and the Null
  // second.
  auto rs = db->select(Table::GIRLS, {}, QStringLiteral("GIRL_ID"));
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.id(), a);
  EXPECT_FALSE(rs.isNull("GIRL_NAME"));
  rs.moveNext();
  EXPECT_EQ(rs.id(), b);
  EXPECT_TRUE(rs.isNull("girl_name"));
  // Null reads as empty text here, so text() alone cannot tell the two rows apart; isNull() can.
  EXPECT_EQ(rs.text("GIRL_NAME"), QString());
}

TEST(Database, YesNoIsMinusOneAndZero) {
  auto db = memDb();
  // A bool is stored as -1 for true and 0 for false, so a condition that compares such a field
  // with 1 would miss the true rows.
  db->insert(Table::GIRLS, {{"GIRL_PERFORM", true}, {"GIRL_MEDAL", false}});
  auto r = db->first(Table::GIRLS);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->value("GIRL_PERFORM").toLongLong(), -1);
  EXPECT_EQ(r->value("GIRL_MEDAL").toLongLong(), 0);
  EXPECT_TRUE(r->yes("GIRL_PERFORM"));
  EXPECT_FALSE(r->yes("GIRL_MEDAL"));
  EXPECT_FALSE(r->yes("GIRL_CHECKED"));  // Null reads as False
}

TEST(Database, TextStaysTextAndNumbersStayNumbers) {
  auto db = memDb();
  // The column decides the stored type, not the value passed in: text "09" keeps its leading zero
  // in FLOW_HOUR_FROM, while text "90" comes back from FLOW_SEC as the number 90.
  db->insert(Table::FLOWS, {{"FLOW_HOUR_FROM", QStringLiteral("09")},
                            {"FLOW_SEC", QStringLiteral("90")},
                            {"FLOW_TEAM_K", 1.5},
                            {"FLOW_FULLNAME", QStringLiteral("=SUM(A1)")}});
  auto r = db->first(Table::FLOWS);
  EXPECT_EQ(r->value("FLOW_HOUR_FROM"), QVariant(QStringLiteral("09")));
  EXPECT_EQ(r->value("FLOW_SEC").metaType().id(), QMetaType::LongLong);
  EXPECT_EQ(r->integer("FLOW_SEC"), 90);
  EXPECT_DOUBLE_EQ(r->real("FLOW_TEAM_K"), 1.5);
  EXPECT_EQ(r->text("FLOW_FULLNAME"), QStringLiteral("=SUM(A1)"));
}

TEST(Database, RecordsetEditAddNewDelete) {
  auto db = memDb();
  for (int i = 1; i <= 3; ++i) db->insert(Table::GIRLS, {{"GIRL_START_N", i}});
  auto rs = db->select(Table::GIRLS, {}, QStringLiteral("GIRL_START_N"));
  ASSERT_EQ(rs.recordCount(), 3);
  rs.edit();
  rs.set("girl_name", QStringLiteral("Петрова"));
  rs.update();
  EXPECT_EQ(rs.text("GIRL_NAME"), QStringLiteral("Петрова"));

  rs.addNew();
  rs.set("GIRL_START_N", 4);
  // After addNew(), update() inserts the row, returns its id and appends it to the set without
  // moving the cursor, so the new row has to be reached with moveLast().
  const qint64 id = rs.update();
  EXPECT_EQ(rs.integer("GIRL_START_N"), 1) << "the current row stays";
  rs.moveLast();
  EXPECT_EQ(rs.id(), id);

  // Delete-and-move-next walks the whole set.
  rs.moveFirst();
  int seen = 0;
  // After remove() the loop still calls moveNext(), and that must neither skip nor repeat a row.
  // Rows 1 to 4 are visited, 2 and 4 go, so seen ends at 4 with two rows left.
  while (!rs.eof()) {
    if (rs.integer("GIRL_START_N") % 2 == 0) rs.remove();
    rs.moveNext();
    ++seen;
  }
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(db->count(Table::GIRLS), 2);
  EXPECT_EQ(rs.recordCount(), 2);
  EXPECT_THROW(rs.row(), DbError);  // at EOF
}

TEST(Database, UnknownFieldsAndMisuseAreErrors) {
  auto db = memDb();
  db->insert(Table::GIRLS, {});
  EXPECT_THROW(db->insert(Table::GIRLS, {{"GIRL_NOPE", 1}}), DbError);
  // The id is given by the database, so a caller that sets it is refused just like one that names
  // an unknown field.
  EXPECT_THROW(db->insert(Table::GIRLS, {{"GIRL_ID", 5}}), DbError);
  // SQLite can bind values but not column names, so the name is checked as soon as the condition
  // is built, before any statement exists.
  EXPECT_THROW(Where::eq("GIRL_NAME = 1 OR 1", 1), DbError);
  // The set holds GIRL_NAME alone. Asking it for GIRL_CITY, a real field that was not selected,
  // throws instead of reading as Null.
  auto part = db->select(Table::GIRLS, {}, {}, {"GIRL_NAME"});
  EXPECT_NO_THROW(part.value("GIRL_NAME"));
  EXPECT_THROW(part.value("GIRL_CITY"), DbError);
  EXPECT_THROW(db->select(Table::GIRLS, Where(QStringLiteral("GIRL_NAME = ?"))), DbError)
      << "a missing parameter";
}

TEST(Database, TransactionsRollBackUnlessCommitted) {
  auto db = memDb();
  {
    Transaction tx(*db);
    db->insert(Table::EVENTS, {});
    {
      // The inner scope ends without commit(), so its row goes while the outer row inserted before
      // it stays. That leaves one event after the outer commit.
      Transaction inner(*db);
      db->insert(Table::EVENTS, {});
    }  // inner rolled back
    tx.commit();
  }
  EXPECT_EQ(db->count(Table::EVENTS), 1);
  try {
    Transaction tx(*db);
    db->insert(Table::EVENTS, {});
    // The unknown field throws before commit() is reached. Unwinding destroys tx, which takes back
    // the valid insert above as well, so the count stays at 1.
    db->insert(Table::EVENTS, {{"NOPE", 1}});
    tx.commit();
  } catch (const DbError&) {
  }
  EXPECT_EQ(db->count(Table::EVENTS), 1);
  EXPECT_EQ(db->transactionDepth(), 0);
}

// A caller that catches a failed step and carries on cannot store half an
// action: every later change and the commit fail with that step's failure.
TEST(Database, AFailedStepFailsItsWholeTransaction) {
  auto db = memDb();
  // A TEMP trigger belongs to this connection alone. RAISE(ABORT) makes SQLite itself refuse the
  // insert although the table and its fields are valid.
  db->exec(
      QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON JUDGES "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  {
    Transaction tx(*db);
    db->insert(Table::EVENTS, {});
    try {
      Transaction inner(*db);
      // This insert throws, so inner.commit() is not reached and inner is destroyed before the
      // catch block runs. The outer tx is still open afterwards but can no longer store anything.
      db->insert(Table::JUDGES, {});
      inner.commit();
    } catch (const DbError&) {
      // a step that shows its own failure and goes on
    }
    EXPECT_THROW(db->insert(Table::EVENTS, {}), DbError);
    EXPECT_THROW(tx.commit(), DbError);
  }
  // The event inserted before the failure is gone too, and the depth of 0 lets the next
  // Transaction start as an outermost one.
  EXPECT_EQ(db->count(Table::EVENTS), 0);
  EXPECT_EQ(db->transactionDepth(), 0);
  // The next action starts afresh.
  {
    Transaction tx(*db);
    db->insert(Table::EVENTS, {});
    tx.commit();
  }
  EXPECT_EQ(db->count(Table::EVENTS), 1);
}

// The user reads the program's words for the usual causes, never a
// statement; the statement goes to the failure's detail (for the log).
TEST(Database, FailuresAreToldInTheProgramsWordsWithoutSql) {
  struct Case {
    int rc;
    const char* text;
  };
  // Each text is a fragment the message must contain. SQLITE_IOERR_WRITE is an extended code whose
  // low byte is SQLITE_IOERR (778 & 255 = 10), so both must give the same words.
  const Case cases[] = {
      {SQLITE_FULL, "Недостаточно места на диске"},
      {SQLITE_BUSY, "занят другой программой"},
      {SQLITE_LOCKED, "занят другой программой"},
      {SQLITE_READONLY, "открыт только для чтения"},
      {SQLITE_IOERR, "Ошибка чтения или записи"},
      {SQLITE_IOERR_WRITE, "Ошибка чтения или записи"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(engineErrorText(c.rc).contains(QString::fromUtf8(c.text)))
        << c.rc << " " << engineErrorText(c.rc).toStdString();

  auto db = memDb();
  db->exec(
      QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON JUDGES "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  try {
    db->insert(Table::JUDGES, {{"JUDGE_NAME", QStringLiteral("Судья")}});
    FAIL() << "the trigger refuses";
  } catch (const DbError& e) {
    // SQLite reports RAISE(ABORT) as a constraint failure, hence the words for SQLITE_CONSTRAINT.
    // The trigger's own text 'refused' is not what the user reads.
    EXPECT_EQ(e.message(), engineErrorText(SQLITE_CONSTRAINT));
    EXPECT_FALSE(e.message().contains(QLatin1String("INSERT")));
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String("JUDGES")));
    EXPECT_TRUE(e.detail().contains(QLatin1String("INSERT INTO \"JUDGES\"")))
        << e.detail().toStdString();
  }

  // A file that cannot grow when the commit writes it (as on a full disk).
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  auto file = Database::create(path);
  file->insert(Table::EVENTS, {{"EVENT_NAME", QStringLiteral("Кубок")}});
  try {
    // The limit is the present size plus 100 bytes, less than the smallest SQLite page of 512, so
    // the file cannot grow by even one page, while 200 names of 2000 characters need about 400,000
    // bytes. Because full is declared before tx it is destroyed after it, so the rollback runs
    // while full still exists.
    const support::FullDisk full(rlim_t(QFileInfo(path).size()) + 100);
    Transaction tx(*file);
    for (int i = 0; i < 200; ++i)
      file->insert(Table::EVENTS, {{"EVENT_NAME", QString(2000, QLatin1Char('x'))}});
    tx.commit();
    FAIL() << "the disk is full";
  } catch (const DbError& e) {
    // The words expected are those of a read or write error, not those of SQLITE_FULL.
    EXPECT_EQ(e.message(), engineErrorText(SQLITE_IOERR)) << e.detail().toStdString();
    EXPECT_FALSE(e.message().contains(QLatin1String("COMMIT")));
  }
  // The row stored before the transaction survives, and the same connection can still be used
  // after the failed commit.
  EXPECT_EQ(file->count(Table::EVENTS), 1);
  EXPECT_EQ(file->transactionDepth(), 0);
}

// Held by another program's write transaction, the file is in use: the
// open says so, and never calls it damaged.
TEST(Database, AFileHeldByAnotherProgramIsInUseNotDamaged) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  // The returned object is dropped at once, which closes the new file before the second connection
  // opens it.
  Database::create(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
      SQLITE_OK);
  // BEGIN EXCLUSIVE takes the lock immediately and keeps it until the ROLLBACK below, so open()
  // runs entirely while the file is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO EVENTS (EVENT_NAME) VALUES ('x')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  try {
    Database::open(path);
    // ADD_FAILURE records the failure and goes on, where FAIL would leave the test without the
    // rollback and the close below.
    ADD_FAILURE() << "opened a file another connection holds";
  } catch (const DbError& e) {
    EXPECT_TRUE(isInUse(e.code())) << e.code();
    EXPECT_TRUE(e.message().contains(QStringLiteral("используется другой программой")))
        << e.message().toStdString();
    EXPECT_FALSE(e.message().contains(QStringLiteral("поврежден")));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
  // The rollback dropped the other connection's row and released the lock, so the same file now
  // opens and holds no events.
  EXPECT_EQ(Database::open(path)->count(Table::EVENTS), 0);
}

// Columns looked up once read as the fields' names do; a column the query
// did not select is an error, as the name is.
TEST(Database, ReadersAtAColumnReadAsTheName) {
  auto db = memDb();
  // The name is the text "12" so that the number readers have to convert it, and GIRL_CITY is left
  // out so that one selected column is Null.
  db->insert(Table::GIRLS, {{"GIRL_NAME", QStringLiteral("12")},
                            {"GIRL_RESULT", 2.5},
                            {"GIRL_POS", 3},
                            {"GIRL_PERFORM", true}});
  const auto rs = db->select(Table::GIRLS, {}, {},
                             {"GIRL_NAME", "GIRL_RESULT", "GIRL_POS", "GIRL_PERFORM", "GIRL_CITY"});
  ASSERT_EQ(rs.recordCount(), 1);
  const Row& r = rs.at(0);
  for (const char* f : {"GIRL_NAME", "GIRL_RESULT", "GIRL_POS", "GIRL_PERFORM", "GIRL_CITY"}) {
    SCOPED_TRACE(f);
    const int c = rs.column(QString::fromLatin1(f).toLower());
    ASSERT_GE(c, 0);
    // The recordset and its row must give the same index for a field, in either letter case, so an
    // index looked up once on the set serves for every row.
    EXPECT_EQ(c, r.column(f));
    EXPECT_EQ(r.isNullAt(c), r.isNull(f));
    EXPECT_EQ(r.textAt(c), r.text(f));
    EXPECT_EQ(r.integerAt(c), r.integer(f));
    EXPECT_EQ(r.realAt(c), r.real(f));
    EXPECT_EQ(r.yesAt(c), r.yes(f));
  }
  EXPECT_EQ(r.integerAt(rs.column("GIRL_NAME")), 12);
  EXPECT_TRUE(r.isNullAt(rs.column("GIRL_CITY")));
  // Both a real field that was not selected and an unknown one give -1. Used as an index, -1
  // throws, so a lookup nobody checked ends in an error and not in another column's value.
  EXPECT_EQ(rs.column("GIRL_TEAM"), -1);
  EXPECT_EQ(rs.column("GIRL_NOPE"), -1);
  EXPECT_THROW(r.realAt(-1), DbError);
  EXPECT_THROW(r.realAt(r.columnCount()), DbError);
}

// Updates of one shape share their statement: the same fields under another
// condition, or other fields by the same condition, each write their own.
TEST(Database, UpdatesOfOneShapeWriteTheirOwnRowsAndFields) {
  auto db = memDb();
  const qint64 a = db->insert(Table::GIRLS, {{"GIRL_START_N", 1}});
  const qint64 b = db->insert(Table::GIRLS, {{"GIRL_START_N", 2}});
  // The first two updates differ in row and value, the third in its field, the fourth in its
  // condition. A reused statement that kept an earlier binding would put a name or a city in the
  // wrong row, which the lookups at the end would show.
  EXPECT_EQ(db->update(Table::GIRLS, a, {{"GIRL_NAME", QStringLiteral("Ёлкина")}}), 1);
  EXPECT_EQ(db->update(Table::GIRLS, b, {{"girl_name", QStringLiteral("Анна")}}), 1);
  EXPECT_EQ(db->update(Table::GIRLS, b, {{"GIRL_CITY", QStringLiteral("Тверь")}}), 1);
  EXPECT_EQ(db->updateWhere(Table::GIRLS, Where::eq("GIRL_START_N", 1),
                            {{"GIRL_CITY", QStringLiteral("Вельск")}}),
            1);
  // No row has this id: the update changes nothing and returns 0, without an error.
  EXPECT_EQ(db->update(Table::GIRLS, b + 100, {{"GIRL_CITY", QStringLiteral("Омск")}}), 0);
  EXPECT_THROW(db->update(Table::GIRLS, a, {{"GIRL_NOPE", 1}}), DbError);
  EXPECT_THROW(db->update(Table::GIRLS, a, {{"GIRL_ID", 7}}), DbError);
  // A name written by an update is found in any letter case through its fold.
  EXPECT_EQ(db->first(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("ЁЛКИНА")))->id(), a);
  EXPECT_EQ(db->first(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("анна")))->id(), b);
  EXPECT_EQ(db->first(Table::GIRLS, Where::eq("GIRL_CITY", QStringLiteral("Вельск")))->id(), a);
  EXPECT_EQ(db->first(Table::GIRLS, Where::eq("GIRL_CITY", QStringLiteral("Тверь")))->id(), b);
}

TEST(Database, IdsAreNeverReused) {
  auto db = memDb();
  const qint64 a = db->insert(Table::EVENTS, {});
  db->remove(Table::EVENTS, a);
  // A plain SQLite table hands out the largest id plus one, so deleting the only row would bring
  // its id back. The strict comparison rules that out.
  EXPECT_GT(db->insert(Table::EVENTS, {}), a);
}

TEST(Database, CaseFoldingInEveryAlphabet) {
  auto db = memDb();
  db->insert(Table::GIRLS, {{"GIRL_NAME", QStringLiteral("ИВАНОВА Алёна")}});
  db->insert(Table::GIRLS, {{"GIRL_NAME", QStringLiteral("Müller")}});
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("иванова алёна"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("Иванова АЛЁНА"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("MÜLLER"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("иванова алена"))), 0)
      << "Ё folds to ё, not to е";
  // SQLite's built-in LIKE and upper() fold ASCII letters only, so these matches need versions
  // that know other alphabets. The underscore must also stand for one character, not one byte: "о"
  // takes two bytes in UTF-8.
  EXPECT_EQ(db->count(Table::GIRLS,
                      Where(QStringLiteral("GIRL_NAME LIKE ?"), {QStringLiteral("%АЛЁНА")})),
            1);
  EXPECT_EQ(db->count(Table::GIRLS,
                      Where(QStringLiteral("GIRL_NAME LIKE ?"), {QStringLiteral("иван_ва%")})),
            1);
  EXPECT_EQ(db->count(Table::GIRLS,
                      Where(QStringLiteral("upper(GIRL_NAME) = ?"), {QStringLiteral("MÜLLER")})),
            1);
  db->insert(Table::GIRLS, {{"GIRL_NAME", QStringLiteral("иванова алёна")}});
  // Three rows are stored, but the two spellings of the same name count as one, which leaves 2.
  EXPECT_EQ(db->countDistinct(Table::GIRLS, {"GIRL_NAME"}), 2);
}

TEST(Database, LikeEscapesAndPatternCharactersInValues) {
  auto db = memDb();
  for (const char* n : {"100%", "1000", "a_b", "axb", "[x]", "*?#"})
    db->insert(Table::GIRLS, {{"GIRL_NAME", QString::fromUtf8(n)}});
  auto like = [&](const char* p) {
    return db->count(Table::GIRLS,
                     Where(QStringLiteral("GIRL_NAME LIKE ? ESCAPE '\\'"), {QString::fromUtf8(p)}));
  };
  // With the escape, 100\% matches the literal "100%" alone; without it, the percent sign also
  // takes in "1000". The underscore behaves the same way with "a_b" and "axb", and brackets, stars
  // and question marks have no special meaning.
  EXPECT_EQ(like("100\\%"), 1);
  EXPECT_EQ(like("100%"), 2);
  EXPECT_EQ(like("a\\_b"), 1);
  EXPECT_EQ(like("a_b"), 2);
  EXPECT_EQ(like("[x]"), 1);
  EXPECT_EQ(like("*?#"), 1);
  // Equality never treats anything as a pattern.
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("a_b"))), 1);
  // The value is bound, not pasted into the statement, so its quote is plain text and no name
  // equals it.
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("' OR 1=1 --"))), 0);
}

TEST(Database, BadFilesAreClearErrors) {
  QTemporaryDir dir;
  const QString junk = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x lack the header every SQLite file starts with. The block closes the file, so
    // the bytes are on disk before open() reads them.
    f.write(QByteArray(4096, 'x'));
  }
  try {
    Database::open(junk);
    FAIL() << "opened a file that is not a database";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("не является базой данных"))) << e.what();
  }
  // Opening a path that does not exist is an error; open() does not create the file.
  EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("missing.mdb"))), DbError);

  const QString partial = dir.filePath(QStringLiteral("partial.mdb"));
  {
    auto db = Database::create(partial);
    // Dropping one table leaves a valid SQLite file that is incomplete for the program, so open()
    // has to check the tables and name the one that is absent.
    db->exec(QStringLiteral("DROP TABLE RESTABLE"));
  }
  try {
    Database::open(partial);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("RESTABLE"))) << e.what();
  }
}
