#include <gtest/gtest.h>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "results/fixture.h"
#include "results/search/findquery.h"
#include "results/search/foundlist.h"
#include "results/search/frmfind.h"
#include "support/fakemain.h"
#include "support/printers.h"

using namespace results::search;
using resultstest::S;
using resultstest::timed;
using support::Sport;

namespace {

// Members are initialised in the order they are declared, so the builder must stay above the
// nodes, and each node above those made from it. The two days differ on purpose: the first holds
// only the rhythmic group, the second only the men's.
class Search : public ::testing::Test {
 protected:
  resultstest::RussianNumbers ru;
  platform::ScriptedDialogs dialogs;
  support::Builder* b = new support::Builder;
  support::Node ev = b->event(S("Кубок"));
  support::Node day1 = ev.day(S("01"), {{"DATE_VALUE", S("12.05.2024")}});
  support::Node day2 = ev.day(S("02"), {{"DATE_VALUE", S("13.05.2024")}});
  support::Node g1 = day1.group(timed("Юниорки"), Sport::Rhythmic, {{"FLOW_AGE_FROM", 12}});
  support::Node g2 =
      day2.group(timed("Мужчины"), Sport::Men, {{"FLOW_AGE_FROM", 14}, {"FLOW_MAN_CAT", 1}});
  support::Node f1 = g1.flow(S("Поток 1"));
  support::Node f2 = g2.flow(S("Поток 1"));
  std::unique_ptr<TreeFakeMain> main;

  // Entries are added before release() hands the database over, and the main window is built only
  // after setDb, since its tree is filled from there. The data carry the edge cases: Вера's city
  // contains pattern characters, Ёлка's place is 1001, Борис has no result, and only Анна is
  // ticked.
  void SetUp() override {
    f1.girl(
        S("Анна"), 1,
        {{"GIRL_CITY", S("Омск")}, {"GIRL_RESULT", 9.5}, {"GIRL_POS", 2}, {"GIRL_CHECKED", true}});
    f1.girl(S("Вера"), 2, {{"GIRL_CITY", S("о%мск_")}, {"GIRL_RESULT", 10.0}, {"GIRL_POS", 1}});
    f1.girl(S("Ёлка"), 3, {{"GIRL_CITY", S("Омск")}, {"GIRL_RESULT", 12.5}, {"GIRL_POS", 1001}});
    f2.girl(S("Борис"), 4, {{"GIRL_CITY", S("Тверь")}, {"GIRL_MAN", true}, {"GIRL_POS", 2}});
    core::setDb(b->release());
    main = std::make_unique<TreeFakeMain>();
    main->BuildTree();
    main->SelectNode(ev.key);
    core::state().CallFrom = core::kCallFromMain;
  }
  // The main window goes first, while the database it was built on is still installed.
  void TearDown() override {
    main.reset();
    delete b;
    core::setDb(nullptr);
  }
  // Runs the whole path from criteria to found rows on the fixture's event and keeps only the
  // names, in the order found.
  QStringList names(const Criteria& c) {
    QStringList out;
    for (const auto& r : findRows(core::db(), ev.key, buildQuery(ev.key, c)).rows)
      out << r.cells[fcName];
    return out;
  }
};

TEST_F(Search, CriteriaMatchCaseFoldedAndLiterally) {
  Criteria c;
  EXPECT_EQ(names(c), (QStringList{S("Анна"), S("Борис"), S("Вера"), S("Ёлка")}));
  EXPECT_EQ(buildQuery(ev.key, c).summary, S("Запрос: «Все»"));
  c.shown[crCity] = S("ОМСК");
  EXPECT_EQ(names(c), (QStringList{S("Анна"), S("Ёлка")}));
  c.shown[crCity] = S("О%МСК_");  // pattern characters are plain letters here
  EXPECT_EQ(names(c), QStringList{S("Вера")});
  // Read as a pattern this would match Омск and Вера's city alike; read as text it equals neither.
  c.shown[crCity] = S("О%");
  EXPECT_TRUE(names(c).isEmpty());
  c.shown[crCity] = S("Омск");
  // Both Анна and Ёлка are from Омск, but only Анна is ticked for the team scoring.
  c.teamMode = true;
  EXPECT_EQ(names(c), QStringList{S("Анна")});
  EXPECT_EQ(buildQuery(ev.key, c).summary,
            S("Запрос:  «Город = Омск и спортсмен участвует в командном зачете»  "));
  Criteria d;
  d.discipline = 6;
  d.shown[crDiscipline] = S("ХГ Мужская");
  EXPECT_EQ(names(d), QStringList{S("Борис")});
  // The shown text still names the men's discipline, yet the rhythmic entries come back: the
  // number selects, while the text does not.
  d.discipline = 1;
  EXPECT_EQ(names(d), (QStringList{S("Анна"), S("Вера"), S("Ёлка")}));
  d.shown[crDate] = S("13.05.2024");
  d.dayKey = day2.key;
  EXPECT_TRUE(names(d).isEmpty()) << "no individual rhythmic entry on day 2";
}

// Each text criterion alone, then several at once: letter case ignored,
// "*", "%" and quotes plain characters, "[НЕ ЗАПОЛНЕНО]" the empty value.
TEST(SearchCriteria, EachAloneAndCombined) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto day = ev.day(S("01"));
  auto g1 = day.group(timed("Юниорки"));
  auto g2 = day.group(timed("Взрослые"));
  auto f1 = g1.flow(S("Поток 1"));
  auto f2 = g2.flow(S("Поток 1"));
  // Every text field is written, so the empty club of О'Нил is a stored empty string rather than
  // an absent value.
  auto girl = [](const support::Node& f, const char* name, int n, const char* dob,
                 const char* grade, const char* city, const char* club, const char* coach) {
    f.girl(S(name), n,
           {{"GIRL_DOB", S(dob)},
            {"GIRL_CATEGORY", S(grade)},
            {"GIRL_CITY", S(city)},
            {"GIRL_TEAM", S(club)},
            {"GIRL_COACH", S(coach)}});
  };
  girl(f1, "Анна", 1, "2010", "КМС", "Омск", "Олимп*", "Петрова");
  girl(f2, "Вера", 2, "2011", "кмс", "Тверь", "Олимп", "петрова");
  girl(f2, "О'Нил", 3, "2010", "МС", "Омск", "", "Иванова");
  data::Database& db = b.database();
  struct Case {
    int criterion;
    const char* shown;
    QStringList names;
  };
  // The club rows separate literal from pattern matching: "ОЛИМП*" must find Анна's "Олимп*" but
  // not Вера's "Олимп", and "Олимп%" must find neither. The quote in "о'нил" must not end a string
  // early in the query.
  const Case cases[] = {
      {crDob, "2010", {S("Анна"), S("О'Нил")}},
      {crCategory, "КМС", {S("Анна"), S("Вера")}},
      {crCity, "тверь", {S("Вера")}},
      {crTeam, "ОЛИМП*", {S("Анна")}},
      {crTeam, "Олимп%", {}},
      {crTeam, "[НЕ ЗАПОЛНЕНО]", {S("О'Нил")}},
      {crCoach, "ПЕТРОВА", {S("Анна"), S("Вера")}},
      {crName, "о'нил", {S("О'Нил")}},
      {crName, "[НЕ ЗАПОЛНЕНО]", {}},  // a name is never chosen as empty
  };
  auto names = [&](const Criteria& c) {
    QStringList out;
    for (const auto& r : findRows(db, ev.key, buildQuery(ev.key, c)).rows) out << r.cells[fcName];
    return out;
  };
  for (const Case& k : cases) {
    // Fresh criteria for each case, so that nothing set by the previous one narrows this one.
    Criteria c;
    c.shown[size_t(k.criterion)] = S(k.shown);
    EXPECT_EQ(names(c), k.names) << k.criterion << " " << k.shown;
  }
  Criteria group;
  group.shown[crGroup] = S("Взрослые");
  group.groupFullKey = g2.fullKey;
  EXPECT_EQ(names(group), (QStringList{S("Вера"), S("О'Нил")}));
  // The criteria are joined by "and": the group leaves Вера and О'Нил, and the year 2010 leaves
  // О'Нил, whose city and coach match too. Adding the grade КМС then empties the list, because
  // hers is МС.
  Criteria all = group;
  all.shown[crDob] = S("2010");
  all.shown[crCity] = S("ОМСК");
  all.shown[crCoach] = S("иванова");
  EXPECT_EQ(names(all), QStringList{S("О'Нил")});
  all.shown[crCategory] = S("КМС");
  EXPECT_TRUE(names(all).isEmpty());
  // The grade was set last but stands between year and city: the summary follows a fixed order of
  // criteria, and repeats each value as it was given.
  EXPECT_EQ(buildQuery(ev.key, all).summary,
            S("Запрос:  «Группа = Взрослые и Год рождения = 2010 и Разряд = КМС и Город = ОМСК "
              "и Тренер = иванова»  "));
}

// What the search lists for each team of the results window: its ticked
// entries, whatever the letter case of their club or city; a club team's
// criterion is its club alone, in two cities, one, or none.
TEST(SearchTeamMode, EachTeamsTickedEntries) {
  support::Builder b;
  auto ev = b.event(S("Кубок"));
  auto f = ev.day(S("01")).group(timed("Юниорки")).flow(S("Поток 1"));
  // Галя is entered before Анна, so the expected lists show name order and not entry order.
  auto girl = [&](const char* name, int n, const char* city, const char* club, bool ticked) {
    f.girl(S(name), n, {{"GIRL_CITY", S(city)}, {"GIRL_TEAM", S(club)}, {"GIRL_CHECKED", ticked}});
  };
  girl("Галя", 3, "ТВЕРЬ", "старт", true);
  girl("Анна", 1, "", "Старт", true);
  girl("Вера", 2, "Тверь", "СТАРТ", true);
  girl("Дина", 4, "Тверь", "Старт", false);
  girl("Ева", 5, "Омск", "Олимп", true);
  girl("Жанна", 6, "Москва", "Олимп", true);
  data::Database& db = b.database();
  // teamCriteria gives pairs of criterion index and text, which are copied into the criteria just
  // as if the user had chosen them. Team mode adds the condition that the entry is ticked.
  auto query = [&](const results::Team& t, results::Basis basis) {
    Criteria c;
    c.teamMode = true;
    for (const auto& [i, text] : teamCriteria(t, basis)) c.shown[size_t(i)] = text;
    return buildQuery(ev.key, c);
  };
  auto found = [&](const results::Team& t, results::Basis basis) {
    QStringList out;
    for (const auto& r : findRows(db, ev.key, query(t, basis)).rows) out << r.cells[fcName];
    return out;
  };
  // The three spellings of Старт make one club, so with Олимп there are two, in alphabetical
  // order.
  const auto clubs = results::teams(db, ev.key, results::Basis::Club);
  ASSERT_EQ(clubs.size(), 2u);
  EXPECT_EQ(found(clubs[0], results::Basis::Club), (QStringList{S("Ева"), S("Жанна")}));
  EXPECT_EQ(found(clubs[1], results::Basis::Club), (QStringList{S("Анна"), S("Вера"), S("Галя")}));
  EXPECT_EQ(query(clubs[1], results::Basis::Club).summary,
            S("Запрос:  «Клуб = Старт и спортсмен участвует в командном зачете»  "))
      << "Анна's spelling, first by name";
  // Анна's empty city makes no team, and the two spellings of Тверь make one, which leaves Москва,
  // Омск and Тверь.
  const auto cities = results::teams(db, ev.key, results::Basis::City);
  ASSERT_EQ(cities.size(), 3u);
  EXPECT_EQ(cities[2].name, S("Тверь"));
  // Дина is from Тверь as well but is not ticked.
  EXPECT_EQ(found(cities[2], results::Basis::City), (QStringList{S("Вера"), S("Галя")}));
}

TEST_F(Search, RowsCellsIconsAndOrder) {
  const auto rows = findRows(core::db(), ev.key, buildQuery(ev.key, {})).rows;
  ASSERT_EQ(rows.size(), 4u);
  // The stored 9.5 is shown with three decimals and a comma, the form foundLess has to read back
  // as a number: compared as text, "9,500" would come after "10,000".
  EXPECT_EQ(rows[0].cells[fcResult], S("9,500"));
  EXPECT_EQ(rows[0].icon, 4);   // rhythmic, second
  EXPECT_EQ(rows[1].icon, 49);  // men's pair, second
  // Row 3 is Ёлка, whose stored place 1001 is shown as these letters.
  EXPECT_EQ(rows[3].cells[fcPos], S("ВК"));
  // Numbers as numbers, "ВК" after the places, empty last.
  EXPECT_TRUE(foundLess(fcResult, S("9,500"), S("10,000")));
  EXPECT_TRUE(foundLess(fcPos, S("2"), S("ВК")));
  EXPECT_TRUE(foundLess(fcPos, S("ВК"), S("")));
  EXPECT_TRUE(foundLess(fcName, S("Ёлка"), S("Жанна")));
}

TEST_F(Search, WindowFindsSortsAndExports) {
  // Constructing the window already runs a search without criteria, hence the four entries before
  // anything is typed.
  results::frmFind w;
  EXPECT_EQ(w.Label1->text(), S("4"));
  EXPECT_EQ(w.Combo1[crCity]->itemText(w.Combo1[crCity]->count() - 1), S("[НЕ ЗАПОЛНЕНО]"));
  EXPECT_EQ(w.Combo1[crGroup]->itemText(1), S("Мужчины")) << "by FLOW_AGE_FROM descending";
  // Typing a city and Enter runs the query.
  w.Combo1[crCity]->lineEdit()->setText(S("омск"));
  QTest::keyClick(w.Combo1[crCity]->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.Label1->text(), S("2"));
  // The first click sorts ascending and the second reverses it. Of the two rows left, Анна has
  // 9,500 and Ёлка 12,500, so a comparison as text would give the opposite order.
  w.headerClicked(fcResult);
  EXPECT_EQ(w.lvListView->topLevelItem(0)->text(fcName), S("Анна"));
  w.headerClicked(fcResult);
  EXPECT_EQ(w.lvListView->topLevelItem(0)->text(fcName), S("Ёлка"));
  // Emptied first so that the count of one below can only be this export. The answer is queued
  // before toExcel, which asks for confirmation.
  platform::clearOpenedDocuments();
  dialogs.answer(platform::Answer::Yes);
  w.toExcel();
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
  // The sheet holds the query line in row 1, the headings in row 2 and data from row 3, in the
  // order the window shows: Ёлка is first because of the descending sort.
  EXPECT_EQ(r.text(1, 1, 1), S("Запрос:  «Город = омск»  "));
  EXPECT_EQ(r.text(1, 2, 1), S("ст.№"));
  EXPECT_EQ(r.text(1, 3, 2), S("Ёлка"));
  // The result must arrive as a numeric cell, not as the text "12,500".
  EXPECT_DOUBLE_EQ(*r.number(1, 3, 8), 12.5);
  EXPECT_EQ(r.text(1, 3, 9), S("ВК"));
  // Clearing the criterion lists every entry again.
  w.Command4_Click(crCity);
  EXPECT_EQ(w.Label1->text(), S("4"));
}

}  // namespace

// Every total and place shows whole in its column (a cell cut to "12,5…" says nothing).
TEST_F(Search, TotalsShowWhole) {
  results::frmFind w;
  QTreeWidget* lv = w.lvListView;
  ASSERT_EQ(lv->topLevelItemCount(), 4);
  const QFontMetrics fm(lv->font());
  // Each text must fit with 8 pixels to spare, measured in the list's own font.
  for (int c : {int(fcResult), int(fcPos)})
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      EXPECT_LE(fm.horizontalAdvance(lv->topLevelItem(i)->text(c)) + 8, lv->columnWidth(c))
          << lv->topLevelItem(i)->text(c).toStdString();
}
