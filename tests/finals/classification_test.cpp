/*
 * Sorts gymnasts into classes and grades by birth year, sex and grade text, and checks the results
 * section made from that. The first test feeds single rows to finals::placementOf; the others
 * build an event through support::Builder, run finals::classify on it and read the database back.
 * The new groups, flows and copied entries land in the same tables as the source event, so a
 * whole-table count covers both. Later tests run it twice, delete the section and break a run
 * halfway.
 */
#include <gtest/gtest.h>

#include "data/fields.h"
#include "data/records.h"
#include "finals/classification.h"
#include "support/builder.h"

using data::Table;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One row of input fields with the placement expected from it; grade_ is not compared when
// classIndex is -1.
struct Case {
  const char* dob;
  const char* grade;
  QVariant boy;
  int classIndex;  // -1: left out
  int grade_;
};

// Competition year 2024, by hand from the class and grade tables.
TEST(Classification, PlacesEntriesByBirthYearSexAndGrade) {
  // Age is 2024 minus the birth year, whatever the month: 05.06.2010 and 2010 both give 14 and
  // class 7, 2014 gives 10 and class 5, and 1994 gives 30, the last age still placed.
  const Case cases[] = {
      {"2014", "КМС", false, 5, 7},         // Девушки (10 лет)
      {"05.06.2010", "2ю", false, 7, 2},    // Юниорки (13-15), 2 юношеский
      {"2010", " кмс ", false, 7, 7},       // case and blanks
      {"2017", "Юн", false, 2, 0},          // Девочки (7 лет), Юный гимнаст
      {"2012", "2", false, 6, 5},           // 11-12, 2 спортивный
      {"1994", "МС", false, 8, 8},          // the oldest year of the class
      {"2006", "1 юношеский", true, 9, 3},  // Мужчины - 18 лет и старше
      {"2021", "3ю", true, 0, 1},     // Мальчики (6 лет и младше): 2018..2021
      {"1993", "МС", false, -1, 0},   // born before Y-30
      {"2014", "б/р", false, -1, 0},  // no grade fits
      {"2014", "", false, -1, 0},          {"", "КМС", false, -1, 0},
      {"2014", "КМС", QVariant(), -1, 0},  // no sex flag
      {"2022", "КМС", false, -1, 0},       // too young
  };
  support::Builder b;
  auto f = b.event(S("Кубок")).day(S("1")).group(S("g"), Sport::Artistic).flow(S("f"));
  int n = 0;
  for (const Case& c : cases) {
    auto g =
        f.girl(S("x"), ++n,
               {{"GIRL_DOB", S(c.dob)}, {"GIRL_CATEGORY", S(c.grade)}, {"GIRL_ART_BOY", c.boy}});
    const auto p = finals::placementOf(g.row(), 2024);
    SCOPED_TRACE(QString(S(c.dob) + S(" / ") + S(c.grade)).toStdString());
    // A row that must stay unplaced ends its round here, before p is dereferenced.
    if (c.classIndex < 0) {
      EXPECT_FALSE(p.has_value());
      continue;
    }
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->boys, c.boy.toBool());
    EXPECT_EQ(p->classIndex, c.classIndex);
    EXPECT_EQ(p->grade, c.grade_);
  }
}

// Six entries on the second day, five of which can be placed. Анна and Ева share a class and grade
// although "КМС" is written in different case, so the five make four groups.
struct Fixture {
  support::Builder b;
  QString eventKey;
  Fixture() {
    auto ev =
        b.event(S("Кубок"), {{"EVENT_START", S("01.03.2024")}, {"EVENT_END", S("02.03.2024")}});
    eventKey = ev.key;
    ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}, {"DATE_N", 1}});
    auto d2 = ev.day(S("2-й день"), {{"DATE_VALUE", S("02.03.2024")}, {"DATE_N", 2}});
    auto f = d2.group(S("Команда"), Sport::Artistic, {{"FLOW_ART_AGE_NUMBER", 11}}).flow(S("П1"));
    auto girl = [&](const char* name, const char* dob, const char* grade, bool boy, int n) {
      return f.girl(S(name), n,
                    {{"GIRL_DOB", S(dob)}, {"GIRL_CATEGORY", S(grade)}, {"GIRL_ART_BOY", boy}});
    };
    girl("Анна", "2014", "КМС", false, 1);
    girl("Вера", "2014", "1ю", false, 2);
    girl("Галя", "2010", "МС", false, 3);
    girl("Борис", "2012", "2ю", true, 4);
    girl("Дина", "2014", "б/р", false, 5);  // left out
    auto a2 = girl("Ева", "2014", "кмс", false, 6);
    a2.marks({{"RES_V1D1", 2.5}});
    // Ева alone has a result and a RES row, so a second RES row after a run is the copy of hers.
    b.database().update(Table::GIRLS, a2.id, {{"GIRL_RESULT", 12.5}});
  }
  data::Database& db() { return b.database(); }
  // Names the groups of the results section in FLOW_ID order. The second dot-separated part of a
  // group's full key decides: in a.bV.c that part is bV, which ends in V, so the group is kept.
  // The source group Команда drops out this way.
  QStringList groupNames() {
    QStringList out;
    for (const data::Row& r : db().select(Table::FLOWS, data::Where(), QStringLiteral("FLOW_ID")))
      if (data::fullKeyOfNode(db(), r.text("FLOW_KEY")).section('.', 1, 1).endsWith('V'))
        out << r.text("FLOW_FULLNAME");
    return out;
  }
};

TEST(Classification, MakesOneGroupPerClassAndGradeInPassOrder) {
  Fixture fx;
  std::vector<int> steps;
  const auto c = finals::classify(fx.db(), fx.eventKey, 2024, true,
                                  [&](int s, const QString&) { steps.push_back(s); });
  // Girls come before boys, then the higher class number, then the higher grade: class 7 with
  // grade 8, class 5 with grade 7, class 5 with grade 3, and the boys last.
  EXPECT_EQ(fx.groupNames(),
            (QStringList{S("09:00-09:00 Группа: Юниорки (13-15 лет), МС. Финал"),
                         S("09:00-09:00 Группа: Девушки (10 лет), КМС. Финал"),
                         S("09:00-09:00 Группа: Девушки (10 лет), 1 юношеский разряд. Финал"),
                         S("09:00-09:00 Группа: Юноши (12-13 лет), 2 юношеский разряд. Финал")}));
  ASSERT_EQ(c.groups.size(), 4u);
  EXPECT_EQ(c.groups[1].entries, 2);  // Анна and Ева
  EXPECT_EQ(c.total, 6);
  EXPECT_EQ(c.distributed, 5);
  EXPECT_EQ(c.missing, QStringList{S("Дина, 2014, б/р")});
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 40);

  const auto sec = fx.b.row(Table::DATES, c.sectionKey);
  EXPECT_EQ(sec.text("DATE_NAME"), S("Итоги: 01.03.2024-02.03.2024, Кубок"));
  // The section is dated by the event's end, and its DATE_N of 100 lies well above the days' own 1
  // and 2.
  EXPECT_EQ(sec.text("DATE_VALUE"), S("02.03.2024"));
  EXPECT_EQ(sec.integer("DATE_N"), 100);
  EXPECT_TRUE(sec.yes("DATE_ART"));
  // The second group's flow starts five minutes after the first.
  const auto flow2 = fx.b.row(Table::SUBFLOWS, c.groups[1].flowKey);
  EXPECT_EQ(flow2.text("SUBFLOW_FULLNAME"), S("09:05-09:05 Команда № "));
  const auto g2 = fx.b.row(Table::FLOWS, c.groups[1].groupKey);
  EXPECT_TRUE(g2.yes("FLOW_ART_FIG"));
  // The group carries the class number of its entries, 5, and not the source group's 11; the birth
  // year below is 2024 - 10.
  EXPECT_EQ(g2.integer("FLOW_ART_AGE_NUMBER"), 5);
  EXPECT_EQ(g2.text("FLOW_AGE_FROM"), S("2014"));
  // Marks travel with the quiet paste since one entry has a result.
  EXPECT_EQ(fx.db().count(Table::RES), 2);
  EXPECT_NE(finals::classificationMessage(c).indexOf(S("Дина, 2014, б/р")), -1);
}

// A U+001F inside a field is the field's own text: grade "КМС\x1Fх" is
// classified, birth "2014\x1FКМС" with grade "х" is not, and stays listed
// as missing.
TEST(Classification, FieldsThatDifferOnlyWhereASeparatorFallsStayApart) {
  support::Builder b;
  auto ev = b.event(S("Кубок"), {{"EVENT_START", S("01.03.2024")}});
  auto f = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}, {"DATE_N", 1}})
               .group(S("Команда"), Sport::Artistic, {{"FLOW_ART_AGE_NUMBER", 11}})
               .flow(S("П1"));
  const QString us(QChar(0x1F));
  // Joined with U+001F, the name, birth and grade of both entries would give one and the same
  // string, so a key built that way would take the two for one.
  f.girl(S("А"), 1,
         {{"GIRL_DOB", S("2014")},
          {"GIRL_CATEGORY", S("КМС") + us + S("х")},
          {"GIRL_ART_BOY", false}});
  f.girl(S("А"), 2,
         {{"GIRL_DOB", S("2014") + us + S("КМС")},
          {"GIRL_CATEGORY", S("х")},
          {"GIRL_ART_BOY", false}});
  const auto c = finals::classify(b.database(), ev.key, 2024, false);
  EXPECT_EQ(c.total, 2);
  EXPECT_EQ(c.distributed, 1);
  EXPECT_EQ(c.missing, QStringList{S("А, 2014") + us + S("КМС, х")});
}

TEST(Classification, ARunAgainReplacesTheWholeSection) {
  Fixture fx;
  const auto first = finals::classify(fx.db(), fx.eventKey, 2024, false);
  const auto second = finals::classify(fx.db(), fx.eventKey, 2024, false);
  // The first section must be gone, and its five copies must not be read as fresh entries, or the
  // counts below would grow with a second run.
  EXPECT_FALSE(data::rowByKey(fx.db(), first.sectionKey).has_value());
  EXPECT_EQ(second.distributed, 5);
  EXPECT_EQ(fx.groupNames().size(), 4);
  EXPECT_EQ(fx.db().count(Table::RES), 2);
  for (const auto& g : first.groups)
    EXPECT_EQ(fx.db().count(Table::GIRLS, data::Where::eq("GIRL_PARENT", g.flowKey)), 0);
}

TEST(Classification, DeletingTheSectionLeavesNoRowBeneathIt) {
  Fixture fx;
  const auto c = finals::classify(fx.db(), fx.eventKey, 2024, false);
  // The full key is fetched while the row still exists, since it is needed after the delete to
  // look for leftovers.
  const QString full = data::fullKeyOfNode(fx.db(), c.sectionKey);
  ASSERT_TRUE(data::deleteNode(fx.db(), c.sectionKey));
  for (Table t : {Table::FLOWS, Table::SUBFLOWS, Table::GIRLS})
    EXPECT_EQ(fx.db().count(t, data::branchOf(t, full)), 0);
  EXPECT_EQ(fx.db().count(Table::RES), 1);  // the qualification's own
  EXPECT_EQ(fx.db().count(Table::GIRLS), 6);
}

TEST(Classification, AFailureMidRunLeavesTheDatabaseAsItWas) {
  Fixture fx;
  // Holds one snapshot per table by position; the loop at the end walks the same table list, so
  // the two lists must stay in step.
  std::vector<std::vector<QVariantList>> before;
  for (Table t : {Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::RES})
    before.push_back(support::snapshot(fx.db(), t));
  // The third flow is refused.
  fx.db().exec(QStringLiteral(
      "CREATE TRIGGER boom BEFORE INSERT ON SUBFLOWS WHEN (SELECT COUNT(*) FROM SUBFLOWS) >= 3 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_THROW(finals::classify(fx.db(), fx.eventKey, 2024, false), data::DbError);
  size_t i = 0;
  for (Table t : {Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::RES}) {
    EXPECT_EQ(support::describeDiff(fx.db(), t, before[i], support::snapshot(fx.db(), t)),
              QString())
        << i;
    ++i;
  }
}

}  // namespace
