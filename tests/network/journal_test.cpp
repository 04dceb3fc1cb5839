#include <gtest/gtest.h>

#include "data/fields.h"
#include "network/journal.h"
#include "support/builder.h"

using namespace network;

namespace {
QString u(const char* t) { return QString::fromUtf8(t); }

const QDateTime kAt(QDate(2026, 3, 14), QTime(10, 30, 0));

JournalContext context(const char* event = "1R") {
  return {u("Анна Петрова, Мяч"), u("Анна Петрова"), u("  Группа: Юниорки "), u(event), u("Кубок")};
}
}  // namespace

TEST(Journal, OneRecordPerMarkAndNoDoubles) {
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
  // The same marks again add nothing; a changed one is added.
  EXPECT_EQ(writeJournal(db, context(), marks, kAt.addSecs(60)), 0);
  auto changed = marks;
  changed[0].mark = QStringLiteral("9.60");
  EXPECT_EQ(writeJournal(db, context(), changed, kAt.addSecs(60)), 1);
  EXPECT_EQ(db.count(data::Table::RESTABLE), 3);
}

TEST(Journal, FiltersListsAndDescription) {
  support::Builder b;
  data::Database& db = b.database();
  writeJournal(db, context(), {{QStringLiteral("E1"), QStringLiteral("9.50"), u("Иванова")}}, kAt);
  writeJournal(db, context(), {{QStringLiteral("A1"), QStringLiteral("8.00"), u("Ким_%")}},
               kAt.addSecs(-3600));
  writeJournal(db, context("2R"), {{QStringLiteral("E9"), QStringLiteral("7.00"), u("Чужая")}},
               kAt);
  // Lists offer every event's values; the group without "Группа: ".
  EXPECT_EQ(filterValues(db, 1), QStringList({u("Все"), "A1", "E1", "E9"}));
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
  rows = journalRows(db, u("1R"), f);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].judgeName, u("Ким_%"));
  FilterChoice other;
  other[4] = u("Чужая");  // only in another event
  EXPECT_TRUE(journalRows(db, u("1R"), other).empty());
  EXPECT_EQ(describeFilters(none), u("Запрос: Все"));
  FilterChoice two;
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
  for (const auto& [n, text] : cases) EXPECT_EQ(deleteQuestion(n, {}, {}), u(text)) << n;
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
  EXPECT_EQ(rows[0].sortKey(), QStringLiteral("46095.37500000"));
  const auto ids = journalIds(db, u("1R"), {});
  EXPECT_EQ(journalRowsOf(db, {ids[1], ids[0]})[1].judge, QStringLiteral("7"));
}
