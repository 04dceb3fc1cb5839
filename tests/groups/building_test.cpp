/*
 * Checks the group builder's calculations without opening a form: how entries divide into flows
 * and how long these take, the random draw, the apparatus order, the composed group name, the
 * default start time and the exported sheet. Many tests fill a settings struct, call one function
 * and compare the result with a table of expected values. BuilderRow is the record the row steps
 * share: writeFlows sets its flow and time, MakeRanges moves entries between rows, and FillOrder
 * writes the six apparatus slots flow by flow. The start time test needs a database, which it
 * opens in memory and closes itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/app.h"
#include "groups/building/draw.h"
#include "groups/building/listexport.h"
#include "groups/building/names.h"
#include "groups/building/split.h"
#include "groups/building/starttime.h"
#include "office/workbook.h"
#include "support/builder.h"
#include "support/printers.h"

using namespace groups;
using namespace groups::building;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Goes through countFlows instead of filling Counts directly, so the numbers pass as texts, the
// form CountSettings holds them in. The seconds go into slot 0, the one read under the default
// settings, and with bp left alone the apparatus count comes out equal to vid.
Counts counts(int rows, int perFlow = 8, int minLast = 3, int apparatus = 1, int seconds = 60) {
  CountSettings s;
  s.perFlow = QString::number(perFlow);
  s.minLast = QString::number(minLast);
  s.seconds[0] = QString::number(seconds);
  s.vid = apparatus;
  Counts c = countFlows(s, rows);
  return c;
}

// Reduces a split to its flow lengths, so that a whole division can be compared with one list from
// a table.
std::vector<int> sizes(const Split& s) {
  std::vector<int> out;
  for (const FlowSpan& f : s.flows) out.push_back(f.rows());
  return out;
}

TEST(SplitToFlows, RowsIntoFlows) {
  struct Case {
    int rows, perFlow, minLast;
    std::vector<int> flows;
  };
  // A remainder of at least minLast becomes a flow of its own: 19 by 8 leaves 3, giving 8, 8, 3. A
  // smaller one is spread over the full flows, the later ones first: 26 by 8 leaves 2, giving 8,
  // 9, 9. With 38 by 10 the 8 left over are fewer than 9, so each of the three flows takes 2 and
  // the last takes the odd 2 as well: 12, 12, 14. Fewer rows than perFlow stay in one flow.
  const Case cases[] = {
      {0, 8, 3, {0}},        {1, 8, 3, {1}},           {5, 8, 3, {5}},
      {8, 8, 3, {8}},        {9, 8, 3, {9}},           {16, 8, 3, {8, 8}},
      {19, 8, 3, {8, 8, 3}}, {18, 8, 3, {9, 9}},       {26, 8, 3, {8, 9, 9}},
      {12, 8, 5, {12}},      {19, 8, 5, {9, 10}},      {38, 10, 9, {12, 12, 14}},
      {2, 8, 1, {2}},        {11, 3, 1, {3, 3, 3, 2}}, {14, 3, 3, {3, 3, 4, 4}},
  };
  for (const Case& c : cases) {
    const Split s = splitToFlows(counts(c.rows, c.perFlow, c.minLast), false, 0);
    EXPECT_EQ(sizes(s), c.flows) << c.rows << " rows, " << c.perFlow << "/" << c.minLast;
    // Row numbers count from 1. An empty list still yields one flow, running from 1 to 0, so
    // front() and back() are valid for the zero case too.
    EXPECT_EQ(s.flows.front().first, 1);
    EXPECT_EQ(s.flows.back().last, c.rows);
    // Neighbouring flows must join without a gap or an overlap. Together with the two ends checked
    // above, this places each row in exactly one flow.
    for (size_t k = 1; k < s.flows.size(); ++k)
      EXPECT_EQ(s.flows[k].first, s.flows[k - 1].last + 1) << c.rows;
  }
}

TEST(SplitToFlows, TimesFollowTheOneDurationRule) {
  struct Case {
    const char* what;
    int rows, perFlow, apparatus, seconds, start;
    std::vector<std::pair<int, int>> flows;  // start, end
    const char* duration;
    const char* range;
  };
  // A flow lasts rows × apparatus × seconds, cut to minutes and put on the five-minute grid, with
  // five minutes as the least even when the product is zero. The start itself is not rounded:
  // 09:03 plus 8 minutes, taken as 10, ends at 09:13. Times past midnight keep counting, so 1410 +
  // 120 = 1530 is printed as 25:30 and does not wrap to 01:30.
  const Case cases[] = {
      // 8 × 2 × 120 s = 32 minutes, on the grid 35; the next flow starts there.
      {"two flows", 16, 8, 2, 120, 600, {{600, 635}, {635, 670}}, "1 час 10 мин.", "10:00-11:10"},
      {"empty list", 0, 8, 1, 120, 540, {{540, 545}}, "0 час 5 мин.", "09:00-09:05"},
      {"no apparatus", 3, 8, 0, 120, 540, {{540, 545}}, "0 час 5 мин.", "09:00-09:05"},
      // 150 s is 2 minutes, 210 s 3: both five on the grid.
      {"150 s", 1, 8, 1, 150, 540, {{540, 545}}, "0 час 5 мин.", "09:00-09:05"},
      {"across the hour", 4, 8, 1, 300, 10 * 60 + 40, {{640, 660}}, "0 час 20 мин.", "10:40-11:00"},
      {"past midnight",
       10,
       10,
       6,
       120,
       23 * 60 + 30,
       {{1410, 1530}},
       "2 час 0 мин.",
       "23:30-25:30"},
      {"off the grid", 8, 8, 1, 60, 9 * 60 + 3, {{543, 553}}, "0 час 10 мин.", "09:03-09:13"},
  };
  for (const Case& c : cases) {
    const Split s =
        splitToFlows(counts(c.rows, c.perFlow, 3, c.apparatus, c.seconds), false, c.start);
    // ASSERT, not EXPECT: the loop below indexes the expected flows by the split's own count, so a
    // different length would read past the end.
    ASSERT_EQ(s.flows.size(), c.flows.size()) << c.what;
    for (size_t k = 0; k < s.flows.size(); ++k) {
      EXPECT_EQ(s.flows[k].start, c.flows[k].first) << c.what;
      EXPECT_EQ(s.flows[k].end, c.flows[k].second) << c.what;
    }
    EXPECT_EQ(s.durationText, S(c.duration)) << c.what;
    EXPECT_EQ(s.timeRange, c.range) << c.what;
  }
}

TEST(SplitToFlows, SecondsAndPerformancesByDiscipline) {
  CountSettings s;
  // Nearly every slot has its own value, so the seconds that come back tell which slot was read:
  // 60 comes from slot 2, 100 from slot 4, 124 from slot 8.
  s.seconds = {"120", "180", "60", "180", "100", "121", "122", "123", "124"};
  // Three apparatus plus the bp exercise make 4. Disciplines that show 1 or 3 or 6 in the table do
  // not take their count from these two fields.
  s.vid = 3;
  s.bp = true;
  struct Case {
    const char* what;
    int discipline;
    bool ofp, group, est, shortProgram;
    bool artMan;
    int artGrade;
    int seconds, apparatus;
  };
  // The artistic counts depend on sex and grade: women 4, men 3 at grade 0 and 6 at grade 2.
  // Fitness tests, aesthetic, aerobics and kata count one performance per entry whatever vid and
  // bp hold.
  const Case cases[] = {
      {"individual", 1, false, false, false, false, true, 0, 120, 4},
      {"group", 2, false, true, false, false, true, 0, 180, 4},
      {"fitness tests", 3, true, false, false, false, true, 0, 60, 1},
      {"aesthetic", 4, false, false, true, false, true, 0, 180, 1},
      {"aesthetic short", 4, false, false, true, true, true, 0, 100, 1},
      {"aerobics", 5, false, false, false, false, true, 0, 121, 1},
      {"men", 6, false, false, false, false, true, 0, 122, 4},
      {"kata", 7, false, false, false, false, true, 0, 123, 1},
      {"artistic women", 8, false, false, false, false, false, 3, 124, 4},
      {"artistic young men", 8, false, false, false, false, true, 0, 124, 3},
      {"artistic men", 8, false, false, false, false, true, 2, 124, 6},
  };
  for (const Case& c : cases) {
    // The same settings object serves all the cases, so each field that differs between them is
    // written every time. One left out would carry its value over from the case before.
    s.discipline = c.discipline;
    s.ofp = c.ofp;
    s.group = c.group;
    s.est = c.est;
    s.shortProgram = c.shortProgram;
    s.artMan = c.artMan;
    s.artGrade = c.artGrade;
    const Counts n = countFlows(s, 10);
    EXPECT_EQ(n.seconds, c.seconds) << c.what;
    EXPECT_EQ(n.apparatus, c.apparatus) << c.what;
  }
  // Starts from defaults again, because the loop leaves its last case's discipline and artistic
  // fields behind. The count is not limited to the six slots a row has: 6 + 1 gives 7
  // performances.
  s = CountSettings{};
  s.vid = 6;
  s.bp = true;
  EXPECT_EQ(countFlows(s, 1).apparatus, 7) << "6 видов with Б.П.";
  // Fitness tests: 10 × 60 s, whatever the apparatus say.
  s.ofp = true;
  s.seconds[2] = "60";
  s.perFlow = "10";
  // Seven performances would take 70 minutes; as a fitness test the ten entries take 10 × 60 s, so
  // the flow that starts at 0 ends at 10.
  EXPECT_EQ(splitToFlows(countFlows(s, 10), true, 0).flows[0].end, 10);
}

TEST(SplitToFlows, BoxTextsAsWholeNumbers) {
  // Halves go to the even neighbour: 90.5 gives 90 but 91.5 gives 92. A comma counts as a decimal
  // point, and reading stops at the first character that does not belong to the number, so "1e9"
  // is 1. Texts without a number and negative values give 0, and large values stop at 1000000.
  const std::pair<const char*, int> cases[] = {{"120", 120}, {" 90 ", 90},         {"90.5", 90},
                                               {"91.5", 92}, {"1,5", 2},           {"120 сек", 120},
                                               {"", 0},      {"abc", 0},           {"-5", 0},
                                               {"1e9", 1},   {"99999999", 1000000}};
  for (auto [text, v] : cases) EXPECT_EQ(wholeNumber(S(text)), v) << text;
}

TEST(SplitToFlows, RowsGetTheirFlowByPosition) {
  std::vector<BuilderRow> rows(5);
  rows[4].flow = "7";  // moved by hand
  // Five rows by three with minLast 1 split into 3 and 2. At 60 s they take 3 and 2 minutes, and
  // each is raised to the five-minute step.
  const Split s = splitToFlows(counts(5, 3, 1, 1, 60), false, 9 * 60);
  writeFlows(rows, s);
  EXPECT_EQ(rows[0].flow, "1");
  EXPECT_EQ(rows[2].flowTime, "09:00 - 09:05");
  // The fifth row lies in the second flow by position, so the number set by hand is overwritten.
  EXPECT_EQ(rows[4].flow, "2");
  EXPECT_EQ(rows[4].flowTime, "09:05 - 09:10");
}

// ---------------------------------------------------------------- draw

std::vector<BuilderRow> entries(int n) {
  std::vector<BuilderRow> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Each entry column gets its own letter plus the entry's index, so after a draw any value
    // shows which entry it came from and a column that moved separately is noticed.
    BuilderRow& r = rows[size_t(i)];
    r.number = QString::number(i + 1);
    r.name = QStringLiteral("N%1").arg(i);
    r.birth = QStringLiteral("B%1").arg(i);
    r.city = QStringLiteral("C%1").arg(i);
    r.club = QStringLiteral("K%1").arg(i);
    r.coach = QStringLiteral("T%1").arg(i);
    r.grade = QStringLiteral("G%1").arg(i);
    r.members = QStringLiteral("M%1").arg(i);
    // Flow, flow time and apparatus belong to the position, not the entry. Three rows share a
    // flow: rows 0 to 2 are flow 1, row 3 opens flow 2.
    r.flow = QString::number(i / 3 + 1);
    r.flowTime = QStringLiteral("t%1").arg(i / 3);
    r.vid = {QStringLiteral("v%1").arg(i), "", "", "", "", "x"};
  }
  return rows;
}

TEST(Draw, EveryEntryOnceWithItsDataAndThePositionsStay) {
  // A fixed seed makes the draw repeatable, so the check that something moved cannot fail now and
  // then by chance.
  std::mt19937_64 g(12345);
  std::vector<BuilderRow> rows = entries(10);
  const std::vector<BuilderRow> before = rows;
  ASSERT_TRUE(MakeRanges(rows, g));
  std::set<QString> names;
  // Collected over all rows, since a fair draw may well leave single entries where they were. One
  // changed name is enough.
  bool moved = false;
  for (size_t k = 0; k < rows.size(); ++k) {
    const BuilderRow& r = rows[k];
    // The digits after the letter are the entry's original index, which the other entry columns
    // must carry as well.
    const QString i = r.name.mid(1);
    names.insert(r.name);
    moved = moved || r.name != before[k].name;
    // The entry's columns travel together.
    EXPECT_EQ(r.birth, "B" + i);
    EXPECT_EQ(r.city, "C" + i);
    EXPECT_EQ(r.club, "K" + i);
    EXPECT_EQ(r.coach, "T" + i);
    EXPECT_EQ(r.grade, "G" + i);
    EXPECT_EQ(r.members, "M" + i);
    // The position's columns stay.
    EXPECT_EQ(r.number, before[k].number);
    EXPECT_EQ(r.flow, before[k].flow);
    EXPECT_EQ(r.flowTime, before[k].flowTime);
    EXPECT_EQ(r.vid, before[k].vid);
  }
  // Ten different names in ten rows mean that no entry was lost and none was drawn twice.
  EXPECT_EQ(names.size(), 10u);
  EXPECT_TRUE(moved);

  // An empty list is reported as not drawn, while a single entry counts as drawn although it can
  // only stay in place.
  std::vector<BuilderRow> none;
  EXPECT_FALSE(MakeRanges(none, g));
  std::vector<BuilderRow> one = entries(1);
  EXPECT_TRUE(MakeRanges(one, g));
  EXPECT_EQ(one[0].name, "N0");
}

TEST(Draw, EveryPositionIsReachedEvenly) {
  std::mt19937_64 g(7);
  const int n = 5, draws = 20000;
  int hits[n][n] = {};
  for (int d = 0; d < draws; ++d) {
    const std::vector<int> order = drawOrder(n, g);
    // order[k] is the entry placed at position k, so the first index of hits is the entry and the
    // second the position.
    for (int k = 0; k < n; ++k) ++hits[order[size_t(k)]][k];
  }
  // Each entry at each position about draws / n = 4000 times; the old
  // rounding draw gave the first and the last entry half as many.
  for (int e = 0; e < n; ++e)
    for (int k = 0; k < n; ++k) {
      // The bounds leave room for chance: with probability 1/5 over 20000 draws the standard
      // deviation is about 57, so 300 either way is more than five of them, while a position
      // reached half as often would show about 2000.
      EXPECT_GT(hits[e][k], 3700) << e << " at " << k;
      EXPECT_LT(hits[e][k], 4300) << e << " at " << k;
    }
}

// ---------------------------------------------------------------- apparatus order

std::vector<BuilderRow> flows(std::initializer_list<int> sizes) {
  std::vector<BuilderRow> rows;
  // Flow numbers start at 1 and rise once per listed size, so flows({4, 5}) gives four rows of
  // flow 1 followed by five of flow 2.
  int f = 1;
  for (int n : sizes) {
    for (int i = 0; i < n; ++i) {
      BuilderRow r;
      r.flow = QString::number(f);
      r.members = "m";
      // Every slot is filled beforehand, so a test also sees whether FillOrder empties the slots
      // it does not use.
      r.vid = {"old", "old", "old", "old", "old", "old"};
      rows.push_back(r);
    }
    ++f;
  }
  return rows;
}

// Joins all slots, including empty ones, so the position of each text stays visible. Six empty
// slots read as five bars.
QString slotText(const BuilderRow& r) {
  QStringList out;
  for (const QString& v : r.vid) out << v;
  return out.join(QLatin1Char('|'));
}

TEST(ApparatusOrder, RotationRestartsInEveryFlow) {
  std::vector<BuilderRow> rows = flows({4, 5});
  OrderSettings o;
  // Four apparatus are chosen but vid is 3, so the fourth must not appear in any row.
  o.combos = {S("Обруч"), S("Мяч"), S("Лента"), S("Булавы"), "", ""};
  o.vid = 3;
  o.rotate = true;
  FillOrder(rows, o);
  const QString a = S("Обруч|Мяч|Лента|||"), b = S("Мяч|Лента|Обруч|||"),
                c = S("Лента|Обруч|Мяч|||");
  // Each entry starts one apparatus later than the one before it, and after three the order
  // repeats, so row 4 is a again. Row 5 opens flow 2 and is a as well; had the turn run on across
  // flows, it would be b.
  const QString expected[9] = {a, b, c, a, a, b, c, a, b};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(slotText(rows[size_t(i)]), expected[i]) << "row " << i + 1;
  EXPECT_EQ(rows[0].members, "m");

  // The rows still hold the rotated orders, so this second call also shows that earlier contents
  // are replaced.
  o.rotate = false;
  FillOrder(rows, o);
  for (const BuilderRow& r : rows) EXPECT_EQ(slotText(r), a);
}

TEST(ApparatusOrder, SlotCountsAndFitnessTests) {
  OrderSettings o;
  o.combos = {"1", "2", "3", "4", "5", "6"};
  std::vector<BuilderRow> rows = flows({2});
  // Six apparatus and the bp exercise ask for seven places, one more than a row has.
  o.vid = 6;
  o.bp = true;
  FillOrder(rows, o);
  EXPECT_EQ(slotText(rows[1]), "1|2|3|4|5|6") << "at most six slots";
  // No places at all while rotation is on: the turn must not divide by the number of places. Each
  // slot is emptied.
  o.vid = 0;
  o.bp = false;
  o.rotate = true;
  FillOrder(rows, o);
  EXPECT_EQ(slotText(rows[1]), "|||||");
  // Fitness tests put their one text into the first slot and ignore both vid and rotation; the row
  // checked is the second, which rotation would have turned.
  o.ofp = true;
  o.vid = 3;
  FillOrder(rows, o);
  EXPECT_EQ(slotText(rows[1]), S("ОФП|||||"));
}

TEST(ApparatusOrder, RowIconByDiscipline) {
  struct Case {
    const char* what;
    IconSettings s;
    int icon;
  };
  // Starts from default settings and lets each case change only what it names. What stays unset
  // counts as not chosen, which is why aerobics without a sex and artistic without one both expect
  // icon 0.
  auto with = [](int d, auto f) {
    IconSettings s;
    s.discipline = d;
    f(s);
    return s;
  };
  const Case cases[] = {
      {"rhythmic", with(1, [](IconSettings&) {}), 1},
      {"fitness", with(3, [](IconSettings& s) { s.ofp = true; }), 15},
      {"group", with(2, [](IconSettings& s) { s.group = true; }), 6},
      {"aesthetic", with(4, [](IconSettings& s) { s.est = true; }), 17},
      {"aerobics man", with(5, [](IconSettings& s) { s.aerKind = 0, s.aerSex = 0; }), 22},
      {"aerobics woman", with(5, [](IconSettings& s) { s.aerKind = 0, s.aerSex = 1; }), 27},
      {"aerobics neither", with(5, [](IconSettings& s) { s.aerKind = 0; }), 0},
      {"mixed pairs", with(5, [](IconSettings& s) { s.aerKind = 1; }), 32},
      {"platform", with(5, [](IconSettings& s) { s.aerKind = 5; }), 37},
      {"men's pairs", with(6, [](IconSettings& s) { s.manType = 1; }), 47},
      {"men's groups", with(6, [](IconSettings& s) { s.manType = 2; }), 52},
      {"kata girl", with(7, [](IconSettings& s) { s.kataType = 0, s.kataSex = 1; }), 1},
      {"kata group", with(7, [](IconSettings& s) { s.kataType = 1; }), 47},
      {"artistic men", with(8, [](IconSettings& s) { s.artSex = 0; }), 42},
      {"artistic none", with(8, [](IconSettings&) {}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(rowIcon(c.s), c.icon) << c.what;
}

// ---------------------------------------------------------------- names

TEST(GroupNames, EveryDisciplineAndKind) {
  // Supplies the years 2012 to 2014 and the free range, so a name shows birth years unless the
  // case picks an age group. The other disciplines use it too and override what they need.
  auto rhythmic = [](auto f) {
    NameSettings s;
    s.yearFrom = "2012";
    s.yearTo = "2014";
    s.ageGroup = kFreeRangeItem;
    f(s);
    return s;
  };
  struct Case {
    NameSettings s;
    const char* name;
  };
  const Case cases[] = {
      {rhythmic([](NameSettings& s) {
         s.ageGroup = 2;
         s.programme = S("1-й юн");
         s.subgroup = "A";
         s.vid = 2;
         s.vidText = S("2 вида");
         s.bp = true;
       }),
       "Группа: Девочки (8 лет), 1-й юн, A, Б.П.+2 вида"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 3;
         s.yearFrom = "2010";
         s.yearTo = "2012";
         s.ofp = true;
       }),
       "Группа: 2010-2012 г.р., ОФП"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 2;
         // For groups the kind follows the apparatus text as the last part: type 0 is "групповые",
         // 1 "дуэты", 2 "трио".
         s.vid = 3;
         s.vidText = S("3 вида");
         s.group = true;
         s.groupType = 1;
       }),
       "Группа: 2012-2014 г.р., 3 вида, дуэты"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 2;
         s.bp = true;
         s.group = true;
         s.groupType = 0;
       }),
       "Группа: 2012-2014 г.р., Б.П., групповые"},
      {rhythmic([](NameSettings& s) {
         // Without apparatus and without the bp exercise that part is empty but keeps its
         // separator, hence the two commas in a row before "трио".
         s.discipline = 2;
         s.group = true;
         s.groupType = 2;
       }),
       "Группа: 2012-2014 г.р., , трио"},
      {rhythmic([](NameSettings& s) { s.yearTo = "2012"; }), "Группа: 2012 г.р., "},
      {rhythmic([](NameSettings& s) { s.ageGroup = 7; }), "Группа: Девушки (17 – 25 лет), "},
      {rhythmic([](NameSettings& s) {
         // The stage is attached with a full stop and not a comma, even after an empty apparatus
         // part.
         s.ageGroup = 0;
         s.stage = 0;
       }),
       "Группа: Девочки (5 лет и младше), . Квалификация"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 6;
         s.yearFrom = s.yearTo = "2008";
         s.ageGroup = 3;  // ignored past discipline 2
         s.stage = 1;
         s.vid = 2;
         s.vidText = S("2 вида");
       }),
       "Группа: 2008 г.р., 2 вида (Муж.)"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 6;
         s.manType = 1;
       }),
       "Группа: 2012-2014 г.р.,  (Муж.+Жен.) смешанные пары"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 6;
         s.manType = 2;
         s.programme = S("КМС");
       }),
       "Группа: 2012-2014 г.р., КМС,  (Муж.) групповые"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 4;
         // An aesthetic name consists of the category and the subgroup. The programme and
         // apparatus set below must leave no trace in it.
         s.est = true;
         s.estCategory = S("Девочки 8-10 лет");
         s.subgroup = "B";
         s.programme = S("КМС");
         s.vid = 1;
         s.vidText = S("1 вид");
       }),
       "Группа: Девочки 8-10 лет, B"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 7;
         // The caption is taken whole; the subgroup set beside it is not added.
         s.kataCaption = S("Ката, Мальчики 8-9 лет");
         s.subgroup = "A";
       }),
       "Группа: Ката, Мальчики 8-9 лет"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 8;
         // The bracketed ages are cut from the caption because the years follow in brackets of
         // their own. The next case has no bracket in its caption, keeps it entire, and shows two
         // equal years once.
         s.art = {S("Мальчики (6 лет и младше)"),
                  S("3 юношеский разряд"),
                  "2012",
                  "2014",
                  true,
                  false,
                  ""};
       }),
       "Группа: Мальчики, 3 юношеский разряд (2012-2014 г.). Квалификация"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 8;
         s.art = {S("Мужчины - 18 лет и старше"), S("МС"), "2006", "2006", false, true, "B"};
       }),
       "Группа: Мужчины - 18 лет и старше, МС (2006 г.). Финал, B"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 5;
         // The sex index picks one of the two captions, here 0 for "Мальчики", and only some kinds
         // show it: the mixed pairs below also have index 0 but name no sex. Index 2 of the last
         // case points at neither caption.
         s.aer = {
             0,    S("Индивидуальные"), 0, {S("Мальчики"), S("Девочки")}, S("9-11 лет"), "", true,
             false};
       }),
       "Группа: Индивидуальные Мальчики (9-11 лет), Квалификация"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 5;
         s.aer = {1,
                  S("Смешанные пары"),
                  0,
                  {S("Мужчины"), S("Женщины")},
                  S("18 лет и старше"),
                  "A",
                  false,
                  true};
       }),
       "Группа: Смешанные пары (18 лет и старше), A, Финал"},
      {rhythmic([](NameSettings& s) {
         s.discipline = 5;
         s.aer = {2, S("Трио"), 2, {S("Юноши"), S("Девушки")}, S("12-14 лет"), "", false, false};
       }),
       "Группа: Трио (12-14 лет)"},
  };
  for (const Case& c : cases) EXPECT_EQ(groupName(c.s), S(c.name)) << c.name;
}

// ---------------------------------------------------------------- start time

struct Day : support::Builder {
  data::NewRow event, day;
  Day() : support::Builder(core::db()) {
    // The base class functions must be qualified, because the members event and day hide them by
    // name.
    event = Builder::event(QStringLiteral("Кубок"));
    day = Builder::day(event, QStringLiteral("1-й день"),
                       {{"DATE_VALUE", "05.03.2024"},
                        {"DATE_HOUR_FROM", "09"},
                        {"DATE_MIN_FROM", "30"},
                        {"DATE_HOUR_TO", "09"},
                        {"DATE_MIN_TO", "30"}});
  }
  // Writes the same times into the item's name and its columns, as the choices are ordered by name
  // and read from the columns. The start must have the form "HH:MM", since it is cut by position.
  data::NewRow item(const QString& from, const QString& to, const QString& name) {
    return Builder::group(day, from + "-" + to + S(" Группа: ") + name, support::Sport::Rhythmic,
                          {{"FLOW_HOUR_FROM", from.left(2)},
                           {"FLOW_MIN_FROM", from.right(2)},
                           {"FLOW_HOUR_TO", to.section(':', 0, 0)},
                           {"FLOW_MIN_TO", to.section(':', 1)}});
  }
};

TEST(StartTime, DefaultStartAndChoicesOfADay) {
  // The database has to be in place before Day is built, whose base takes core::db() at once.
  core::setDb(data::Database::createInMemory());
  Day d;
  DefaultStart s = defaultStart(core::db(), d.day.key, QString());
  EXPECT_EQ(s.minutes, 9 * 60 + 30) << "a day without items starts the group at its start";
  EXPECT_EQ(s.date, "05.03.2024");
  EXPECT_EQ(startChoices(core::db(), d.day.key), QStringList{"09 : 30"});

  const auto a = d.item("09:30", "10:42", "A");
  const auto b = d.item("10:42", "11:43", "B");
  const auto c = d.item("11:43", "10:42", "C");  // ends where A does
  // Ends before it starts, so that the order by name and the order by end time differ.
  const auto late = d.item("12:00", "11:58", "D");
  d.brake(d.day, S("11:58-12:10 Перерыв"),
          {{"FLOW_HOUR_FROM", "11"},
           {"FLOW_MIN_FROM", "58"},
           {"FLOW_HOUR_TO", "12"},
           {"FLOW_MIN_TO", "10"}});
  // The start after an item is its end on the five-minute grid: 10:42 goes down to 10:40, 11:43 up
  // to 11:45.
  EXPECT_EQ(defaultStart(core::db(), d.day.key, a.key).minutes, 10 * 60 + 40);
  EXPECT_EQ(defaultStart(core::db(), d.day.key, b.key).minutes, 11 * 60 + 45);
  EXPECT_EQ(defaultStart(core::db(), d.day.key, late.key).minutes, 12 * 60) << "carried";
  // The day's start comes first, then the unrounded ends. By name, A gives 10:42, B 11:43, C
  // repeats 10:42 and is skipped, the break gives 12:10 and D 11:58.
  EXPECT_EQ(startChoices(core::db(), d.day.key),
            (QStringList{"09 : 30", "10 : 42", "11 : 43", "12 : 10", "11 : 58"}))
      << "in the order of the items' names, each end once";
  (void)c;
  // Two minutes over a step go down and three go up. This differs from the rounding of durations,
  // where 32 minutes become 35. The last minute of the day gives 1440 and does not wrap to 0.
  const std::tuple<int, int, int> grid[] = {{10, 12, 610}, {10, 13, 615}, {10, 42, 640},
                                            {10, 43, 645}, {10, 58, 660}, {23, 59, 1440}};
  for (auto [h, m, t] : grid) EXPECT_EQ(onFiveMinuteGrid(h, m), t) << h << ":" << m;
  core::closeDb();
}

// ---------------------------------------------------------------- export

TEST(BuilderExport, SheetLayout) {
  BuilderExport e;
  e.title = S("Группа: 2012 г.р., , 05.03.2024");
  for (int c = 0; c < 15; ++c) e.headers[size_t(c)] = QStringLiteral("H%1").arg(c + 1);
  std::array<QString, 15> row;
  row[0] = "1";
  row[1] = S("Анна Очень-Длинная-Фамилия");
  row[2] = "2012";
  row[8] = "09:00 - 09:05";
  row[13] = S("Очень длинное название предмета");
  row[14] = "1,5";
  e.rows = {row};
  office::Workbook wb;
  office::Sheet& sh = wb.sheet(1);
  std::vector<int> steps;
  buildBuilderSheet(sh, e, [&](int r) { steps.push_back(r); });
  // The progress callback receives the number of the data row, counted from 1, not the sheet row,
  // which is 3 here.
  EXPECT_EQ(steps, std::vector<int>{1});
  EXPECT_EQ(sh.text(1, 1), e.title);
  EXPECT_EQ(sh.text(2, 15), "H15");
  EXPECT_EQ(sh.format(2, 15).fill, office::themeColor(office::ThemeDark1, -0.149998474074526));
  // Texts that are whole numbers or decimals with a comma become numeric cells, while the time
  // range stays text.
  EXPECT_EQ(sh.value(3, 1).type, office::CellValue::Number);
  EXPECT_EQ(sh.value(3, 3).number, 2012.0);
  EXPECT_EQ(sh.value(3, 9).text, "09:00 - 09:05");
  EXPECT_EQ(sh.value(3, 15).number, 1.5);
  EXPECT_TRUE(sh.value(3, 16).isEmpty()) << "no members column";
  // Both columns 2 and 14 hold a text too long for the default width, but only the first is
  // widened.
  EXPECT_GT(sh.columnWidth(2), office::kDefaultColumnWidth);
  EXPECT_EQ(sh.columnWidth(14), office::kDefaultColumnWidth) << "apparatus 5 is not fitted";
  EXPECT_EQ(sh.autoFilter()->row1, 2);
  EXPECT_EQ(sh.autoFilter()->col2, 15);
  EXPECT_EQ(sh.frozenAt(), std::make_pair(3, 3));
  // The title does not widen column A.
  office::Workbook wb2;
  // Builds the same sheet without its title for comparison, this time without a progress callback,
  // which is optional.
  e.title.clear();
  buildBuilderSheet(wb2.sheet(1), e);
  EXPECT_EQ(sh.columnWidth(1), wb2.sheet(1).columnWidth(1));
}

}  // namespace
