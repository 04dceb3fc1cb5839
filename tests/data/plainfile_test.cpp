// The data file as any SQLite tool sees it: a connection that registers
// nothing of the program's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QTemporaryDir>

#include "data/records.h"
#include "data/text.h"
#include "support/printers.h"

using namespace data;

namespace {

// A raw connection without the program's collations and functions, so a schema or trigger that
// needed one would fail here. The handle is closed by the destructor, which is why tests put a
// Plain in a block of its own when the program opens the file next.
class Plain {
 public:
  explicit Plain(const QString& path) {
    // A fatal ASSERT does not compile in a constructor, so a failed open is recorded and the test
    // goes on.
    EXPECT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
  }
  ~Plain() { sqlite3_close_v2(h_); }
  // The first column of every row; a failure is returned as "error: ...".
  QStringList query(const QString& sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    // Prepare compiles only the first statement of the text, so each call must carry a single one.
    // A statement that yields no rows, such as an UPDATE, gives an empty list, and callers read
    // that as success.
    if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h_))};
    int rc;
    // SQLite converts the value to text, so the real 17.35 arrives as "17.35"; a Null arrives as
    // an empty string.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // A failure in mid-run discards the rows gathered so far, so a partial result is not taken for
    // a full one.
    if (rc != SQLITE_DONE)
      out = QStringList{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h_))};
    sqlite3_finalize(st);
    return out;
  }
  // No row, a Null and an empty text all give an empty string here, so checks that must tell them
  // apart ask for a COUNT instead.
  QString one(const QString& sql) {
    const QStringList r = query(sql);
    return r.isEmpty() ? QString() : r.first();
  }

 private:
  sqlite3* h_ = nullptr;
};

// A data file written by the program, with the keys of the rows that tests look up later. The
// connection is local to the constructor, so the file is closed once a Written exists.
struct Written {
  QTemporaryDir dir;
  // Members are initialised in the order they are declared, so dir has to stand before path. The
  // directory and the file in it are removed along with the object.
  QString path = dir.filePath(QStringLiteral("VelskoDB.mdb"));
  NewRow ev, flow, girl;
  Written() {
    auto db = Database::create(path);
    // The tree is built from the top down, event, day, group, subflow, girls, because each row
    // needs the full key its parent was given.
    ev = addTreeRow(*db, Table::EVENTS, 'R', QString(),
                    {{"EVENT_NAME", QStringLiteral("Кубок «Ёлочка»")}});
    const NewRow day =
        addTreeRow(*db, Table::DATES, 'D', ev.fullKey, {{"DATE_NAME", QStringLiteral("1-й день")}});
    const NewRow grp = addTreeRow(*db, Table::FLOWS, 'F', day.fullKey,
                                  {{"FLOW_FULLNAME", QStringLiteral("Юниорки")}});
    flow = addTreeRow(*db, Table::SUBFLOWS, 'S', grp.fullKey,
                      {{"SUBFLOW_NAME", QStringLiteral("Поток 1")}});
    girl = addTreeRow(*db, Table::GIRLS, 'G', flow.fullKey,
                      {{"GIRL_NAME", QStringLiteral("Ёлкина Юлия")},
                       {"GIRL_CITY", QStringLiteral("Тверь")},
                       {"GIRL_RESULT", 17.35},
                       {"GIRL_PERFORM", true}});
    addTreeRow(*db, Table::GIRLS, 'G', flow.fullKey, {{"GIRL_NAME", QStringLiteral("Щукина Ася")}});
    // These rows point to their owner by its key alone, while the tree rows above were given the
    // parent's full key.
    db->insert(Table::RES, {{"RES_PARENT", girl.key}, {"RES_V1D1", 8.5}, {"RES_V1E1", kZeroMark}});
    db->insert(Table::JUDGES,
               {{"JUDGE_EVENT", ev.key}, {"JUDGE_NAME", QStringLiteral("Судья Щукина")}});
  }
};

}  // namespace

TEST(PlainTool, TemplateAndWrittenFileAnswerEveryKindOfStatement) {
  Written w;
  // The template that new files are based on and a file the program has written must both pass, as
  // either may be opened by another tool.
  for (const QString& path : {QStringLiteral(TARVEX_BIN_DIR "/tmpVelskoDB.mdb"), w.path}) {
    SCOPED_TRACE(path.toStdString());
    Plain p(path);
    EXPECT_EQ(p.one(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // sqlite_master holds the text of each CREATE statement. A custom collation named there would
    // make a tool that lacks it fail on that table or index.
    EXPECT_EQ(
        p.one(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE%'")),
        QStringLiteral("0"));
    // The number of rows does not matter here, only that the count runs without an error.
    EXPECT_FALSE(
        p.one(QStringLiteral("SELECT COUNT(*) FROM GIRLS")).startsWith(QLatin1String("error")));
  }
  Plain p(w.path);
  EXPECT_EQ(p.one(QStringLiteral("SELECT COUNT(*) FROM GIRLS")), QStringLiteral("2"));
  EXPECT_EQ(p.one(QStringLiteral("SELECT GIRL_KEY FROM GIRLS WHERE GIRL_NAME = 'Ёлкина Юлия'")),
            w.girl.key);
  EXPECT_EQ(p.one(QStringLiteral("SELECT GIRL_RESULT FROM GIRLS WHERE GIRL_NAME = 'Ёлкина Юлия'")),
            QStringLiteral("17.35"));
  EXPECT_EQ(
      p.one(QStringLiteral("SELECT RES_V1D1 FROM RES WHERE RES_PARENT = '%1'").arg(w.girl.key)),
      QStringLiteral("8.5"));
  // An error would come back as a single item, so a size of 2 also proves that the sort works
  // without the program's collation.
  EXPECT_EQ(p.query(QStringLiteral("SELECT GIRL_NAME FROM GIRLS ORDER BY GIRL_NAME")).size(), 2);
  // A full key is the parent's full key, a dot and the row's own key, so the new row hangs under
  // the existing subflow.
  EXPECT_EQ(
      p.query(QStringLiteral("INSERT INTO GIRLS (GIRL_KEY, GIRL_PARENT, GIRL_FULLKEY, GIRL_NAME) "
                             "VALUES ('900G', '%1', '%2.900G', 'ПЕТРОВА Анна')")
                  .arg(w.flow.key, w.flow.fullKey)),
      QStringList());
  EXPECT_EQ(
      p.query(QStringLiteral("UPDATE GIRLS SET GIRL_CITY = 'Омск', GIRL_NAME = 'Сидорова Оля' "
                             "WHERE GIRL_NAME = 'Щукина Ася'")),
      QStringList());
  // An UPDATE that matches no row succeeds as well, so the count is what proves that one row
  // changed.
  EXPECT_EQ(p.one(QStringLiteral("SELECT COUNT(*) FROM GIRLS WHERE GIRL_CITY = 'Омск'")),
            QStringLiteral("1"));
  EXPECT_EQ(p.one(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Rows another tool added or renamed, and an index it dropped: the program
// finds the rows by name in any letter case and makes the index again.
TEST(PlainTool, ChangesOfAnotherToolAreTakenOnOpen) {
  Written w;
  {
    Plain p(w.path);
    p.query(QStringLiteral(
                "INSERT INTO GIRLS (GIRL_KEY, GIRL_PARENT, GIRL_FULLKEY, GIRL_NAME, GIRL_DOB) "
                "VALUES ('900G', '%1', '%2.900G', 'ПЕТРОВА Анна', '2012')")
                .arg(w.flow.key, w.flow.fullKey));
    p.query(QStringLiteral(
        "UPDATE GIRLS SET GIRL_NAME = 'Сидорова Оля' WHERE GIRL_NAME = 'Щукина Ася'"));
    // The trigger goes only after the rename, so the rename above still ran with it in place. A
    // rename made without the trigger is a case of its own further down.
    p.query(QStringLiteral("DROP TRIGGER TR_GIRLS_GIRL_NAME_FOLD"));
    p.query(QStringLiteral("DROP INDEX IX_GIRLS_GIRL_NAME_FOLD"));
    p.query(QStringLiteral("DROP INDEX IX_GIRLS_GIRL_FULLKEY"));
  }
  auto db = Database::open(w.path);
  // The tool wrote no fold for its new row, so this lookup works only if open() filled it in.
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("петрова анна"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("СИДОРОВА ОЛЯ"))), 1);
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("Щукина Ася"))), 0);
  // Name and year are given in another letter case or as stored, while the three empty values
  // match the fields the tool left unset.
  EXPECT_EQ(sameAthleteRows(*db, w.ev.key,
                            {QStringLiteral("Петрова АННА"), QStringLiteral("2012"), {}, {}, {}})
                .recordCount(),
            1);
  // The program's connection is closed first, so what follows reads the file as it was left on
  // disk.
  db.reset();
  Plain p(w.path);
  EXPECT_EQ(p.one(QStringLiteral(
                "SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                "('IX_GIRLS_GIRL_NAME_FOLD', 'IX_GIRLS_GIRL_FULLKEY', 'TR_GIRLS_GIRL_NAME_FOLD')")),
            QStringLiteral("3"));
  EXPECT_EQ(p.one(QStringLiteral("SELECT GIRL_NAME_FOLD FROM GIRLS WHERE GIRL_KEY = '900G'")),
            QStringLiteral("петрова анна"));
  // The restored trigger empties the fold of the next rename here.
  p.query(QStringLiteral("UPDATE GIRLS SET GIRL_NAME = 'Орлова Ия' WHERE GIRL_KEY = '900G'"));
  EXPECT_EQ(p.one(QStringLiteral(
                "SELECT COUNT(*) FROM GIRLS WHERE GIRL_KEY = '900G' AND GIRL_NAME_FOLD IS NULL")),
            QStringLiteral("1"));
  // The check also compares indexes with their tables, so it covers the ones that were made again.
  EXPECT_EQ(p.one(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Ё is placed with Е first and told apart only on a tie: "Ёлкина" comes before "Ельцова" because к
// precedes ь, yet "Елена" comes before "Ёлена". In the last pair U+1D400 starts with the UTF-16
// unit 0xD835, below 0xFF21, so the order is by UTF-16 units; by code point it would be reversed.
TEST(TextOrder, AlphabeticalCaseIgnoredЁWithЕ) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"анна", "АННА", 0},
      {"Ёлкина", "ЁЛКИНА", 0},
      {"Müller", "MÜLLER", 0},
      {"Ёлкина", "Ельцова", -1},
      {"Егорова", "ёлкина", -1},
      {"ёлкина", "Яковлева", -1},
      {"Ёлкина", "Абрамова", 1},
      {"Елена", "Ёлена", -1},
      {"ёлена", "ЕЛЕНА", 1},
      {"Еж", "ёжова", -1},
      {"Иванова", "Иванов", 1},
      {"Zoe", "Анна", -1},
      {"", "а", -1},
      {"\U0001D400", "\uFF21", -1},
  };
  for (const Case& c : cases) {
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    const int r = compareText(a, b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    // Swapping the arguments must give exactly the negated number, not merely the opposite sign.
    EXPECT_EQ(compareText(b, a), -r) << c.a << " / " << c.b;
    // Folding and comparing must agree on equality, and the sort key below on order. Otherwise a
    // lookup, a sorted query and a sort in memory could treat the same two names differently.
    EXPECT_EQ(foldText(a) == foldText(b), c.sign == 0) << c.a << " / " << c.b;
    const int k = textSortKey(a).compare(textSortKey(b));
    EXPECT_EQ((k > 0) - (k < 0), c.sign) << "sort key " << c.a << " / " << c.b;
  }
}

TEST(TextOrder, QueriesOrderAndGroupTextAlphabetically) {
  auto db = Database::createInMemory();
  for (const char* n : {"Яковлева", "ёлкина", "Ельцова", "Егорова", "абрамова", "ЁЛКИНА"})
    db->insert(Table::GIRLS,
               {{"GIRL_NAME", QString::fromUtf8(n)}, {"GIRL_CITY", QString::fromUtf8(n)}});
  QStringList names;
  for (const Row& r :
       db->select(Table::GIRLS, {}, QStringLiteral("GIRL_NAME DESC, GIRL_ID"), {"GIRL_NAME"}))
    names << r.text("GIRL_NAME");
  // "ёлкина" and "ЁЛКИНА" compare as equal, so GIRL_ID decides between them and the one inserted
  // first leads even though names run downwards.
  EXPECT_EQ(names, (QStringList{QStringLiteral("Яковлева"), QStringLiteral("Ельцова"),
                                QStringLiteral("ёлкина"), QStringLiteral("ЁЛКИНА"),
                                QStringLiteral("Егорова"), QStringLiteral("абрамова")}));
  const QVariantList cities = db->distinct(Table::GIRLS, "GIRL_CITY");
  // Six rows give five cities, because the two spellings of one name form a single group.
  ASSERT_EQ(cities.size(), 5);
  EXPECT_EQ(cities[0].toString(), QStringLiteral("абрамова"));
  // Which spelling stands for the group is left open, so the value is folded before it is
  // compared.
  EXPECT_EQ(foldText(cities[2].toString()), QStringLiteral("ёлкина"));
  EXPECT_EQ(cities[3].toString(), QStringLiteral("Ельцова"));
  // Keys stay exact.
  db->insert(Table::GIRLS, {{"GIRL_KEY", QStringLiteral("1g")}});
  EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_KEY", QStringLiteral("1G"))), 0);
}

TEST(PlainTool, TheLayerWritesTheFoldWithTheName) {
  Written w;
  {
    auto db = Database::open(w.path);
    // Both ways to write a name are covered, by id and by condition. The second one sets a name
    // the row already has, and its fold must still be filled afterwards.
    db->update(Table::GIRLS, db->first(Table::GIRLS, keyIs(Table::GIRLS, w.girl.key))->id(),
               {{"GIRL_NAME", QStringLiteral("Орлова ЁЖИНА")}});
    db->updateWhere(
        Table::GIRLS, Where::eq("GIRL_NAME", QStringLiteral("щукина ася")),
        {{"GIRL_NAME", QStringLiteral("Щукина Ася")}, {"GIRL_CITY", QStringLiteral("Омск")}});
  }
  Plain p(w.path);
  EXPECT_EQ(p.query(QStringLiteral("SELECT GIRL_NAME_FOLD FROM GIRLS ORDER BY GIRL_ID")),
            (QStringList{QStringLiteral("орлова ёжина"), QStringLiteral("щукина ася")}));
}

// Folds a tool left wrong: missing, empty, or stale after a rename made
// while the trigger was gone. Opening the file puts each right, or the
// check that an open with Folds::Later left, so every lookup by name (the
// plain one and the same-person rule) finds the entry by its name and no
// longer by the old one.
TEST(PlainTool, FoldsAToolLeftWrongAreFoundByEveryLookupAfterOpen) {
  struct Case {
    const char* what;
    QStringList sql;
    const char* name;     // the entry's name afterwards
    const char* oldName;  // a name it must no longer answer to, if any
  };
  // The condition is on the original name, so it finds the row only while that name stands; in the
  // stale case the rename is therefore the last statement.
  const QString where = QStringLiteral(" WHERE GIRL_NAME = 'Ёлкина Юлия'");
  // In the stale case the trigger is dropped before the rename, so the fold of the old name stays
  // behind. In the malformed case C0 A0 decodes to (0 << 6) | 0x20, which is 0x20, a space, yet
  // its bytes differ from the single byte 20 that a proper fold holds.
  const Case cases[] = {
      {"Null",
       {QStringLiteral("UPDATE GIRLS SET GIRL_NAME_FOLD = NULL") + where},
       "Ёлкина Юлия",
       nullptr},
      {"empty",
       {QStringLiteral("UPDATE GIRLS SET GIRL_NAME_FOLD = ''") + where},
       "Ёлкина Юлия",
       nullptr},
      {"stale",
       {QStringLiteral("DROP TRIGGER TR_GIRLS_GIRL_NAME_FOLD"),
        QStringLiteral("UPDATE GIRLS SET GIRL_NAME = 'Орлова Ия'") + where},
       "Орлова Ия",
       "Ёлкина Юлия"},
      // the space written in two bytes: the same character, other bytes
      {"malformed",
       {QStringLiteral("UPDATE GIRLS SET GIRL_NAME_FOLD = "
                       "CAST(replace(GIRL_NAME_FOLD, ' ', CAST(x'C0A0' AS TEXT)) AS TEXT)") +
        where},
       "Ёлкина Юлия",
       nullptr},
  };
  for (const Case& c : cases)
    for (const bool later : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (later ? ", checked later" : ""));
      // Both the damage and the repair change the file, so each of the eight runs gets its own.
      Written w;
      {
        Plain p(w.path);
        for (const QString& sql : c.sql)
          EXPECT_EQ(p.query(sql), QStringList()) << sql.toStdString();
      }
      const QString name = QString::fromUtf8(c.name);
      auto db = Database::open(w.path, Database::Mode::ReadWrite,
                               later ? Database::Folds::Later : Database::Folds::Now);
      // An open with Folds::Later leaves the check undone, so it has to run before a lookup by
      // name can be relied on.
      if (later) db->checkFolds();
      const auto found = db->first(Table::GIRLS, Where::eq("GIRL_NAME", name.toUpper()));
      ASSERT_TRUE(found);
      EXPECT_EQ(found->text("GIRL_KEY"), w.girl.key);
      // Name and city are passed in lower case while the row holds capitals, and the values left
      // empty do not keep it from being found.
      const auto same =
          sameAthleteRows(*db, w.ev.key, {name.toLower(), {}, QStringLiteral("тверь"), {}, {}});
      ASSERT_EQ(same.recordCount(), 1);
      EXPECT_EQ(same.at(0).text("GIRL_KEY"), w.girl.key);
      if (c.oldName) {
        // Only the stale case has an old name. A fold left over from it would still lead to the
        // renamed entry.
        EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", QString::fromUtf8(c.oldName))), 0);
      }
      db.reset();
      Plain p(w.path);
      // Read through the plain connection, the fold must be right in the file itself and not only
      // in the program's answers.
      EXPECT_EQ(p.one(QStringLiteral("SELECT GIRL_NAME_FOLD FROM GIRLS WHERE GIRL_KEY = '%1'")
                          .arg(w.girl.key)),
                foldText(name));
    }
}

// Names another tool wrote as malformed UTF-8 read as the collation and the
// folds read them, a malformed byte standing for the character of its
// value: an entry's own values find every entry of the same person, and
// the text written back is still the same name.
TEST(PlainTool, NamesAToolWroteMalformedAreOnePersonWhereverTheyAreRead) {
  struct Case {
    const char* hex;   // the stored name
    const char* read;  // as the program reads it
  };
  // In C0 78 the first byte has no continuation, so it reads as U+00C0 and is followed by x. C1 81
  // gives (1 << 6) | 1 = 0x41, the letter A. A lone D0 is cut short and reads as U+00D0.
  const Case cases[] = {
      {"C078", "\u00C0x"},
      {"C1816E6E61", "Anna"},  // "A" written in two bytes
      {"D0", "\u00D0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    Written w;
    {
      Plain p(w.path);
      int n = 900;
      // Twice the name, once with another malformed first byte.
      const QString hex[] = {QLatin1String(c.hex), QLatin1String(c.hex),
                             QStringLiteral("FE") + QLatin1String(c.hex + 2)};
      // The rows get the keys 901G, 902G and 903G. The third has FE as its first byte, so C078
      // becomes FE78. Were each malformed byte read as one replacement character, C078 and FE78
      // would become the same name and 903G would wrongly join the other two.
      for (const QString& h : hex)
        EXPECT_EQ(p.query(QStringLiteral("INSERT INTO GIRLS (GIRL_KEY, GIRL_PARENT, GIRL_FULLKEY, "
                                         "GIRL_NAME) VALUES ('%1G', '%2', '%3.%1G', "
                                         "CAST(x'%4' AS TEXT))")
                              .arg(++n)
                              .arg(w.flow.key, w.flow.fullKey, h)),
                  QStringList());
    }
    auto db = Database::open(w.path);
    const auto own = db->first(Table::GIRLS, keyIs(Table::GIRLS, QStringLiteral("901G")));
    ASSERT_TRUE(own);
    const QString name = own->text("GIRL_NAME");
    EXPECT_EQ(name, QString::fromUtf8(c.read));
    // The search uses the values exactly as the program read them, so reading and folding must
    // decode the stored bytes alike or the entry would not even find itself.
    const Athlete a{name, own->text("GIRL_DOB"), own->text("GIRL_CITY"), own->text("GIRL_TEAM"),
                    own->text("GIRL_COACH")};
    QStringList keys;
    for (const Row& r : sameAthleteRows(*db, w.ev.key, a)) keys << r.text("GIRL_KEY");
    EXPECT_EQ(keys, (QStringList{QStringLiteral("901G"), QStringLiteral("902G")}));
    EXPECT_EQ(db->count(Table::GIRLS, Where::eq("GIRL_NAME", name.toUpper())), 2);

    // Saved as read: well-formed now, and the same person still.
    db->update(Table::GIRLS, own->id(), {{"GIRL_NAME", name}});
    // Now 901G holds well-formed bytes and 902G still the malformed ones, and the two must go on
    // matching.
    EXPECT_EQ(sameAthleteRows(*db, w.ev.key, a).recordCount(), 2);
    db.reset();
    Plain p(w.path);
    // C0 78 is now stored as C3 80 78. The plain reader uses Qt's strict decoding, which would
    // show a replacement character if the old bytes were still there.
    EXPECT_EQ(p.one(QStringLiteral("SELECT GIRL_NAME FROM GIRLS WHERE GIRL_KEY = '901G'")),
              QString::fromUtf8(c.read));
    EXPECT_EQ(p.one(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
  }
}
