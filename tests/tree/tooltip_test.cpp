/*
 * Checks the text of an entry's tooltip card and the rules that choose its form. Card writes one
 * group, flow and entry to a database, reads the rows back and fills the input that
 * girlToolTipText and entryKindOf take, so most tests only state fields and the exact text
 * expected. The last test goes through SetGirlToolTip instead, with a filled list widget, where
 * the node kind and the number of selected rows decide between a hint, a card and nothing. Tests
 * that expect decimal numbers create a CLocale before they format anything.
 */
#include <gtest/gtest.h>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "fixture.h"
#include "platform/settings.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"
#include "tree/tooltip.h"

using namespace tree;
using data::Table;

namespace {

// The expected cards are spelled out with these two: S is the rule of 20 em dashes between blocks,
// N the line break. Both are compared exactly, so a missing or doubled break fails a test.
const QString S = QString(20, QChar(0x2014));
const QString N = QStringLiteral("\r\n");

// One entry in a group of its own, and the card's input as the list shows it.
struct Card : Fixture {
  data::NewRow ev, day, grp, fl, entry;
  // The input keeps plain pointers into these optionals, so they have to live as long as it does.
  // A copied Card would still point into the one it was copied from.
  std::optional<data::Row> groupRow, girlRow, teamRow;
  ToolTipInput in;
  Card(data::FieldValues groupFields, data::FieldValues girlFields,
       data::FieldValues teamFields = {}) {
    ev = event("E");
    // The member day hides the base's method of the same name, so the call has to be qualified.
    day = Fixture::day(ev, "D");
    grp = group(day, QStringLiteral("10:00-11:00 Группа: Юниорки"), groupFields);
    fl = flow(grp, QStringLiteral("Поток 1"));
    entry = girl(fl, QStringLiteral("?"), 1, girlFields);
    // Without team fields no TEAMS row is written, the lookup below finds nothing and the input's
    // team stays null. The parameter is taken by value because the parent key is appended to it.
    if (!teamFields.empty()) {
      teamFields.emplace_back("TEAM_PARENT", entry.key);
      db->insert(Table::TEAMS, teamFields);
    }
    groupRow = row(Table::FLOWS, grp.key);
    girlRow = row(Table::GIRLS, entry.key);
    teamRow = db->first(Table::TEAMS, data::Where::eq("TEAM_PARENT", entry.key));
    // The cells come from the function that makes the list's own rows, so the card is tested on
    // what the list would hold.
    const ListRow r = makeListRow(*girlRow, QStringLiteral("Поток 1"), fl.key);
    for (const QString& c : r.cells) in.cells << c;
    in.group = &*groupRow;
    in.girl = &*girlRow;
    in.team = teamRow ? &*teamRow : nullptr;
    in.discipline = core::Discipline::fromFlow(*groupRow);
  }
  QString text() const { return girlToolTipText(in); }
};

// Position 1001 marks an apparatus result as out of competition and prints "(ВК)" in place of a
// number. V2 has no result and V4 has 0.0, and neither gets a line.
TEST(ToolTip, IndividualWithPlacesAndOutOfCompetition) {
  CLocale c;
  Card k({{"FLOW_OFP", false}, {"FLOW_GROUP", 0}}, {{"GIRL_NAME", QStringLiteral("Иванова Анна")},
                                                    {"GIRL_DOB", QStringLiteral("2012")},
                                                    {"GIRL_CITY", QStringLiteral("Тверь")},
                                                    {"GIRL_TEAM", QStringLiteral("Олимп")},
                                                    {"GIRL_COACH", QStringLiteral("Петрова")},
                                                    {"GIRL_CATEGORY", QStringLiteral("КМС")},
                                                    {"GIRL_POS", 1},
                                                    {"GIRL_RESULT", 25.5},
                                                    {"GIRL_RESULT_V1", 12.5},
                                                    {"GIRL_POS_V1", 2},
                                                    {"GIRL_RESULT_V3", 13.0},
                                                    {"GIRL_POS_V3", 1001},
                                                    {"GIRL_RESULT_V4", 0.0}});
  EXPECT_EQ(k.text(), "Иванова Анна, 2012 год" + N + S + N + "Город: \tТверь" + N +
                          "Клуб: \tОлимп" + N + "Тренер: \tПетрова" + N + "Разряд: \tКМС" + N + S +
                          N + "Результаты:\t25.500\t   (1 место)" + N + S + N +
                          "Б.П.: \t\t12.500\t   (2 место)" + N + "Обруч: \t\t13.000\t   (ВК)");
}

// With no overall place the card stops after the first rule, although V1 holds 9.0. A city of two
// spaces counts as blank and gets no line.
TEST(ToolTip, IndividualWithoutPlaceShowsTheHeaderOnly) {
  Card k({{"FLOW_OFP", false}}, {{"GIRL_NAME", QStringLiteral("Анна")},
                                 {"GIRL_DOB", QStringLiteral("2012")},
                                 {"GIRL_CITY", QStringLiteral("  ")},
                                 {"GIRL_RESULT_V1", 9.0}});
  EXPECT_EQ(k.text(), "Анна, 2012 год" + N + S);
}

// The second rule closes the block of city, club and coach even when that block is empty, and the
// last one stands although no apparatus line follows. Position 1002 is out of competition for the
// total, just as 1001 is for an apparatus.
TEST(ToolTip, OutOfCompetitionTotal) {
  CLocale c;
  Card k({{"FLOW_OFP", false}}, {{"GIRL_NAME", QStringLiteral("Анна")},
                                 {"GIRL_DOB", QStringLiteral("2012")},
                                 {"GIRL_POS", 1002},
                                 {"GIRL_RESULT", 20.0}});
  EXPECT_EQ(k.text(),
            "Анна, 2012 год" + N + S + N + S + N + "Результаты:\t20.000\t   (ВК)" + N + S);
}

// The numbers count the members printed, not their slots. Slot 1 gives "1. Аня", slot 2 is
// inactive, slot 3 is active but blank, so slot 14 becomes "2. Вика". The birth field is printed
// as stored, be it a year or a full date.
TEST(ToolTip, AestheticTeamListsActiveMembersOnly) {
  Card k({{"FLOW_EST", true}, {"FLOW_GROUP", 1}},
         {{"GIRL_NAME", QStringLiteral("Грация")},
          {"GIRL_CITY", QStringLiteral("Омск")},
          {"GIRL_COACH", QStringLiteral("Сидорова")},
          {"GIRL_POST", QStringLiteral("Орлова")},
          {"GIRL_IS_GROUP", 1}},
         {{"TEAM_MEMBER1", QStringLiteral("Аня")},
          {"TEAM_DOB1", QStringLiteral("2010")},
          {"TEAM_ACTIVE1", 1},
          {"TEAM_MEMBER2", QStringLiteral("Боря")},
          {"TEAM_ACTIVE2", 0},
          {"TEAM_MEMBER3", QStringLiteral("  ")},
          {"TEAM_ACTIVE3", 1},
          {"TEAM_MEMBER14", QStringLiteral("Вика")},
          {"TEAM_DOB14", QStringLiteral("01.02.2011")},
          {"TEAM_ACTIVE14", 1}});
  EXPECT_EQ(entryKindOf(k.in).memberSlots, 15);
  EXPECT_EQ(k.text(), "Команда: Грация" + N + S + N + "Город: \tОмск" + N + "Тренер: \tСидорова" +
                          N + "Постановщик: Орлова" + N + S + N + "Состав Команды:" + N +
                          "1. Аня, 2010 год" + N + "2. Вика, 01.02.2011 год");
}

TEST(ToolTip, TeamKindsAndSlots) {
  struct Case {
    const char* what;
    data::FieldValues group, girl;
    EntryKind kind;
    int members;
  };
  // Each case gives the group's fields, the entry's fields, and the kind and slot count they must
  // lead to. The two flags rank differently by discipline: in kata GIRL_IS_GROUP wins and turns a
  // kata group with 3 slots into a team with 9, while in aerobics without a category it changes
  // nothing and the entry stays individual. Men's categories 2 and 4 make a team even without the
  // flag.
  const Case cases[] = {
      {"duet",
       {{"FLOW_GROUP", 1}},
       {{"GIRL_IS_GROUP", 1}, {"GIRL_IS_GROUP_TYPE", 1}},
       EntryKind::Team,
       2},
      {"group of unknown type", {}, {{"GIRL_IS_GROUP", 1}}, EntryKind::Team, 9},
      {"men's groups", {{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 2}}, {}, EntryKind::Team, 6},
      {"men's category 4", {{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 4}}, {}, EntryKind::Team, 0},
      {"aerobics trio",
       {{"FLOW_AER", true}, {"FLOW_AER_CAT", 2}},
       {{"GIRL_IS_GROUP", 1}},
       EntryKind::AerobicsTeam,
       3},
      {"aerobics individual even as a group",
       {{"FLOW_AER", true}},
       {{"GIRL_IS_GROUP", 1}},
       EntryKind::Individual,
       0},
      {"kata group", {{"FLOW_KAT", true}, {"FLOW_KAT_TYPE", 1}}, {}, EntryKind::KataGroup, 3},
      {"a group entry in kata is a team",
       {{"FLOW_KAT", true}, {"FLOW_KAT_TYPE", 1}},
       {{"GIRL_IS_GROUP", 1}},
       EntryKind::Team,
       9},
  };
  for (const Case& c : cases) {
    data::FieldValues girl = c.girl;
    girl.emplace_back("GIRL_NAME", QStringLiteral("Х"));
    Card k(c.group, girl);
    const EntryKindInfo info = entryKindOf(k.in);
    EXPECT_EQ(info.kind, c.kind) << c.what;
    EXPECT_EQ(info.memberSlots, c.members) << c.what;
  }
  // A kata group is headed by its group's name, its members without a team row.
  Card k({{"FLOW_KAT", true}, {"FLOW_KAT_TYPE", 1}}, {{"GIRL_NAME", QStringLiteral("Х")}});
  // The heading takes what follows "Группа: " in "10:00-11:00 Группа: Юниорки" and leaves out the
  // entry's own name. With no team row the member title is still printed, with its line break and
  // nothing after it.
  EXPECT_EQ(k.text(), "Команда: Юниорки" + N + S + N + S + N + "Состав ката-группы:" + N);
}

// The same result fields get other labels for men: V3 is "Кольца" here and "Обруч" in the women's
// card above. A result without a stored place keeps its brackets with the number left blank, as
// for V4.
TEST(ToolTip, MensEntryUsesMensApparatus) {
  CLocale c;
  Card k({{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 0}}, {{"GIRL_NAME", QStringLiteral("Петров Иван")},
                                                     {"GIRL_DOB", QStringLiteral("2011")},
                                                     {"GIRL_POS", 3},
                                                     {"GIRL_RESULT", 30.0},
                                                     {"GIRL_RESULT_V3", 14.25},
                                                     {"GIRL_POS_V3", 3},
                                                     {"GIRL_RESULT_V4", 13.0}});
  EXPECT_EQ(k.text(),
            "Петров Иван, 2011 год" + N + S + N + S + N + "Результаты:\t30.000\t   (3 место)" + N +
                S + N + "Кольца: \t\t14.250\t   (3 место)" + N + "Палка: \t\t13.000\t   ( место)");
}

TEST(ToolTip, DisciplineDetails) {
  CLocale c;
  {  // kata: no total line, the final only when scored
    // No overall place is set, yet the results block appears, unlike in the individual card. 16.25
    // is exact in binary, so the expected 16.3 fixes rounding half up; half to even would give
    // 16.2.
    Card k({{"FLOW_KAT", true}}, {{"GIRL_NAME", QStringLiteral("Ким")},
                                  {"GIRL_DOB", QStringLiteral("2009")},
                                  {"GIRL_KAT_1_2_RES", 16.25},
                                  {"GIRL_KAT_1_2_POS", 2}});
    EXPECT_EQ(k.text(), "Ким, 2009 год" + N + S + N + S + N + "Результаты:" + N +
                            "1+2 круг:\t16.3\tместо: 2");
  }
  {  // aerobics: E, A and D always, the penalty when there is one
    // The total is the stored GIRL_RESULT and not a sum: 8.0 + 7.5 + 4.25 - 0.5 would be 19.25,
    // while the card shows 19.500. Scores have three decimals, the penalty two.
    Card k({{"FLOW_AER", true}}, {{"GIRL_NAME", QStringLiteral("Ли")},
                                  {"GIRL_DOB", QStringLiteral("2010")},
                                  {"GIRL_POS", 1},
                                  {"GIRL_RESULT", 19.5},
                                  {"GIRL_RESULT_AER_E", 8.0},
                                  {"GIRL_RESULT_AER_A", 7.5},
                                  {"GIRL_RESULT_AER_D", 4.25},
                                  {"GIRL_PENALTY_AER", 0.5}});
    EXPECT_EQ(k.text(), "Ли, 2010 год" + N + S + N + S + N + "Результаты:\t19.500\t   (1 место)" +
                            N + S + N + "Исполнение E:\t8.000" + N + "Артистизм A:\t7.500" + N +
                            "Сложность D:\t4.250" + N + "Сбавка:\t\t0.50");
  }
  {  // artistic team category: results without places even with no place stored
    // V1 does have a place stored, and it is left out along with the place of the total.
    Card k({{"FLOW_ART", true}, {"FLOW_ART_AGE_NUMBER", 11}}, {{"GIRL_NAME", QStringLiteral("Оля")},
                                                               {"GIRL_DOB", QStringLiteral("2008")},
                                                               {"GIRL_RESULT", 50.0},
                                                               {"GIRL_RESULT_V1", 12.5},
                                                               {"GIRL_POS_V1", 1}});
    EXPECT_EQ(k.text(), "Оля, 2008 год" + N + S + N + S + N + "Результаты:\t50.000" + N + S + N +
                            "Опорный:\t12.500");
  }
  {  // fitness tests: names padded, tabs by the name's length
    Card k({{"FLOW_OFP", true},
            {"FLOW_OFP_N", 3},
            {"FLOW_OFP_EX1", QStringLiteral("Бег")},
            {"FLOW_OFP_EX2", QStringLiteral("Подтягивания")},
            {"FLOW_OFP_EX3", QStringLiteral("Прыжок")}},
           {{"GIRL_NAME", QStringLiteral("Юля")},
            {"GIRL_DOB", QStringLiteral("2012")},
            {"GIRL_POS", 2},
            {"GIRL_RESULT_OFP1", 8.5},
            {"GIRL_RESULT_OFP2", 12.0}});
    // Names are filled up to 50 characters: "Бег" has 3 and gets 47 spaces and two tabs,
    // "Подтягивания" has 12 and gets 38 and one tab. The third exercise has no result, so the text
    // must end after the second.
    const QString pad1 = QString(52 - 2 - 3, ' '), pad2 = QString(52 - 2 - 12, ' ');
    EXPECT_TRUE(k.text().endsWith(N + S + N + "Бег" + pad1 + "\t\t8.5" + N + "Подтягивания" + pad2 +
                                  "\t12.0"))
        << k.text().toStdString();
  }
  {  // duets label their apparatus by type
    Card k({{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}}, {{"GIRL_NAME", QStringLiteral("Дуэт")},
                                                         {"GIRL_POS", 1},
                                                         {"GIRL_RESULT", 20.0},
                                                         {"GIRL_RESULT_V2", 10.0},
                                                         {"GIRL_POS_V2", 1}});
    EXPECT_TRUE(k.text().endsWith(N + "1 тип предмета: \t10.000\t   (1 место)"))
        << k.text().toStdString();
  }
}

TEST(SetGirlToolTip, HintSelectionAndNodeKinds) {
  CLocale c;
  Card k({{"FLOW_EST", true}, {"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 2}},
         {{"GIRL_NAME", QStringLiteral("Грация")}, {"GIRL_IS_GROUP", 1}});
  // A second entry is needed for the check with two selected rows at the end.
  k.girl(k.fl, QStringLiteral("Вторая"), 2);
  QTreeWidget lv;
  core::MainState st;
  BuildList(lv, st);
  FillTable(lv, *k.db, k.fl.key, k.grp.key, st);
  ASSERT_EQ(lv.topLevelItemCount(), 2);

  lv.clearSelection();
  EXPECT_EQ(SetGirlToolTip(lv, k.fl.key, k.grp.key, *k.db, st, false),
            QStringLiteral("Для просмотра списка спортсменов и выставения оценок выберите группу "
                           "или поток и нажмите 'Оценки судей'"));
  EXPECT_EQ(SetGirlToolTip(lv, k.fl.key, k.grp.key, *k.db, st, true), hintText(true));

  lv.topLevelItem(0)->setSelected(true);
  // The flow's row carries no discipline, so the group's key is passed as well. The call also
  // writes the discipline to st, which the checks on EST and TRIO read.
  const auto card = SetGirlToolTip(lv, k.fl.key, k.grp.key, *k.db, st, true);
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->startsWith("Команда: Грация" + N));  // the flow's group gives the discipline
  EXPECT_TRUE(st.EST);
  EXPECT_TRUE(st.TRIO);
  EXPECT_TRUE(lv.toolTip().contains(QStringLiteral("Команда: Грация")));

  // A row is still selected here, so it is the day's key that leads to no text at all.
  EXPECT_EQ(SetGirlToolTip(lv, k.day.key, k.ev.key, *k.db, st, true), std::nullopt);
  // Item 0 was not deselected, so two rows are selected now, and neither a card nor a hint is
  // returned.
  lv.topLevelItem(1)->setSelected(true);
  EXPECT_EQ(SetGirlToolTip(lv, k.fl.key, k.grp.key, *k.db, st, true), std::nullopt);
}

}  // namespace
