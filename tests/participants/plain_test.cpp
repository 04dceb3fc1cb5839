/*
 * Checks the renumbering of a group's entries and the type-ahead lists against small databases
 * built row by row. The numbering tests make flows and entries in a chosen order, run a
 * calculation on the group's key and read the start numbers back from the rows. The type-ahead
 * test loads its lists once from the whole database, then finds items by typed prefix; the index
 * found gives both the text and the person.
 */
#include <gtest/gtest.h>
#include <map>

#include "data/fields.h"
#include "participants/numbers.h"
#include "participants/typeahead.h"
#include "support/builder.h"

using namespace participants;
using data::Table;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// ---------------------------------------------------------------- start numbers

struct Numbers : ::testing::Test {
  // Declared before day, whose initializer already uses it: members are built in the order of
  // declaration.
  support::Builder b;
  support::Node day = b.event(S("Кубок")).day(S("1-й день"));
  qint64 number(const support::Node& girl) { return girl.row().integer(fld::GIRL_START_N); }
};

TEST_F(Numbers, FlowsInTheOrderTheyWereMadeEntriesByTheirOldNumbers) {
  auto g = day.group(S("Группа: Дети"));
  auto a = g.flow(S("Поток 1"));
  auto bb = g.flow(S("Поток 2"));
  // Old number 3 of the second flow lies between 2 and 5 of the first. Sorting the whole group by
  // old number alone would give it 4, not 5.
  auto a1 = a.girl(S("А1"), 1), a2 = a.girl(S("А2"), 2), a5 = a.girl(S("А5"), 5);
  auto b3 = bb.girl(S("Б3"), 3), b7 = bb.girl(S("Б7"), 7, {{"GIRL_PERFORM", false}});
  auto none = a.girl(S("Без"), 0, {{"GIRL_START_N", QVariant()}});
  const Numbering n = calcNumbers(b.database(), g.key);
  EXPECT_EQ(n.size(), 6u);
  EXPECT_EQ(number(none), 1) << "an entry without a number comes first";
  EXPECT_EQ(number(a1), 2);
  EXPECT_EQ(number(a2), 3);
  EXPECT_EQ(number(a5), 4);
  EXPECT_EQ(number(b3), 5);
  EXPECT_EQ(number(b7), 6) << "not performing, numbered all the same";
}

TEST_F(Numbers, TwelveFlowsByTheirNumbersNotTheirKeyTexts) {
  auto g = day.group(S("Группа: Дети"));
  std::vector<support::Node> girls;
  for (int k = 1; k <= 12; ++k) {
    auto f = g.flow(S("Поток %1").arg(k));
    // Old numbers run against the flows' order.
    girls.push_back(f.girl(S("Э%1").arg(k), 100 - k));
  }
  // The keys cross from one digit to two: "10S" sorts before "2S" as text.
  calcNumbers(b.database(), g.key);
  // Entry k began with 100 - k, so the twelfth held the smallest number, 88, and must still get
  // 12.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(number(girls[size_t(k - 1)]), k) << k;
  // An entry whose flow was deleted stays under the group: numbered in
  // the place of its old flow.
  auto gone = g.flow(S("Поток 13"));
  auto orphan = gone.girl(S("Сирота"), 1);
  auto last = g.flow(S("Поток 14")).girl(S("Последняя"), 1);
  // Flow 14 was made before this removal, so the orphan's old flow keeps a definite place between
  // flows 12 and 14.
  b.database().remove(Table::SUBFLOWS, gone.id);
  calcNumbers(b.database(), g.key);
  EXPECT_EQ(number(orphan), 13);
  EXPECT_EQ(number(last), 14);
}

TEST_F(Numbers, ByTimeThenByTheFlowNumberAsANumber) {
  auto g = day.group(S("Группа: Дети"));
  std::map<int, support::Node> girls;
  // Made last to first, all at one time: only the flow number decides.
  for (int k = 12; k >= 1; --k)
    girls.emplace(k, g.flow(S("10:00-10:30 Поток %1").arg(k)).girl(S("Э%1").arg(k), 1));
  // The highest flow number with the earliest time takes 1 and moves the entry of flow k to k + 1.
  auto early = g.flow(S("09:00-09:30 Поток 20")).girl(S("Рано"), 5);
  // A break lies between the two times but has no entries, so it uses up no number.
  b.flow(g, S("09:30-09:40 Перерыв"), {}, QLatin1Char('K'));
  auto stray = day.group(S("Группа: Другая")).flow(S("Поток 1")).girl(S("Чужая"), 9);
  calcNumbersFlowChange(b.database(), g.key);
  EXPECT_EQ(number(early), 1);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(number(girls.at(k)), k + 1) << k;
  EXPECT_EQ(number(stray), 9);
}

// ---------------------------------------------------------------- type-ahead

TEST(TypeAheadLists, NamesInOrderThenMembersQuotesStraightened) {
  support::Builder b;
  auto f = b.event(S("Кубок")).day(S("1-й день")).group(S("Группа")).flow(S("Поток 1"));
  f.girl(S("Анна"), 1, {{"GIRL_CITY", S("Тверь")}, {"GIRL_TEAM", S("«Олимп»")}});
  auto t = f.girl(S("«Грация»"), 2, {{"GIRL_POST", S("Ильина")}});
  t.team({S("Алла"), S("Ася"), QString(), QString(), QString(), QString(), S("Седьмая")},
         {{"TEAM_DOB1", "2011"}, {"TEAM_CATEGORY1", S("КМС")}});
  // A name of blanks gives no item: four entries, three names.
  f.girl(S("  "), 3);
  f.girl(S("аня"), 4, {{"GIRL_CITY", S("тула")}});
  TypeAhead ta;
  ta.load(b.database());
  // Entries by name, then the first six members of each team (empty
  // member names included, the seventh left out).
  ASSERT_EQ(ta.size(TypeAhead::Names), 3 + 6);
  EXPECT_EQ(ta.text(TypeAhead::Names, 0), S("\"Грация\""));
  EXPECT_EQ(ta.text(TypeAhead::Names, 1), S("Анна"));
  EXPECT_EQ(ta.text(TypeAhead::Names, 2), S("аня"));
  EXPECT_EQ(ta.find(TypeAhead::Names, S("АН")), 1);
  EXPECT_EQ(ta.find(TypeAhead::Names, S("аня")), 2);
  EXPECT_EQ(ta.find(TypeAhead::Names, S("Анна К")), -1) << "a shorter item never matches";
  EXPECT_EQ(ta.find(TypeAhead::Names, S("\"г")), 0);
  // Entries fill indexes 0 to 2, so a member's index is 3 or more.
  const int alla = ta.find(TypeAhead::Names, S("ал"));
  ASSERT_GE(alla, 3);
  EXPECT_EQ(ta.person(alla).grade, S("КМС"));
  EXPECT_EQ(ta.person(alla).dob, "2011");
  EXPECT_TRUE(ta.person(alla).key.isEmpty());
  EXPECT_EQ(ta.find(TypeAhead::Names, S("се")), -1);
  EXPECT_EQ(ta.person(1).city, S("Тверь"));
  EXPECT_EQ(ta.person(1).club, S("«Олимп»")) << "kept as stored beside the name";
  EXPECT_EQ(ta.text(TypeAhead::Clubs, ta.find(TypeAhead::Clubs, S("\"о"))), S("\"Олимп\""));
  EXPECT_EQ(ta.find(TypeAhead::Cities, S("ТУ")), ta.find(TypeAhead::Cities, S("тул")));
  EXPECT_EQ(ta.text(TypeAhead::Posts, ta.find(TypeAhead::Posts, S("и"))), S("Ильина"));
  // An empty text begins every item, yet it must find none.
  EXPECT_EQ(ta.find(TypeAhead::Cities, QString()), -1);

  TypeAhead empty;
  support::Builder none;
  empty.load(none.database());
  EXPECT_EQ(empty.find(TypeAhead::Names, S("А")), -1);
}

}  // namespace
