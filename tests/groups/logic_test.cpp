/*
 * Checks the text and number rules behind competition groups: flow names, headers, apparatus
 * lists, durations, coefficients, apparatus rotation, start times and year tables. Plain values go
 * into free functions and the returned strings, numbers or lists are compared with literals. The
 * tests share no mutable state, so they can run in any order. Inside a test, though, one input is
 * often changed step by step and keeps its earlier settings, so moving a line can change what a
 * later expectation covers.
 */
#include <gtest/gtest.h>

#include "groups/flowlogic.h"
#include "groups/rotation.h"
#include "schedule/timing.h"
#include "support/printers.h"

using namespace groups;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Baseline input with two birth years and the struct's defaults for the rest, discipline included.
// It is returned by value, so a block can change its copy without touching another block's.
FlowNameInput rhythmic() {
  FlowNameInput in;
  in.yearFrom = "2012";
  in.yearTo = "2013";
  return in;
}
}  // namespace

TEST(GroupName, EveryBranchOfTheRhythmicAestheticAndFitnessNames) {
  struct Case {
    const char* what;
    FlowNameInput in;
    const char* name;
  };
  // push_back copies `in`, so a row keeps the state it had at that moment even though the block
  // goes on changing the input.
  std::vector<Case> cases;
  {
    // Fixes the order of the parts: age group, subgroup, grade, apparatus, joined by ", ". The
    // birth years are set as well but stay out of the name once a listed age group is chosen.
    FlowNameInput in = rhythmic();
    in.ageGroup = 2;
    in.ageGroupName = S("Девочки (8 лет)");
    in.subgroup = "A";
    in.grade = S("2-й юн");
    in.vid = 2;
    in.vidText = S("2 вида");
    in.bp = true;
    cases.push_back({"age group, subgroup, grade, apparatus with Б.П.", in,
                     "Девочки (8 лет), A, 2-й юн, Б.П.+2 вида"});
  }
  {
    // With kFreeRange the years stand in for the age group name, and two equal years shrink to
    // one. The separator after them stays even when nothing follows, hence the trailing ", " in
    // the expected text. "Б.П." without apparatus has no plus sign.
    FlowNameInput in = rhythmic();
    in.ageGroup = kFreeRange;
    cases.push_back({"free range, no apparatus: ends with a comma", in, "2012-2013 г.р., "});
    in.yearTo = "2012";
    in.bp = true;
    cases.push_back({"free range of one year, only Б.П.", in, "2012 г.р., Б.П."});
  }
  {
    // An age group of -1 drops both the group name and the years. The flags pile up here:
    // groupPerformance stays true under TRIO, and both stay true under DUET, so the rows prove the
    // precedence duet, trio, group.
    FlowNameInput in = rhythmic();
    in.ageGroup = -1;
    in.vid = 1;
    in.vidText = S("1 вид");
    cases.push_back({"no age group chosen", in, "1 вид"});
    in.groupPerformance = true;
    cases.push_back({"group exercise", in, "1 вид, групповые"});
    in.discipline.TRIO = true;
    cases.push_back({"trio", in, "1 вид, трио"});
    in.discipline.DUET = true;
    cases.push_back({"duet before trio", in, "1 вид, дуэты"});
  }
  {
    // MAN_CAT picks a suffix that follows the apparatus after a space, not a comma. A value with
    // no suffix, such as 7, leaves the name as it was.
    FlowNameInput in = rhythmic();
    in.yearFrom = "2000";
    in.yearTo = "2004";
    in.ageGroup = kFreeRange;
    in.vid = 3;
    in.vidText = S("3 вида");
    in.discipline.sport = core::Sport::MAN;
    in.discipline.MAN_CAT = 0;
    cases.push_back({"men's individual", in, "2000-2004 г.р., 3 вида (Муж.)"});
    in.discipline.MAN_CAT = 1;
    cases.push_back({"men's mixed pairs", in, "2000-2004 г.р., 3 вида (Муж.+Жен.) смешанные пары"});
    in.discipline.MAN_CAT = 2;
    cases.push_back({"men's groups", in, "2000-2004 г.р., 3 вида (Муж.) групповые"});
    in.discipline.MAN_CAT = 7;
    cases.push_back({"unknown men's category adds nothing", in, "2000-2004 г.р., 3 вида"});
  }
  {
    FlowNameInput in = rhythmic();
    in.discipline.sport = core::Sport::OFP;
    in.yearFrom = "2012";
    in.yearTo = "2014";
    in.subgroup = "B";
    in.grade = S("3-й");
    in.vid = 2;
    cases.push_back(
        {"fitness tests ignore subgroup, grade and apparatus", in, "2012-2014 г.р., ОФП"});
  }
  {
    // The category text takes the place of age group and years, so 2012-2013 from the baseline
    // doesn't show up in the name.
    FlowNameInput in = rhythmic();
    in.discipline.sport = core::Sport::EST;
    in.estCategory = S("Девочки 8-10 лет");
    cases.push_back({"aesthetic category alone", in, "Девочки 8-10 лет"});
    in.subgroup = "A";
    in.grade = S("1-й");
    cases.push_back({"aesthetic with subgroup and grade", in, "Девочки 8-10 лет, A, 1-й"});
  }
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, and `what` tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(MakeFlowName(c.in), S(c.name)) << c.what;
}

TEST(GroupName, HeaderPerDiscipline) {
  struct Case {
    HeaderInput in;
    const char* header;
  };
  auto h = [](core::Sport d) {
    HeaderInput in;
    in.discipline.sport = d;
    return in;
  };
  HeaderInput groupEx = h(core::Sport::Rhythmic);
  groupEx.groupPerformance = true;
  HeaderInput man = h(core::Sport::MAN);
  man.discipline.MAN_CAT = 1;
  // Copied from `man` so that the sport stays MAN and only the category differs; a category
  // outside the known ones gives an empty header, not a shortened one.
  HeaderInput manOther = man;
  manOther.discipline.MAN_CAT = 5;
  HeaderInput aer = h(core::Sport::AER);
  aer.discipline.AER_CAT = 5;
  HeaderInput kat = h(core::Sport::KAT);
  kat.discipline.KAT_TYPE = 1;
  HeaderInput art = h(core::Sport::ART);
  art.discipline.ART_MAN = true;
  const Case cases[] = {
      {h(core::Sport::Rhythmic), "Художественная Гимнастка. Индивидуальные."},
      {groupEx, "Художественная Гимнастка. Групповые."},
      {man, "Художественная Гимнастка (мужчины). Смешанные пары."},
      {manOther, ""},
      {h(core::Sport::EST), "Эстетическая Гимнастка. Групповые."},
      {aer, "Спортивная Аэробика. Гимнастическая платформа."},
      {h(core::Sport::OFP), "Общая физическая подготовка (ОФП)"},
      {kat, "ката Киокусинкай. Ката-группа."},
      {art, "Спортивная Гимнастика. Мужчины"},
      {h(core::Sport::ART), "Спортивная Гимнастика. Женщины"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeHeader(c.in), S(c.header));
}

TEST(GroupName, ApparatusListsAndEnabledOrderCombos) {
  EXPECT_EQ(ChangeVID(false, false, false).kind, VidLists::Standard);
  // The first flag selects the men's list and the third the trio list; they differ in the number
  // of combos and in shortVid.
  const VidLists man = ChangeVID(true, false, false);
  EXPECT_EQ(man.combos, 4);
  EXPECT_EQ(man.order.at(3), S("Кольца"));
  EXPECT_FALSE(man.shortVid);
  const VidLists trio = ChangeVID(false, false, true);
  EXPECT_EQ(trio.combos, 3);
  EXPECT_TRUE(trio.shortVid);
  EXPECT_EQ(trio.order,
            (QStringList{"", S("Без предмета"), S("1 тип предмета"), S("2 типа предметов")}));
  EXPECT_EQ(standardOrderItems().size(), 9);

  struct Case {
    int vid;
    bool bp;
    int enabled;
    bool firstBP;
  };
  // The number enabled is the apparatus count plus one for "Б.П.", held to the range 0 to 6: 1
  // with "Б.П." gives 2, 6 with "Б.П." stays 6, and -1 gives 0. firstIsBP is expected just where
  // "Б.П." stands alone.
  const Case cases[] = {{0, false, 0, false}, {0, true, 1, true},  {1, false, 1, false},
                        {1, true, 2, false},  {6, true, 6, false}, {-1, false, 0, false}};
  for (const Case& c : cases) {
    const OrderCombos o = EnableOrderCombos(c.vid, c.bp);
    EXPECT_EQ(o.enabled, c.enabled) << c.vid << c.bp;
    EXPECT_EQ(o.firstIsBP, c.firstBP) << c.vid << c.bp;
  }
}

TEST(GroupDuration, TheCardCountsAsTheRecomputation) {
  using schedule::MemberLength;
  // Two apparatus plus one for "Б.П." make 3 performances per entry. Twelve entries then take 12 *
  // 3 * 90 = 3240 seconds, the 54 minutes below.
  const int factor = lengthFactor(core::Sport::Rhythmic, 2, true, false, 0);
  EXPECT_EQ(factor, 3);
  // 90 seconds, "2 вида" with "Б.П.": 54 and 49 minutes become 55 and 50.
  EXPECT_EQ(schedule::groupMinutes({{'S', 12, 0}, {'S', 11, 0}}, factor, 90), 105);
  // One minute and a flow nobody performs in take five each; a group-level
  // item keeps its stored 12 minutes on the grid.
  EXPECT_EQ(schedule::groupMinutes({{'S', 1, 0}, {'S', 0, 40}, {'K', 0, 12}}, 1, 90), 25);
  // The five-minute minimum belongs to a flow, not to the group, so an empty list takes no time.
  EXPECT_EQ(schedule::groupMinutes({}, 3, 90), 0);
  // A flow is capped, so large figures do not overflow.
  EXPECT_EQ(schedule::groupMinutes({{'S', 1000, 0}}, 7, 999999), 100000);

  EXPECT_EQ(lengthFactor(core::Sport::MAN, 2, true, false, 0),
            3);  // men's count apparatus as rhythmic
  // Artistic gymnastics doesn't add up apparatus and "Б.П.": 6 with "Б.П." gives 4, not 7. With
  // the fourth argument true, the last one decides between 3 and 6.
  EXPECT_EQ(lengthFactor(core::Sport::ART, 6, true, false, 0), 4);
  EXPECT_EQ(lengthFactor(core::Sport::ART, 0, false, true, 0), 3);
  EXPECT_EQ(lengthFactor(core::Sport::ART, 0, false, true, 4), 6);
  EXPECT_EQ(lengthFactor(core::Sport::KAT, 3, true, false, 0), 1);
  EXPECT_EQ(twoDigits(5), "05");
  EXPECT_EQ(twoDigits(105), "105");
}

TEST(DisciplineNames, ArtisticAerobicsAndKata) {
  // The age in brackets is cut from the category, since the years follow in brackets of their own;
  // equal years are written once.
  ArtNameInput a;
  a.category = S("Мальчики (8 лет)");
  a.grade = S("2 юношеский разряд");
  a.yearFrom = a.yearTo = "2016";
  a.stage = 0;
  EXPECT_EQ(ART_MakeName(a), S("Мальчики, 2 юношеский разряд (2016 г.). Квалификация"));
  // A category without brackets is kept whole, dash included. The grade carries over from the case
  // above, and the subgroup comes after the stage.
  a.category = S("Мужчины - 18 лет и старше");
  a.yearFrom = "2000";
  a.yearTo = "2006";
  a.stage = 1;
  a.subgroup = "B";
  EXPECT_EQ(ART_MakeName(a),
            S("Мужчины - 18 лет и старше, 2 юношеский разряд (2000-2006 г.). Финал, B"));

  AerNameInput r;
  r.kind = 0;
  r.kindText = S("Индивидуальные");
  r.sex = 1;
  r.sexCaptions = {S("Мальчики"), S("Девочки")};
  r.ageText = S("9-11 лет");
  r.stage = 1;
  EXPECT_EQ(AER_Name(r), S("Индивидуальные Девочки (9-11 лет), Финал"));
  // From here sex is 2, past the end of the two captions, so the name must be built without
  // looking one up.
  r.kind = 1;
  r.kindText = S("Смешанные пары");
  r.sex = 2;
  r.ageText = S("18 лет и старше");
  r.stage = 0;
  EXPECT_EQ(AER_Name(r), S("Смешанные пары (18 лет и старше), Квалификация"));
  r.kind = 2;
  r.kindText = S("Трио");
  r.subgroup = "A";
  r.grade = S("КМС");
  EXPECT_EQ(AER_Name(r), S("Трио (18 лет и старше), A, КМС, Квалификация"))
      << "the third option is never named";

  KatNameInput k;
  k.sexCaptions = {S("Мальчики"), S("Девочки"), S("Группа")};
  k.sex = 1;
  k.age = 1;
  k.ageText = "10-11";
  EXPECT_EQ(KAT_MakeKat(k), S("Ката, Девочки 10-11 лет"));
  // The third choice changes the opening to "Ката-Группа", and the age text "> 18" is reworded as
  // "18 лет и старше" instead of getting a plain "лет".
  k.sex = 2;
  k.age = 5;
  k.ageText = "> 18";
  EXPECT_EQ(KAT_MakeKat(k), S("Ката-Группа 18 лет и старше"));
  k.subgroup = "A";
  k.grade = S("1-й");
  EXPECT_EQ(KAT_MakeKat(k), S("Ката-Группа 18 лет и старше A, 1-й"));
}

TEST(AerobicsCoefficient, DefaultsByKindAndComposition) {
  struct Case {
    int kind, sex;
    bool caption;
    std::optional<QString> text;
  };
  // An absent text and an empty one are different results: nullopt for an unknown kind or
  // composition, "" for kinds 4 and 5, where the caption is disabled too.
  const Case cases[] = {
      {0, 0, true, QString("2.0")}, {1, 2, true, QString("2.0")}, {2, 0, true, QString("2.0")},
      {2, 1, true, QString("1.8")}, {3, 2, true, QString("1.9")}, {3, -1, true, std::nullopt},
      {4, 0, false, QString("")},   {5, 1, false, QString("")},   {-1, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const DCoefficient d = AER_CalcD(c.kind, c.sex);
    EXPECT_EQ(d.captionEnabled, c.caption) << c.kind << "/" << c.sex;
    EXPECT_EQ(d.text, c.text) << c.kind << "/" << c.sex;
  }
}

TEST(AerobicsCoefficient, InputNormaliser) {
  // Digits without a point get one after the first digit: "185" becomes 1.85 and "100" becomes
  // 1.00. "10" is the exception and reads as ten. Text that already has digits on both sides of a
  // point is left alone, and empty stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"17", "1.7"}, {"185", "1.85"}, {"05", "0.5"},   {"10", "10.0"},   {"0", "0.0"},
      {"0.", "0.0"}, {"0.0", "0.0"},  {"2", "2.0"},    {"1.75", "1.75"}, {"12.5", "12.5"},
      {"", ""},      {"1.8", "1.8"},  {"100", "1.00"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(normaliseCoefficient(in), QString(out)) << in;

  // The key is turned into a point before the check for a second one, which is why a comma is
  // refused after "1.7" just like a point.
  EXPECT_EQ(coefficientKey(',', "1"), QChar('.'));
  EXPECT_EQ(coefficientKey('/', "1"), QChar('.'));
  EXPECT_EQ(coefficientKey('?', ""), QChar('.'));
  EXPECT_EQ(coefficientKey('.', "1.7"), std::nullopt) << "a second point";
  EXPECT_EQ(coefficientKey(',', "1.7"), std::nullopt);
  EXPECT_EQ(coefficientKey('a', ""), std::nullopt);
  EXPECT_EQ(coefficientKey('7', "1."), QChar('7'));

  // Shown with up to two decimals, so 1.75 is saved back as 1.75.
  EXPECT_EQ(coefficientText(double(1.75f)), "1.75");
  // The float 1.9 widens to slightly less than 1.9, so the text must be rounded; the spare zero of
  // 1.90 goes, while 2.0 keeps its one decimal.
  EXPECT_EQ(coefficientText(double(1.9f)), "1.9");
  EXPECT_EQ(coefficientText(2.0), "2.0");
  EXPECT_DOUBLE_EQ(*parseCoefficient("1,75"), 1.75);
  EXPECT_EQ(parseCoefficient("."), std::nullopt);
}

TEST(GroupSave, EntryApparatusWithAndWithoutRotation) {
  using A = std::array<int, 6>;
  auto entryApparatus = [](const std::vector<QString>& parents, const A& order, int n,
                           bool rotate) {
    return rotationLayout(parents, {rotate ? 1 : 0, n, order});
  };
  const A order = {2, 3, 5, -1, -1, -1};
  const std::vector<QString> parents = {"1S", "1S", "1S", "1S", "2S", "2S"};
  // An entry's order is shifted left by its position within its flow, modulo n. The fourth entry
  // of "1S" has position 3, and 3 mod 3 = 0, so it starts at 2 again. Slots past n stay -1.
  EXPECT_EQ(entryApparatus(parents, order, 3, true), (std::vector<A>{{2, 3, 5, -1, -1, -1},
                                                                     {3, 5, 2, -1, -1, -1},
                                                                     {5, 2, 3, -1, -1, -1},
                                                                     {2, 3, 5, -1, -1, -1},
                                                                     {2, 3, 5, -1, -1, -1},
                                                                     {3, 5, 2, -1, -1, -1}}));
  EXPECT_EQ(entryApparatus(parents, order, 3, false), std::vector<A>(6, {2, 3, 5, -1, -1, -1}));
  // A count of 0 leaves the slots at -1 although the order holds values.
  EXPECT_EQ(entryApparatus({"1S", "1S"}, order, 0, true),
            std::vector<A>(2, {-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(entryApparatus({"1S", "1S", "1S"}, order, 1, true),
            std::vector<A>(3, {2, -1, -1, -1, -1, -1}));
  // A flow that comes back after another starts again.
  EXPECT_EQ(entryApparatus({"1S", "1S", "2S", "1S"}, order, 3, true)[3], (A{2, 3, 5, -1, -1, -1}));
  const A six = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(entryApparatus({"1S", "1S"}, six, 7, true)[1], (A{1, 2, 3, 4, 5, 0}))
      << "at most six slots";
}

TEST(GroupSave, StartMoveTimelineAndNames) {
  // The last two arguments are the new and the old list index, and only their direction counts:
  // from 1 to 3 is still one five-minute step, 10:57 to 11:02. An index of -1 is compared like any
  // other. Hours run on past 23, so 23:58 gives 24:03.
  EXPECT_EQ(shiftStart(10, 57, 3, 1), std::make_pair(11, 2));
  EXPECT_EQ(shiftStart(10, 3, 0, 1), std::make_pair(9, 58));
  EXPECT_EQ(shiftStart(23, 58, 4, 2), std::make_pair(24, 3));
  EXPECT_EQ(shiftStart(10, 0, -1, 2), std::make_pair(9, 55)) << "typed over";
  EXPECT_EQ(shiftStart(10, 0, 0, -1), std::make_pair(10, 5)) << "start not in the list";
  EXPECT_EQ(shiftStart(10, 20, 2, 2), std::make_pair(10, 20));

  // The cut comes after the "Группа: " that follows the times, so a colon inside the name itself
  // survives.
  EXPECT_EQ(nameOfFullName(S("09:00-10:35 Группа: Кубок: финал, A")), S("Кубок: финал, A"));
  EXPECT_EQ(nameOfFullName(S("24:03-25:00 Группа: X")), "X");
  EXPECT_EQ(nameOfFullName(S("без времени")), S("без времени"));

  EXPECT_EQ(padHour("9"), "09");
  EXPECT_EQ(padHour(""), "");
  EXPECT_EQ(padMinute(""), "00");
  // Unlike shiftStart, this wraps around the day; wrapFiveMinutes does the same for the twelve
  // five-minute steps of an hour, 0 to 11.
  EXPECT_EQ(wrapHour(24), 0);
  EXPECT_EQ(wrapHour(-1), 23);
  EXPECT_EQ(wrapFiveMinutes(12), 0);
  EXPECT_EQ(wrapFiveMinutes(-1), 11);
}

TEST(GroupTables, YearsFollowTheCurrentYear) {
  const auto rg = rhythmicAgeGroups(2024);
  // ASSERT stops the test here if the table has another size, because operator[] below doesn't
  // check its index.
  ASSERT_EQ(rg.size(), 13u);
  EXPECT_EQ(rg[7].name, S("Девушки (17 – 25 лет)"));
  // The first year belongs to the oldest age in the name: 2024 - 25 = 1999.
  EXPECT_EQ(rg[7].from, 1999);
  EXPECT_EQ(rg[kFreeRange].name, "");
  EXPECT_EQ(gradeOfAgeGroup(11), 5);
  EXPECT_EQ(gradeOfAgeGroup(kFreeRange), -1);
  EXPECT_EQ(artYears(true, 11, 2024), std::make_pair(2006, 2018));
  EXPECT_EQ(artYears(false, 6, 2024), std::make_pair(2012, 2013));
  EXPECT_EQ(artYears(false, 12, 2024), std::nullopt);
  EXPECT_EQ(birthYearItems(2024).front(), "2021");
  EXPECT_EQ(birthYearItems(2024).back(), "1984");
  // For "and older" the later year is the one printed, as it marks the youngest admitted; 1994 is
  // dropped.
  EXPECT_EQ(aerYearText(3, "1994", "2006"), S("18 ЛЕТ И СТАРШЕ (2006 Г.Р. И СТАРШЕ)"));
  EXPECT_EQ(aerYearText(0, "2013", "2015"), S("9-11 ЛЕТ (2013-2015 Г.Р.)"));
  EXPECT_EQ(aerYearText(5, "", ""), std::nullopt);
  EXPECT_EQ(kataNames().size(), 17);
}
