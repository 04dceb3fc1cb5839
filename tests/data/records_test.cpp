/*
 * Exercises the record layer: keys, branch queries, athlete matching, deletion, marks, dates and
 * name cleaning. The tests that need a competition tree build a Fixture, which adds its rows from
 * the top down because each row takes the full key of the one above. The others make their own
 * in-memory database or run tables of input and expected output through the conversion functions.
 * No database passes from one test to another, so literal keys such as 1R hold in whatever order
 * the tests run.
 */
#include <gtest/gtest.h>

#include "data/records.h"
#include "support/printers.h"

using namespace data;

namespace {

// A small competition: event > day > group > flow > entries.
struct Fixture {
  // A fresh database per fixture lets the numbering start at 1 in each table, which the literal
  // keys expected below rely on.
  std::unique_ptr<Database> db = Database::createInMemory();
  NewRow event, day, group, flow;
  std::vector<NewRow> girls;

  Fixture() {
    // The empty parent key makes this row a root: its full key is its own key, 1R, with nothing in
    // front.
    event =
        addTreeRow(*db, Table::EVENTS, 'R', QString(), {{"EVENT_NAME", QStringLiteral("Кубок")}});
    // From here on each call needs the fullKey returned by the one before it. The order cannot be
    // changed, because the parent's key and the prefix of the new full key both come from that
    // argument.
    day = addTreeRow(*db, Table::DATES, 'D', event.fullKey, {{"DATE_N", 1}});
    group = addTreeRow(*db, Table::FLOWS, 'F', day.fullKey, {});
    flow = addTreeRow(*db, Table::SUBFLOWS, 'S', group.fullKey, {});
    // The names end in 0, 1 and 2 in the order of the ids, so a test can tell by the name which
    // end of a sorted set it is reading.
    for (int i = 0; i < 3; ++i)
      girls.push_back(addTreeRow(*db, Table::GIRLS, 'G', flow.fullKey,
                                 {{"GIRL_NAME", QStringLiteral("Гимнастка %1").arg(i)}}));
  }
};

}  // namespace

// A key is the row's number and the kind's letter, with a zero put in front for as long as the
// result is taken. With 40F and 040F present, id 40 gets 0040F. For id 7 the taken 40F is no
// obstacle, so it gets plain 7F.
TEST(Keys, AutonumberAndLetterWithZerosWhileTaken) {
  auto db = Database::createInMemory();
  struct {
    qint64 id;
    const char* taken;
    const char* expected;
  } cases[] = {{40, "", "40F"}, {40, "40F", "040F"}, {40, "40F|040F", "0040F"}, {7, "40F", "7F"}};
  for (const auto& c : cases) {
    // Emptying the table gives a case just the keys of its own list; keys left by the case before
    // would count as taken too.
    db->removeWhere(Table::FLOWS, {});
    // Skipping empty parts matters for the first case: an empty string would otherwise split into
    // one empty part and insert a row with an empty key.
    for (const QString& k : QString::fromUtf8(c.taken).split('|', Qt::SkipEmptyParts))
      db->insert(Table::FLOWS, {{"FLOW_KEY", k}});
    EXPECT_EQ(freeNodeKey(*db, Table::FLOWS, c.id, 'F'), QString::fromUtf8(c.expected)) << c.taken;
  }
}

// Numbers run separately in each table, which is why event, day, group, flow and first entry are
// all number 1. The full key joins the keys from the root down with dots.
TEST(Keys, NewRowsGetKeyFullKeyAndParent) {
  Fixture f;
  EXPECT_EQ(f.event.key, QStringLiteral("1R"));
  EXPECT_EQ(f.event.fullKey, f.event.key);
  EXPECT_EQ(f.girls[0].fullKey, QStringLiteral("1R.1D.1F.1S.1G"));
  auto g = rowByKey(*f.db, f.girls[1].key);
  ASSERT_TRUE(g);
  // The parent column holds the short key of the row above (1S), not its full key. Lookups by
  // parent must therefore be given the short one.
  EXPECT_EQ(g->text("GIRL_PARENT"), f.flow.key);
  EXPECT_EQ(g->text("GIRL_FULLKEY"), f.girls[1].fullKey);
  EXPECT_EQ(kindOf(f.flow.key), QChar('S'));
  // Several letters can share a table: V leads to DATES as D does, and K to SUBFLOWS as S does. A
  // table alone therefore does not tell the letter of its rows.
  EXPECT_EQ(tableOfKind('V'), Table::DATES);
  EXPECT_EQ(tableOfKind('K'), Table::SUBFLOWS);
  EXPECT_FALSE(tableOfKind('X'));
  // A key without a row gives an empty result, not an exception, so callers have to test it before
  // use.
  EXPECT_FALSE(rowByKey(*f.db, QStringLiteral("999G")));
}

TEST(Keys, BranchMatchesWholeKeysOnly) {
  auto db = Database::createInMemory();
  for (const char* fk : {"12R.15D.40F", "12R.15D.40F.41S", "12R.15D.40F.41S.100G", "12R.15D.140F",
                         "12R.15D.040F", "12R.15D.40FX", "12R.15D.140F.41S"})
    db->insert(Table::FLOWS, {{"FLOW_FULLKEY", QString::fromUtf8(fk)}});
  // Ordering by FLOW_ID gives the rows back in the order of insertion, which the exact list
  // comparison needs.
  auto rs = branchRows(*db, Table::FLOWS, QStringLiteral("12R.15D.40F"), QStringLiteral("FLOW_ID"));
  QStringList got;
  for (const Row& r : rs) got << r.text("FLOW_FULLKEY");
  EXPECT_EQ(got, (QStringList{"12R.15D.40F", "12R.15D.40F.41S", "12R.15D.40F.41S.100G"}));
  // Pattern characters in a key count literally.
  db->insert(Table::FLOWS, {{"FLOW_FULLKEY", QStringLiteral("1%.2_")}});
  db->insert(Table::FLOWS, {{"FLOW_FULLKEY", QStringLiteral("1%.2_.3*")}});
  // Both rows just added lie under the root 1%. Read as a pattern, the same key would also take in
  // the seven rows beginning with 12R and give 9 instead of 2.
  EXPECT_EQ(db->count(Table::FLOWS, branchOf(Table::FLOWS, QStringLiteral("1%"))), 2);
  EXPECT_EQ(db->count(Table::FLOWS, branchOf(Table::FLOWS, QStringLiteral("1_"))), 0);
  EXPECT_EQ(db->count(Table::FLOWS, branchOf(Table::FLOWS, QStringLiteral("*"))), 0);
}

TEST(Keys, KindsChildrenJudgesJournal) {
  Fixture f;
  // This row goes into FLOWS under the same day as the group, so one table now holds two kinds of
  // children with the same parent.
  addTreeRow(*f.db, Table::FLOWS, 'B', f.day.fullKey, {{"BRAKE_NAME", QStringLiteral("Перерыв")}});
  EXPECT_EQ(
      f.db->count(Table::FLOWS, Where::eq("FLOW_PARENT", f.day.key) && ofKind(Table::FLOWS, 'F')),
      1);
  // Children are found by their parent whatever their letter: the F row and the B row make 2,
  // where the count by kind above gave 1.
  EXPECT_EQ(childrenOf(*f.db, Table::FLOWS, f.day.key).recordCount(), 2);
  // The descending order puts the entry inserted last in front, and text() reads the first row of
  // a set that has not been moved.
  auto girls = childrenOf(*f.db, Table::GIRLS, f.flow.key, QStringLiteral("GIRL_ID DESC"));
  EXPECT_EQ(girls.text("GIRL_NAME"), QStringLiteral("Гимнастка 2"));

  // Position 2 is inserted before position 1, so that the order expected below can come from
  // JUDGE_POS but not from insertion.
  f.db->insert(
      Table::JUDGES,
      {{"JUDGE_EVENT", f.event.key}, {"JUDGE_POS", 2}, {"JUDGE_NAME", QStringLiteral("Б")}});
  f.db->insert(
      Table::JUDGES,
      {{"JUDGE_EVENT", f.event.key}, {"JUDGE_POS", 1}, {"JUDGE_NAME", QStringLiteral("А")}});
  // The key 01R ends in 1R and its position is 0. A loose comparison of event keys would raise the
  // count to 3 and put this row first.
  f.db->insert(Table::JUDGES, {{"JUDGE_EVENT", QStringLiteral("01R")}, {"JUDGE_POS", 0}});
  auto j = judgesOf(*f.db, f.event.key);
  ASSERT_EQ(j.recordCount(), 2);
  EXPECT_EQ(j.text("JUDGE_NAME"), QStringLiteral("А"));

  // The later time goes in first; 7.0 read as the first row shows that the journal runs from the
  // oldest entry by its date and time.
  f.db->insert(Table::RESTABLE, {{"RESTABLE_EVENT_KEY", f.event.key},
                                 {"RESTABLE_DATETIME", QDateTime(QDate(2026, 3, 2), QTime(10, 5))},
                                 {"RESTABLE_BALL", QStringLiteral("8.5")}});
  f.db->insert(Table::RESTABLE, {{"RESTABLE_EVENT_KEY", f.event.key},
                                 {"RESTABLE_DATETIME", QDateTime(QDate(2026, 3, 1), QTime(9, 0))},
                                 {"RESTABLE_BALL", QStringLiteral("7.0")}});
  EXPECT_EQ(journalOf(*f.db, f.event.key).text("RESTABLE_BALL"), QStringLiteral("7.0"));
}

// The rule is not symmetrical: a stored Null counts as unknown and matches whatever is asked,
// while a stored empty string is a value of its own. Code that writes these fields must therefore
// keep Null and empty apart.
TEST(SameAthlete, NullMatchesAnythingEmptyOnlyEmptyOrNull) {
  Fixture f;
  // An update touches the fields it is given and leaves the rest, so a test can lay down the
  // common values first and then change one or two.
  auto setGirl = [&](int i, const FieldValues& v) {
    f.db->update(Table::GIRLS, f.girls[size_t(i)].id, v);
  };
  const FieldValues base = {{"GIRL_NAME", QStringLiteral("ПЕТРОВА Анна")},
                            {"GIRL_DOB", QStringLiteral("2012")},
                            {"GIRL_CITY", QStringLiteral("Тверь")},
                            {"GIRL_TEAM", QStringLiteral("Олимп")}};
  setGirl(0, base);
  setGirl(0, {{"GIRL_COACH", QStringLiteral("Сидорова")}});
  setGirl(1, base);
  // A default QVariant stores Null. The name in small letters shows at the same time that letter
  // case does not part two rows.
  setGirl(1, {{"GIRL_COACH", QVariant()}, {"GIRL_NAME", QStringLiteral("петрова анна")}});
  setGirl(2, base);
  // QString("") is empty but not null, unlike QString(); the result for this row depends on that
  // difference reaching the database.
  setGirl(2, {{"GIRL_COACH", QString("")}});

  Athlete a{QStringLiteral("Петрова Анна"), QStringLiteral("2012"), QStringLiteral("Тверь"),
            QStringLiteral("Олимп"), QStringLiteral("Сидорова")};
  // Row 0 (equal), row 1 (Null coach, other letter case); not row 2 (empty coach).
  auto rs = sameAthleteRows(*f.db, f.event.key, a);
  QList<qint64> ids;
  for (const Row& r : rs) ids << r.id();
  EXPECT_EQ(ids, (QList<qint64>{f.girls[0].id, f.girls[1].id}));

  // A saved row with an empty coach matches rows whose coach is empty or Null.
  a.coach = QString("");
  ids.clear();
  for (const Row& r : sameAthleteRows(*f.db, f.event.key, a)) ids << r.id();
  // Entry 0 drops out because its coach is neither empty nor Null. Entry 1 stays through its Null
  // and entry 2 through its empty string.
  EXPECT_EQ(ids, (QList<qint64>{f.girls[1].id, f.girls[2].id}));

  // Quotes and pattern characters in values change nothing.
  a.name = QStringLiteral("%' OR '1'='1");
  EXPECT_EQ(sameAthleteRows(*f.db, f.event.key, a).recordCount(), 0);
  // Other competitions are not searched.
  EXPECT_EQ(sameAthleteRows(*f.db, QStringLiteral("01R"), Athlete{}).recordCount(), 0);
}

// The rows of RES and TEAMS added here carry a parent key but no full key, so they can be reached
// through their entries alone. Judges and journal rows hang on the event's key and go when the
// event goes.
TEST(Delete, BranchDeleteLeavesNothingOrphaned) {
  Fixture f;
  f.db->insert(Table::RES, {{"RES_PARENT", f.girls[0].key}, {"RES_V1D1", 5.0}});
  f.db->insert(Table::TEAMS, {{"TEAM_PARENT", f.girls[1].key}});
  f.db->insert(Table::JUDGES, {{"JUDGE_EVENT", f.event.key}});
  f.db->insert(Table::RESTABLE, {{"RESTABLE_EVENT_KEY", f.event.key}});
  // A second competition that must survive.
  auto ev2 = addTreeRow(*f.db, Table::EVENTS, 'R', QString(), {});
  auto d2 = addTreeRow(*f.db, Table::DATES, 'D', ev2.fullKey, {});
  f.db->insert(Table::JUDGES, {{"JUDGE_EVENT", ev2.key}});

  // Deleting the flow takes its entries and their marks and members.
  ASSERT_TRUE(deleteNode(*f.db, f.flow.key));
  // The tree rows below the flow go together with it, and the mark and the team member follow
  // although they belong to two different entries.
  EXPECT_EQ(f.db->count(Table::SUBFLOWS), 0);
  EXPECT_EQ(f.db->count(Table::GIRLS), 0);
  EXPECT_EQ(f.db->count(Table::RES), 0);
  EXPECT_EQ(f.db->count(Table::TEAMS), 0);
  // The group lies above the deleted flow, and deletion works downwards, so its row stays.
  EXPECT_EQ(f.db->count(Table::FLOWS), 1);
  EXPECT_EQ(f.db->count(Table::RESTABLE), 1) << "the journal stays until its competition goes";

  ASSERT_TRUE(deleteNode(*f.db, f.event.key));
  // What is left in EVENTS, DATES and JUDGES is the one row each of the second competition.
  EXPECT_EQ(f.db->count(Table::EVENTS), 1);
  EXPECT_EQ(f.db->count(Table::DATES), 1);
  EXPECT_EQ(f.db->count(Table::FLOWS), 0);
  EXPECT_EQ(f.db->count(Table::JUDGES), 1);
  EXPECT_EQ(f.db->count(Table::RESTABLE), 0);
  EXPECT_TRUE(rowByKey(*f.db, d2.key));
  // Deleting a key that no longer has a row returns false and does not throw.
  EXPECT_FALSE(deleteNode(*f.db, f.event.key));
}

// In storage 0.0 means that no mark was given, so a mark of zero needs the separate value
// kZeroMark. Blank text becomes 0.0 and shows as blank, while 0 becomes kZeroMark and shows as
// 0.00. A comma is accepted, so 8,25 gives 8.25; -1 and abc give no value at all.
TEST(Marks, ZeroMarkRoundTrip) {
  struct {
    const char* text;
    std::optional<double> stored;
    const char* shown;
  } cases[] = {{"0.00", kZeroMark, "0.00"},
               {"0", kZeroMark, "0.00"},
               {"", 0.0, ""},
               {"  ", 0.0, ""},
               {"8.5", 8.5, "8.50"},
               {"8,25", 8.25, "8.25"},
               {"-1", std::nullopt, ""},
               {"abc", std::nullopt, ""}};
  for (const auto& c : cases) {
    const auto v = markFromText(QString::fromUtf8(c.text));
    // Whether there is a value is settled before either side is dereferenced; an empty optional
    // must not be read.
    ASSERT_EQ(v.has_value(), c.stored.has_value()) << c.text;
    if (!v) continue;
    EXPECT_DOUBLE_EQ(*v, *c.stored) << c.text;
    EXPECT_EQ(markToText(*v), QString::fromUtf8(c.shown)) << c.text;
  }
  // Stored and read back through the file, the zero mark stays apart from 0.
  auto db = Database::createInMemory();
  db->insert(Table::RES, {{"RES_V1D1", kZeroMark}, {"RES_V1D2", 0.0}});
  auto r = db->first(Table::RES);
  EXPECT_TRUE(isZeroMark(r->real("RES_V1D1")));
  EXPECT_FALSE(isZeroMark(r->real("RES_V1D2")));
}

// The parts of a date are returned as text with their leading zero, 07 and not 7. A birth year is
// picked out of free text: 15.04.2012 with a trailing blank gives 2012, text without digits gives
// 0, and 99 stays 99 with no century added.
TEST(Dates, PartsAndBirthYears) {
  EXPECT_EQ(dateText(QDate(2026, 3, 7)), QStringLiteral("07.03.2026"));
  EXPECT_EQ(parseDateText(u"07.03.2026"), QDate(2026, 3, 7));
  EXPECT_FALSE(parseDateText(u"2026-03-07").isValid());
  EXPECT_EQ(dateDay(u"07.03.2026"), QStringLiteral("07"));
  EXPECT_EQ(dateMonth(u"07.03.2026"), QStringLiteral("03"));
  EXPECT_EQ(dateYear(u"07.03.2026"), QStringLiteral("2026"));
  struct {
    const char* dob;
    int year;
  } cases[] = {{"2012", 2012}, {"15.04.2012 ", 2012}, {"12.2011", 2011}, {"г.р.", 0}, {"", 0},
               {"99", 99}};
  for (const auto& c : cases) EXPECT_EQ(birthYear(QString::fromUtf8(c.dob)), c.year) << c.dob;
}

// The number of straight quotes decides their direction: a single one opens, five give three
// opening and two closing, seven become apostrophes. With three or four, the character before the
// second quote decides whether it opens a nested pair or closes the first.
TEST(Names, QuotesByCountAndPosition) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Олимп", "Олимп"},
      {"СК \"Олимп", "СК «Олимп"},
      {"СК \"Олимп\"", "СК «Олимп»"},
      {"ДЮСШ \"СК \"Олимп\"", "ДЮСШ «СК «Олимп»"},  // space before the second
      {"\"А \"Б\" В\"", "«А «Б» В»"},               // 4, space before the second
      {"\"А\" и \"Б\"", "«А» и «Б»"},               // 4, otherwise
      {"\"\"\"\"\"", "«««»»"},
      {"\"\"\"\"\"\"", "«««»»»"},
      {"\"a\"b\"c\"d\"e\"f\"", "'a'b'c'd'e'f'"},  // 7 or more
  };
  // The three-quote case where no space or quote precedes the second quote.
  EXPECT_EQ(typographQuotes(QStringLiteral("\"А\"Б\"")), QStringLiteral("«А»Б»"));
  for (const auto& c : cases)
    EXPECT_EQ(typographQuotes(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The one name cleaning of the cards, the builder's card, the list import
// and the renames.
TEST(Names, CleaningOfTypedNames) {
  // The trim flag matters for blanks that come from tabs. Typed spaces at the ends go either way,
  // but a tab turns into a space after that step, so a name ending in a tab keeps one space when
  // trim is false and loses it when trim is true.
  struct Case {
    const char* in;
    bool trim;
    const char* out;
  };
  const Case cases[] = {
      {" СК \"Олимп\" ", true, "СК «Олимп»"},
      {" СК \"Олимп\" ", false, "СК «Олимп»"},
      {"\"Олимп", true, "«Олимп"},
      // a space before the second quote opens a nested pair
      {"\"Клуб \"Олимп\"\"", true, "«Клуб «Олимп»»"},
      {"\"Клуб\" и \"Олимп\"", true, "«Клуб» и «Олимп»"},
      {"\"А\"Б\"", true, "«А»Б»"},
      {"\"Кубок \"Надежда\"", true, "«Кубок «Надежда»"},
      {"\"\"A\"\"", true, "««A»»"},  // four, the second after a quote
      {"\"\"\"\"\"", true, "«««»»"},
      {"\"\"\"\"\"\"", true, "«««»»»"},
      {"\"1\"2\"3\"4\"5\"6\"7", true, "'1'2'3'4'5'6'7"},
      {"\"", true, "«"},
      {"Школа #5", true, "Школа №5"},
      {"  Иванова\tАнна #1 ", true, "Иванова Анна №1"},
      {"Тверь\t", true, "Тверь"},
      {"Тверь\t", false, "Тверь "},
      {"\tТверь ", false, " Тверь"},
      // a tab before the second quote is no space when the quotes are judged
      {"\"А\t\"Б\"", true, "«А »Б»"},
      {"   ", true, ""},
      {"   ", false, ""},
      // letters, hyphens and «» already typed are not touched
      {"ЁЛКИНА-петрова Алёна", true, "ЁЛКИНА-петрова Алёна"},
      {"«Юность»", true, "«Юность»"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cleanName(QString::fromUtf8(c.in), c.trim), QString::fromUtf8(c.out)) << c.in;
  // The event card keeps "#" and control characters.
  EXPECT_EQ(typographQuotes(QStringLiteral("Кубок #1")), QStringLiteral("Кубок #1"));
}
