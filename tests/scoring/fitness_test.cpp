/*
 * Checks the fitness-test marks on their way from cell text to stored places. The first tests call
 * the helpers that sum cells, format totals and turn stored marks into cell text. The FitnessStore
 * tests build a small event in a database, call save or rankGroup on it and read the GIRLS rows
 * back. save writes marks and total to an entry, and to the same person's other fitness entries
 * unless told not to, then ranks the groups it touched; rankGroup places one group from the totals
 * already stored.
 */
#include <gtest/gtest.h>

#include "data/fields.h"
#include "data/records.h"
#include "scoring/aerobics/cells.h"
#include "scoring/fitness/sheet.h"
#include "scoring/fitness/store.h"
#include "scoring/rhythmic/store.h"
#include "support/builder.h"

using data::Table;
using namespace scoring::fitness;
using support::Sport;

TEST(Fitness, TotalOfTheCountedCells) {
  EXPECT_EQ(total({QStringLiteral("8.5"), QString(), QStringLiteral("9.0")}), 17.5f);
  // totalText may use a comma or a point, so the comma is replaced before comparing.
  EXPECT_EQ(totalText(17.5f).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("17.5"));
  EXPECT_EQ(total({}), 0.0f);
  EXPECT_EQ(totalText(0.0f).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("0.0"));
  // A text without a number counts 0; a decimal comma reads as a point.
  EXPECT_EQ(total({QStringLiteral("abc"), QStringLiteral("7,5")}), 7.5f);
  // Two-decimal marks: the sum rounds to one decimal, halves away from zero.
  EXPECT_EQ(totalText(total({QStringLiteral("8.25"), QStringLiteral("9.2")}))
                .replace(QLatin1Char(','), QLatin1Char('.')),
            QStringLiteral("17.5"));
  EXPECT_DOUBLE_EQ(storedTotal(QStringLiteral("17,5")), 17.5);
}

// Each stored value goes through markText, and a non-empty text then goes through normaliseCell
// and cellValue back to a number. Zero and Null both show as an empty cell, so they skip the way
// back.
TEST(Fitness, StoredMarksShowAsTheirCellsKeepThem) {
  struct Case {
    QVariant stored;
    const char* shown;
  } cases[] = {{10.0, "10.0"},   {7.0, "7.0"},   {12.5, "12.50"},  {0.5, "0.5"},
               {9.75, "9.75"},   {8.5, "8.5"},   {12.25, "12.25"}, {0.0, ""},
               {QVariant(), ""}, {25.0, "25.0"}, {100.0, "100.0"}, {150.5, "150.5"}};
  for (const Case& c : cases) {
    const QString shown = markText(c.stored);
    EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.stored.toString().toStdString();
    // Leaving the cell keeps the stored value.
    if (!shown.isEmpty()) {
      // For example 12.5 shows as "12.50", which must read as 12.5 again; otherwise passing
      // through a cell would change its mark.
      EXPECT_DOUBLE_EQ(
          cellValue(scoring::aerobics::normaliseCell(shown, scoring::aerobics::CellRule::Fitness)),
          c.stored.toDouble())
          << c.shown;
    }
  }
}

// ---------------------------------------------------------------- store

namespace {

// The order of the fields matters: ev is made from b, day from ev, and db refers to b's database,
// so b must come first.
struct FitnessStore : ::testing::Test {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  data::Database& db = b.database();
  // Shared by the entries girl() makes, so those with the same name count as one person until a
  // test overrides a field.
  const data::FieldValues who{{"GIRL_DOB", QStringLiteral("2010")},
                              {"GIRL_CITY", QStringLiteral("Вельск")},
                              {"GIRL_TEAM", QStringLiteral("Олимп")},
                              {"GIRL_COACH", QStringLiteral("Петрова")}};

  // Each call adds another group with the same name and three counted tests, so tests tell groups
  // apart by key.
  support::Node group(Sport s = Sport::Fitness) {
    return day.group(QStringLiteral("ОФП"), s, {{"FLOW_OFP_N", 3}});
  }
  // Each call asks for a flow of its own, so girls of one group are still ranked together across
  // those calls. Values in more win over those in who.
  support::Node girl(const support::Node& g, const data::FieldValues& more = {}) {
    return g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, support::overlay(who, more));
  }
  // Reads the row anew on each call, so it sees what save or rankGroup has just written. The
  // result is dereferenced directly, so the key must belong to an existing row.
  QVariant field(const support::Node& girl, const QString& f) {
    return db.first(Table::GIRLS, data::keyIs(Table::GIRLS, girl.key))->value(f);
  }
  QVariant field(const support::Node& girl, const char* f) {
    return field(girl, QString::fromLatin1(f));
  }
  // n counts from 1: test(1) holds the first mark given to save.
  QString test(int n) { return scoring::rhythmic::slotField(fld::GIRL_RESULT_OFP1, n); }
};

}  // namespace

TEST_F(FitnessStore, SaveWritesTheCountedTestsAndTheTotal) {
  // Tests 4 and 15 lie past the group's count of 3, so their preset marks show whether save leaves
  // such columns alone.
  const auto anna = girl(group(), {{"GIRL_RESULT_OFP4", 6.0}, {"GIRL_RESULT_OFP15", 5.0}});
  const auto r = save(db, anna.key, {8.5, 0.0, 9.0}, 17.5, false);
  EXPECT_EQ(r.written, QStringList{anna.key});
  EXPECT_DOUBLE_EQ(field(anna, fld::GIRL_RESULT).toDouble(), 17.5);
  EXPECT_DOUBLE_EQ(field(anna, test(1)).toDouble(), 8.5);
  // Null also converts to 0.0, so this check is what proves that a zero mark is really stored.
  EXPECT_FALSE(field(anna, test(2)).isNull());
  EXPECT_EQ(field(anna, test(2)).toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(field(anna, test(3)).toDouble(), 9.0);
  // Tests past the group's count keep what they hold.
  EXPECT_DOUBLE_EQ(field(anna, test(4)).toDouble(), 6.0);
  EXPECT_DOUBLE_EQ(field(anna, test(15)).toDouble(), 5.0);
  EXPECT_TRUE(field(anna, test(5)).isNull());
  EXPECT_EQ(field(anna, fld::GIRL_POS).toInt(), 1);
}

// The same person in two fitness-test groups and in an aerobics group:
// both fitness entries get the marks and both groups are ranked; the
// aerobics entry keeps its own; with Check3 only the entry itself.
TEST_F(FitnessStore, SamePersonCopiesStayInTheDiscipline) {
  const auto g1 = group(), g2 = group(), aer = group(Sport::Aerobics);
  const auto anna = girl(g1);
  const auto twin = girl(g2, {{"GIRL_NAME", QStringLiteral("АННА")}});  // case is ignored
  // Her 20.0 beats the copied 17.5, so the twin's place 2 below shows that the second group was
  // ranked with the new total.
  const auto rival =
      g2.flow(QStringLiteral("П2")).girl(QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 20.0}});
  const auto dancer = girl(aer, {{"GIRL_RESULT", 15.0}, {"GIRL_POS", 1}});
  const auto r = save(db, anna.key, {8.5, 0.0, 9.0}, 17.5, false);
  EXPECT_EQ(r.written, (QStringList{anna.key, twin.key}));
  EXPECT_EQ(r.groups, (QStringList{g1.key, g2.key}));
  EXPECT_DOUBLE_EQ(field(twin, fld::GIRL_RESULT).toDouble(), 17.5);
  EXPECT_DOUBLE_EQ(field(twin, test(3)).toDouble(), 9.0);
  EXPECT_EQ(field(twin, fld::GIRL_POS).toInt(), 2);
  EXPECT_EQ(field(rival, fld::GIRL_POS).toInt(), 1);
  EXPECT_DOUBLE_EQ(field(dancer, fld::GIRL_RESULT).toDouble(), 15.0);
  EXPECT_TRUE(field(dancer, test(1)).isNull());

  // With true as the last argument the twin keeps 17.5 while Anna's own entry gets 3.0.
  const auto only = save(db, anna.key, {1.0, 1.0, 1.0}, 3.0, true);
  EXPECT_EQ(only.written, QStringList{anna.key});
  EXPECT_EQ(only.groups, QStringList{g1.key});
  EXPECT_DOUBLE_EQ(field(twin, fld::GIRL_RESULT).toDouble(), 17.5);
}

// A Null city is written as empty text in the entry's own row; entries with
// an empty or Null city belong to the same person, another city does not.
TEST_F(FitnessStore, NullIdentityFieldsMatchEmptyOnes) {
  const auto anna = girl(group(), {{"GIRL_CITY", QVariant()}});
  const auto empty = girl(group(), {{"GIRL_CITY", QStringLiteral("")}});
  const auto null = girl(group(), {{"GIRL_CITY", QVariant()}});
  const auto other = girl(group(), {{"GIRL_CITY", QStringLiteral("Котлас")}});
  const auto r = save(db, anna.key, {5.0}, 5.0, false);
  EXPECT_EQ(r.written, (QStringList{anna.key, empty.key, null.key}));
  EXPECT_EQ(field(anna, fld::GIRL_CITY), QVariant(QStringLiteral("")));
  EXPECT_TRUE(field(null, fld::GIRL_CITY).isNull());  // only the own row is tidied
  EXPECT_TRUE(field(other, fld::GIRL_RESULT).isNull());
}

// With skipping on, a tie uses up places: 10, 9, 9, 9, 8 gives 1, 2, 2, 2 and then 5; with it off
// the last is 3. The second case has its totals out of order, so places must return to the right
// rows.
TEST_F(FitnessStore, PlacesWithTies) {
  struct Case {
    std::vector<QVariant> totals;
    std::vector<QVariant> skip, next;
  } cases[] = {
      {{10.0, 9.0, 9.0, 9.0, 8.0}, {1, 2, 2, 2, 5}, {1, 2, 2, 2, 3}},
      {{9.0, 10.0, 8.0, 9.0}, {2, 1, 4, 2}, {2, 1, 3, 2}},
      // No total: the place stays (3); 0 or less: no place.
      {{QVariant(), 0.0, -2.0, 7.5},
       {3, QVariant(), QVariant(), 1},
       {3, QVariant(), QVariant(), 1}},
  };
  for (const Case& c : cases)
    for (bool on : {true, false}) {
      // A new group for each round keeps entries of earlier rounds out of the ranking.
      const auto g = group();
      std::vector<support::Node> girls;
      // The flow names alternate between П0 and П1, so ties also cross flows. Each entry starts at
      // place 3, which lets a kept place be told from a cleared one.
      for (size_t i = 0; i < c.totals.size(); ++i)
        girls.push_back(g.flow(QStringLiteral("П%1").arg(i % 2))
                            .girl(QStringLiteral("У%1").arg(i), int(i) + 1,
                                  {{"GIRL_RESULT", c.totals[i]}, {"GIRL_POS", 3}}));
      // The setting belongs to the event row and has to be written before rankGroup runs.
      db.update(Table::EVENTS, b.row(ev).id(), {{QLatin1StringView(fld::EVENT_SKIP_POS), on}});
      ASSERT_TRUE(rankGroup(db, g.key));
      for (size_t i = 0; i < girls.size(); ++i)
        EXPECT_EQ(field(girls[i], fld::GIRL_POS), on ? c.skip[i] : c.next[i])
            << i << (on ? " skipping" : " next");
    }
}

// The entry marked GIRL_ART_VK has the highest total, 10.0, yet gets 1001, and the other two take
// 1 and 2 as if it were absent.
TEST_F(FitnessStore, OutOfCompetitionEntriesArePlacedApart) {
  const auto g = group();
  const auto a = girl(g, {{"GIRL_RESULT", 9.0}});
  const auto vk = girl(g, {{"GIRL_RESULT", 10.0}, {"GIRL_ART_VK", true}});
  const auto c = girl(g, {{"GIRL_RESULT", 8.0}});
  ASSERT_TRUE(rankGroup(db, g.key));
  EXPECT_EQ(field(a, fld::GIRL_POS).toInt(), 1);
  EXPECT_EQ(field(c, fld::GIRL_POS).toInt(), 2);
  EXPECT_EQ(field(vk, fld::GIRL_POS).toInt(), 1001);
}
