/*
 * Tests of the journal of marks: what is written to the RESTABLE table, what a repeated transfer
 * leaves out, and how records are filtered, listed and put into words. Records go in through
 * writeJournal with a context, a list of marks and a time, and come back through filterValues,
 * journalRows, journalIds and journalRowsOf. A test that needs a database takes it from a Builder
 * of its own, so its expected counts cover just what it wrote. JournalSession is checked without a
 * database: fresh picks the marks to journal, add remembers them.
 */
#include <gtest/gtest.h>

#include "data/fields.h"
#include "network/journal.h"
#include "support/builder.h"

using namespace network;

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }

// Fixed, so that texts made from it can be compared literally, such as 14.03.2026 10:30:00.
const QDateTime kAt(QDate(2026, 3, 14), QTime(10, 30, 0));

// The group has spaces at both ends that the stored record must lose. The event's key (1R by
// default) is apart from its name: journalRows selects by the key, RESTABLE_EVENT holds the name.
JournalContext context(const char* event = "1R") {
  return {u("Анна Петрова, Мяч"), u("Анна Петрова"), u("  Группа: Юниорки "), u(event), u("Кубок")};
}
}  // namespace

TEST(Journal, OneRecordPerMark) {
  support::Builder b;
  data::Database& db = b.database();
  const std::vector<JournalMark> marks = {
      {QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")},
      {u("C (сбавка)"), QStringLiteral("0.30"), u("Секретарь")}};
  EXPECT_EQ(writeJournal(db, context(), marks, kAt), 2);
  auto r = db.first(data::Table::RESTABLE, data::Where(), QStringLiteral("ID"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text(fld::RESTABLE_DATE), QStringLiteral("14.03.2026"));
  EXPECT_EQ(r->text(fld::RESTABLE_JUDGE), QStringLiteral("E1"));
  EXPECT_EQ(r->text(fld::RESTABLE_MEMBER), u("Анна Петрова, Мяч"));
  EXPECT_EQ(r->text(fld::RESTABLE_MEMBER_NAME), u("Анна Петрова"));
  EXPECT_EQ(r->text(fld::RESTABLE_BALL), QStringLiteral("9.50"));
  EXPECT_EQ(r->text(fld::RESTABLE_GROUP), u("Группа: Юниорки"));
  EXPECT_EQ(r->text(fld::RESTABLE_EVENT), u("Кубок"));
  // The writer skips nothing: equal records of another performance (a
  // final on the same apparatus) are real records.
  EXPECT_EQ(writeJournal(db, context(), marks, kAt.addSecs(60)), 2);
  EXPECT_EQ(db.count(data::Table::RESTABLE), 4);
}

// What a transfer of the same table journals again: only a workplace whose
// mark or judge changed since that table's last committed transfer.
TEST(Journal, ASessionSkipsOnlyRepeatsOfItsOwnTable) {
  const JournalMark e1{QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")};
  const JournalMark e2{QStringLiteral("E2"), QStringLiteral("9.40"), u("Ким")};
  // Takes the mark by value, so e1 and e2 stay as declared for the later cases; without a judge
  // the name is kept.
  auto with = [](JournalMark m, const char* mark, const char* judge = nullptr) {
    m.mark = QString::fromLatin1(mark);
    if (judge) m.judgeName = u(judge);
    return m;
  };
  struct {
    const char* what;
    std::vector<std::vector<JournalMark>> before;  // committed transfers of the table
    std::vector<JournalMark> now;
    std::vector<QString> fresh;  // workplaces journaled now
  } cases[] = {
      {"first transfer", {}, {e1, e2}, {"E1", "E2"}},
      {"same transfer again", {{e1, e2}}, {e1, e2}, {}},
      {"one mark corrected", {{e1, e2}}, {with(e1, "9.60"), e2}, {"E1"}},
      {"another judge, same mark", {{e1}}, {with(e1, "9.50", "Ли")}, {"E1"}},
      {"corrected, then back", {{e1}, {with(e1, "9.60")}}, {e1}, {"E1"}},
      {"a late judge", {{e1}}, {e1, e2}, {"E2"}},
  };
  for (const auto& c : cases) {
    JournalSession s;
    // Each earlier transfer adds just what was fresh in it. In "corrected, then back" the second
    // adds E1 with 9.60, so 9.50 differs from the latest value and is journaled again, though it
    // was journaled once before.
    for (const auto& t : c.before) s.add(s.fresh(t));
    std::vector<QString> got;
    for (const JournalMark& m : s.fresh(c.now)) got.push_back(m.judge);
    EXPECT_EQ(got, c.fresh) << c.what;
  }
  JournalSession s;
  s.add({e1});
  s.clear();  // a new performance's table
  EXPECT_EQ(s.fresh({e1}).size(), 1u);
}

TEST(Journal, FiltersListsAndDescription) {
  support::Builder b;
  data::Database& db = b.database();
  writeJournal(db, context(), {{QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")}}, kAt);
  // Dated 09:30 but written after the 10:30 record, so a list in order of insertion would fail the
  // check of the rows below.
  writeJournal(db, context(), {{QStringLiteral("A1"), QStringLiteral("8.00"), u("Ким_%")}},
               kAt.addSecs(-3600));
  writeJournal(db, context("2R"), {{QStringLiteral("E9"), QStringLiteral("7.00"), u("Чужая")}},
               kAt);
  // Lists offer every event's values; the group without "Группа: ".
  EXPECT_EQ(filterValues(db, 1), QStringList({u("Все"), "A1", "E1", "E9"}));
  // Three records share this group, yet the list offers it once, after the entry for all.
  EXPECT_EQ(filterValues(db, 3), QStringList({u("Все"), u("Юниорки")}));
  FilterChoice none;
  auto rows = journalRows(db, u("1R"), none);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].judge, QStringLiteral("A1"));  // oldest first
  EXPECT_EQ(rows[0].group, u("Юниорки"));
  EXPECT_EQ(rows[1].written(), QStringLiteral("14.03.2026 10:30:00"));
  FilterChoice f;
  f[3] = u("юниорки");  // letter case ignored, found inside "Группа: Юниорки"
  f[4] = u("_%");       // pattern characters match themselves
  // Both filters must hold at once. The group fits both records of 1R; the judge's name leaves
  // one. Taken as SQL wildcards, _% would match Иванова as well.
  rows = journalRows(db, u("1R"), f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].judgeName, u("Ким_%"));
  FilterChoice other;
  other[4] = u("Чужая");  // only in another event
  EXPECT_TRUE(journalRows(db, u("1R"), other).empty());
  EXPECT_EQ(describeFilters(none), u("Запрос: Все"));
  FilterChoice two;
  // Set in the order 1, 0 but described in the order of the indexes: the date first, then the
  // workplace.
  two[1] = QStringLiteral("E1");
  two[0] = QStringLiteral("14.03.2026");
  EXPECT_EQ(describeFilters(two), u("Запрос: Дата = 14.03.2026 И Рабочее место Судьи = E1"));
}

TEST(Journal, QuestionsAndKeys) {
  EXPECT_EQ(deleteQuestion(1, QStringLiteral("9.50"), u("Анна, Мяч")),
            u("Удалить оценку 9.50 по Анна, Мяч?"));
  const std::pair<int, const char*> cases[] = {
      {3, "Удалить 3 записи?"},    {21, "Удалить 21 запись?"},  {5, "Удалить 5 записей?"},
      {11, "Удалить 11 записей?"}, {12, "Удалить 12 записей?"}, {22, "Удалить 22 записей?"},
      {0, "Удалить 0 записей?"},   {31, "Удалить 31 запись?"}};
  // For these counts just the number is put in, so the mark and the performance can be empty. 21
  // and 31 take the form for one, 11 does not.
  for (const auto& [n, text] : cases) EXPECT_EQ(deleteQuestion(n, {}, {}), u(text)) << n;
  // Days since 30 December 1899 with the time as a fraction: 1 January 1900 is day 2 and noon adds
  // 0.5.
  EXPECT_EQ(serialDay(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), QStringLiteral("2.50000000"));
  EXPECT_EQ(levelsToEvent(QStringLiteral("5R")), 0);
  EXPECT_EQ(levelsToEvent(QStringLiteral("5V")), 1);
  EXPECT_EQ(levelsToEvent(QStringLiteral("5B")), 2);
  EXPECT_EQ(levelsToEvent(QStringLiteral("5K")), 3);
  EXPECT_EQ(levelsToEvent(QStringLiteral("5G")), -1);
}

// Rows another tool wrote: a number in a text field is offered as its text,
// a Null or a short group offers nothing, and the rows still list in order.
TEST(Journal, RowsFromAnotherTool) {
  support::Builder b;
  data::Database& db = b.database();
  writeJournal(db, context(), {{QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")}}, kAt);
  // Written past writeJournal: the judge is a number, and the group is shorter than the prefix
  // "Группа: " that is cut from it.
  db.exec(
      QStringLiteral("INSERT INTO RESTABLE (RESTABLE_JUDGE, RESTABLE_GROUP, RESTABLE_EVENT_KEY, "
                     "RESTABLE_DATETIME) VALUES (7, 'Гр', '1R', '2026-03-14 09:00:00.000')"));
  EXPECT_EQ(filterValues(db, 1), QStringList({u("Все"), "7", "E1"}));
  EXPECT_EQ(filterValues(db, 3), QStringList({u("Все"), u("Юниорки")}));
  EXPECT_EQ(filterValues(db, 4), QStringList({u("Все"), u("Иванова")}));
  const auto rows = journalRows(db, u("1R"), {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].judge, QStringLiteral("7"));  // 09:00, before 10:30
  EXPECT_EQ(rows[0].group, QString());
  EXPECT_EQ(rows[0].written(), QStringLiteral("14.03.2026 09:00:00"));
  // 14 March 2026 is day 46095 of the count serialDay uses, and 09:00 is 9/24 = 0.375 of a day.
  EXPECT_EQ(rows[0].sortKey(), QStringLiteral("46095.37500000"));
  const auto ids = journalIds(db, u("1R"), {});
  // The ids are passed in reverse and the 09:00 row is expected second, so the rows are not sorted
  // by time again.
  EXPECT_EQ(journalRowsOf(db, {ids[1], ids[0]})[1].judge, QStringLiteral("7"));
}
