// The artistic gymnastics summary protocol: title texts, the programme
// rule, the all-around table and its judges, the run's refusals and the
// saved workbook read back.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/app.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/rhythmic.h"
#include "documents/register.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/references.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ArtisticTexts, AgeLinesDatesAndDateColumn) {
  struct Age {
    const char *name, *grade, *from, *to, *line;
  };
  // The name is cut one character before the bracket, which normally removes the space: "Девочки
  // (7 лет)" gives "Девочки". With "М(10 лет)" that character is the letter itself, so nothing is
  // left before the comma. Equal years print once; two different years also bring a second space
  // before the bracket.
  const Age ages[] = {
      {"Девочки (7 лет)", "3 юношеский разряд", "2015", "2015",
       "Девочки, 3 юношеский разряд (2015 г.)"},
      {"Юниоры (13-15 лет)", "1 разряд", "2009", "2011", "Юниоры, 1 разряд  (2009-2011 г.)"},
      {"Мальчики", "КМС", "2012", "2012", "Мальчики, КМС (2012 г.)"},
      {"М(10 лет)", "КМС", "2012", "2013", ", КМС  (2012-2013 г.)"},
      {"(10 лет)", "КМС", "2012", "2012", ", КМС (2012 г.)"},
  };
  for (const Age& a : ages)
    EXPECT_EQ(artAgeLine(S(a.name), S(a.grade), S(a.from), S(a.to)), S(a.line)) << a.name;

  EXPECT_EQ(artDateText(S("12.03.2021"), S("12.03.2021"), 0), S("12 марта 2021"));
  EXPECT_EQ(artDateText(S("12.03.2021"), S("14.03.2021"), 0), S("12 марта 2021-14 марта 2021"));

  // The date cell stands two columns before the last: M, J, K, L, G.
  EXPECT_EQ(artLastColumn(false, true, 6) - 2, 13);
  // The last column is 9 plus the number of apparatus on the all-around sheet: 15, 12 and 13 for
  // six, three and four. On the apparatus sheet, the first argument true, it is 14 for men and 9
  // for women: three or two blocks of five columns, less the gap after the last.
  EXPECT_EQ(artLastColumn(false, true, 3) - 2, 10);
  EXPECT_EQ(artLastColumn(false, false, 4) - 2, 11);
  EXPECT_EQ(artLastColumn(true, true, 6) - 2, 12);
  EXPECT_EQ(artLastColumn(true, false, 4) - 2, 7);

  EXPECT_EQ(artTitleText(false, true), S("Квалификационные соревнования"));
  EXPECT_EQ(artTitleText(true, false), S("Финалы в отдельных видах многоборья"));
}

TEST(ArtisticTexts, ScoresAndProgramme) {
  // Scores are rounded to three decimals, and the comparison is exact. A float 13.4 widened to
  // double comes back as the plain 13.4. The two halves end on an even digit: 13.4565 gives 13.456
  // and 13.4575 gives 13.458. Null counts as 0, and a negative score keeps its sign.
  const std::pair<QVariant, double> scores[] = {
      {QVariant(double(13.4f)), 13.4},
      {QVariant(13.4567), 13.457},
      {QVariant(13.4565), 13.456},
      {QVariant(13.4575), 13.458},
      {QVariant(0.0), 0.0},
      {QVariant(-0.5), -0.5},
      {QVariant(), 0.0},
  };
  for (const auto& [in, out] : scores) EXPECT_EQ(artScore(in), out) << in.toString().toStdString();

  // The numbers mean different apparatus for men and women: 1 is floor for men but vault for
  // women, and 4 is the other way round. A number therefore has to travel together with the men
  // flag.
  EXPECT_EQ(artApparatusNames(true, {1, 4, 6}),
            (QStringList{S("Вольные упражнения"), S("Опорный прыжок"), S("Перекладина")}));
  EXPECT_EQ(artApparatusNames(false, {1, 2, 3, 4}),
            (QStringList{S("Опорный прыжок"), S("Разновысокие брусья"), S("Бревно"),
                         S("Вольные упражнения")}));
  // The brackets for the city are printed even when there is no city.
  EXPECT_EQ(artJudgeName({S("Судья"), S("Петров"), QString()}), S("Петров ()"));
}

namespace {

// Holds an event and a day; each test adds its own groups. The database stays with the builder
// here, and read() takes it from there, so tests that need core::db() for a whole run call
// core::setDb(b.release()) themselves, after their last read() and after adding their data.
struct Artistic : ::testing::Test {
  support::Builder b;
  support::Node ev, day;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;

  Artistic()
      : ev(b.event(S("Первенство области"), {{"EVENT_START", S("12.03.2021")},
                                             {"EVENT_END", S("14.03.2021")},
                                             {"EVENT_CITY", S("г. Тверь")}})),
        day(ev.day(S("1-й день"))) {
    platform::clearOpenedDocuments();
    core::app().DocLanguage = 0;
  }
  ~Artistic() override {
    frmWait::unload();
    core::closeDb();
  }

  int groups = 0;
  // Adds an artistic group for the given sex and grade; `more` replaces any default, as with the
  // age number 11 of the mixed group. The counter keeps the names of several groups in one test
  // apart.
  support::Node group(bool men, const QVariant& grade, const data::FieldValues& more = {}) {
    return day.group(S("10:00-11:00 Группа: Юниоры ") + QString::number(++groups), Sport::Artistic,
                     support::overlay({{"FLOW_ART_MAN", men},
                                       {"FLOW_ART_GRADE_NUMBER", grade},
                                       {"FLOW_ART_GRADE_NAME", S("1 разряд")},
                                       {"FLOW_ART_AGE_NAME", S("Юниоры (13-15 лет)")},
                                       {"FLOW_ART_AGE_NUMBER", 3},
                                       {"FLOW_ART_TYPE", true},
                                       {"FLOW_AGE_FROM", S("2009")},
                                       {"FLOW_AGE_TO", S("2011")}},
                                      more));
  }
  // Gymnast with score 10 + k/10 on every apparatus and place `pos`.
  void gymnasts(const support::Node& flow, int count, int firstPos = 1) {
    // Totals fall as the places rise, but the apparatus scores go up: the second gymnast has a
    // total of 59 and 10.1 on everything. The total is thus not the sum of the scores. All six
    // scores and places are stored for women too, whose sheets use the first four.
    for (int k = 0; k < count; ++k) {
      data::FieldValues v = {{"GIRL_POS", firstPos + k},
                             {"GIRL_RESULT", 60.0 - k},
                             {"GIRL_CITY", S("Тверь")},
                             {"GIRL_CATEGORY", S("1р")}};
      for (int a = 1; a <= 6; ++a) {
        v.emplace_back(QStringLiteral("GIRL_RESULT_V%1").arg(a), 10.0 + k / 10.0);
        v.emplace_back(QStringLiteral("GIRL_POS_V%1").arg(a), firstPos + k);
      }
      flow.girl(S("Гимнаст ") + QString::number(k + 1), k + 1, v);
    }
  }
  ArtSummary read(const support::Node& g) { return readArtSummary(b.database(), g.key, ev.key, 0); }
  // Writes into an empty workbook. The kind decides which sheets come out: with kArtBoth the
  // all-around table is sheet 1 and the apparatus blocks are sheet 2, while kArtApparatus alone
  // puts the blocks on sheet 1.
  std::unique_ptr<office::Workbook> book(const ArtSummary& s, int kind) {
    auto wb = std::make_unique<office::Workbook>();
    writeArtSummary(*wb, s, kind);
    return wb;
  }
};

}  // namespace

TEST_F(Artistic, ThreeVariantsAgainstTheirReferences) {
  struct Case {
    bool men;
    QVariant grade;
    const char* reference;
  };
  // Every grade of a men's group prints the six apparatus the panel adds
  // up: young gymnasts (0) and no grade (-1) alike.
  const Case cases[] = {
      {true, 3, "documents/protocols/references/art_men6.txt"},
      {true, 0, "documents/protocols/references/art_men6.txt"},
      {true, -1, "documents/protocols/references/art_men6.txt"},
      {true, QVariant(), "documents/protocols/references/art_men6.txt"},
      {false, 3, "documents/protocols/references/art_women.txt"},
      {false, 0, "documents/protocols/references/art_women.txt"},
  };
  b.judge(ev.key, S("Кузнецова"), 1,
          {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Гл. судья")}, {"JUDGE_CITY", S("Тула")}});
  // The groups pile up in one database from pass to pass, so finding two lines each time also
  // shows that reading keeps to the group asked for. The group names differ in their number, yet
  // several cases share one reference, so that name may not show up in the dump.
  for (const Case& c : cases) {
    auto g = group(c.men, c.grade);
    auto f = g.flow(S("Поток 1"));
    // V3 and V5 are left out and V6 is zero, so the reference covers missing and zero scores
    // beside real ones.
    f.girl(S("Иванов"), 1,
           {{"GIRL_POS", 1},
            {"GIRL_RESULT", 27.75},
            {"GIRL_RESULT_V1", 13.4},
            {"GIRL_RESULT_V2", 13.4567},
            {"GIRL_RESULT_V4", 14.35},
            {"GIRL_RESULT_V6", 0.0},
            {"GIRL_TEAM", S("СДЮШОР")},
            {"GIRL_CITY", S("Тверь")},
            {"GIRL_DOB", S("2010")},
            {"GIRL_CATEGORY", S("1р")},
            {"GIRL_COACH", S("Петров")},
            {"GIRL_POS_V1", 1},
            {"GIRL_POS_V2", 1},
            {"GIRL_POS_V4", 1},
            {"GIRL_POS_V6", 1}});
    // Out of competition, without grade: after the ranked ones.
    f.girl(S("Сидоров"), 2,
           {{"GIRL_POS", 1003},
            {"GIRL_RESULT", 20.0},
            {"GIRL_RESULT_V1", 12.0},
            {"GIRL_ART_VK", true},
            {"GIRL_POS_V1", 1002},
            {"GIRL_POS_V3", 1001}});
    f.girl(S("Без места"), 3, {{"GIRL_RESULT", 5.0}});
    const ArtSummary s = read(g);
    // Three gymnasts were added; the one with a result but no place is left out.
    ASSERT_EQ(s.lines.size(), 2u);
    // Both sheets: the reference holds the apparatus sheet of the variant too.
    const auto wb = book(s, kArtBoth);
    office::Sheet& sh = wb->sheet(1);
    EXPECT_EQ(sh.text(7, 4), S("Иванов"));
    EXPECT_EQ(sh.text(8, 4), S("Сидоров"));
    // Column 1 counts the rows, so the gymnast out of competition gets 2 there, although the
    // stored place is 1003. The place column shows the text "ВК" instead of that number, and the
    // empty grade leaves " ВК" with its space in column 6.
    EXPECT_EQ(sh.value(8, 1).number, 2.0);
    EXPECT_EQ(sh.text(8, 6), S(" ВК"));
    // The place is in the last column: 9 + 6 = 15 for men and 9 + 4 = 13 for women.
    const int last = c.men ? 15 : 13;
    EXPECT_EQ(sh.text(8, last), S("ВК"));
    EXPECT_EQ(sh.value(7, last).number, 1.0);
    EXPECT_EQ(sh.value(7, 8).number, 13.4);
    EXPECT_EQ(sh.format(7, 8).numberFormat, S("0.000"));
    EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb), c.reference))
        << c.grade.toString().toStdString();
  }
}

TEST_F(Artistic, ScoresRoundedAsWrittenAndNoScoreIsTheText0000) {
  auto g = group(false, 3);
  auto f = g.flow(S("Поток 1"));
  // Empty and zero apparatus scores; a total with no place of its own
  // among doubles.
  f.girl(S("Анна"), 1,
         {{"GIRL_POS", 1},
          {"GIRL_RESULT_V2", 0.0},
          {"GIRL_RESULT_V3", 9.1},
          {"GIRL_RESULT_V4", S("")}});
  // The total is added up in floating point on purpose: the sum is 68.15 by hand but may differ
  // from the literal in its last bits, and the cell must hold the literal exactly. The score "9,2"
  // is text with a decimal comma and has to come out as the number 9.2. 13.45650001 lies just
  // above the half and so goes up to 13.457.
  f.girl(S("Вера"), 2,
         {{"GIRL_POS", 2},
          {"GIRL_RESULT", 11.85 + 12.0 + 11.15 + 11.0 + 11.2 + 10.95},
          {"GIRL_RESULT_V1", 13.45650001},
          {"GIRL_RESULT_V2", S("9,2")}});
  const auto wb = book(read(g), kArtAllAround);
  office::Sheet& sh = wb->sheet(1);
  // Apparatus a stands in column 7 + a, so these are V1, V2 and V4: not stored, zero and an empty
  // string. All three become the text "0,000" with a comma, not a number, and so do not carry the
  // number format.
  for (int c : {8, 9, 11}) {
    EXPECT_EQ(sh.value(7, c).type, office::CellValue::Text) << c;
    EXPECT_EQ(sh.text(7, c), S("0,000")) << c;
    EXPECT_NE(sh.format(7, c).numberFormat, S("0.000")) << c;
  }
  EXPECT_EQ(sh.value(7, 10).number, 9.1);
  EXPECT_EQ(sh.displayText(7, 10), S("9.100"));
  EXPECT_TRUE(sh.text(7, 12).isEmpty());  // no stored total
  // Every number is its three-decimal rounding, to the last bit.
  EXPECT_EQ(sh.value(8, 8).number, 13.457);
  EXPECT_EQ(sh.value(8, 9).number, 9.2);
  EXPECT_EQ(sh.value(8, 12).number, 68.15);
  EXPECT_EQ(sh.displayText(8, 12), S("68.150"));
}

// A penalty past D + E leaves a negative score, which the total counts:
// the printed row adds up to its printed total. By hand: 12.3 + 11.5 -
// 0.5 = 23.3, the other apparatus empty or zero.
TEST_F(Artistic, NegativeScorePrintsAndTheRowAddsUp) {
  auto g = group(true, 3);
  // The place on V3 is needed for the last check: an apparatus block lists the gymnasts who have a
  // place on that apparatus. V4 and V6 are not stored and V5 is zero.
  g.flow(S("Поток 1"))
      .girl(S("Иванов"), 1,
            {{"GIRL_POS", 1},
             {"GIRL_RESULT", 23.3},
             {"GIRL_RESULT_V1", 12.3},
             {"GIRL_RESULT_V2", 11.5},
             {"GIRL_RESULT_V3", -0.5},
             {"GIRL_RESULT_V5", 0.0},
             {"GIRL_POS_V3", 1}});
  const auto wb = book(read(g), kArtBoth);
  office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.displayText(7, 10), S("-0.500"));
  double printed = 0;
  // Adds up the six apparatus cells as a reader of the sheet would. Text cells stand for no score
  // and add nothing, so what counts is 12.3, 11.5 and -0.5.
  for (int c = 8; c <= 13; ++c) {
    const office::CellValue v = sh.value(7, c);
    if (v.type == office::CellValue::Text) {
      EXPECT_EQ(sh.text(7, c), S("0,000")) << c;
    } else {
      printed += v.number;
    }
  }
  EXPECT_NEAR(printed, 23.3, 1e-9);
  // The total follows the six apparatus in column 14. On the second sheet the rings are the third
  // block, which starts in column 11 and has its score two columns on, in 13.
  EXPECT_EQ(sh.displayText(7, 14), S("23.300"));
  // The rings block of the apparatus sheet shows the same score.
  EXPECT_EQ(wb->sheet(2).displayText(7, 13), S("-0.500"));
}

TEST_F(Artistic, TableExtentsAndJudgeRows) {
  // 25 gymnasts fill rows 7 to 31; the grid ends there, the font five rows on.
  auto g = group(true, 3);
  gymnasts(g.flow(S("Поток 1")), 25);
  auto wb = book(read(g), kArtAllAround);
  office::Sheet& sh = wb->sheet(1);
  // The first gymnast is in row 7, so number 25 is in 7 + 24 = 31.
  EXPECT_EQ(sh.text(31, 4), S("Гимнаст 25"));
  EXPECT_TRUE(sh.text(32, 4).isEmpty());
  EXPECT_FALSE(sh.format(31, 15).bottom.isNone());
  EXPECT_TRUE(sh.format(32, 15).bottom.isNone());
  EXPECT_EQ(sh.format(36, 15).font.name, S("Times New Roman"));
  EXPECT_NE(sh.format(37, 15).font.name, S("Times New Roman"));

  // One gymnast: grid to row 7, font to row 12.
  auto one = group(false, 3);
  gymnasts(one.flow(S("Поток 1")), 1);
  // This assignment frees the workbook that sh refers to, so sh must not be used from here on;
  // each new book gets a reference of its own.
  wb = book(read(one), kArtAllAround);
  office::Sheet& s1 = wb->sheet(1);
  EXPECT_FALSE(s1.format(7, 13).bottom.isNone());
  // The top edge of the next row is checked as well, since a line between two rows can be stored
  // on either side.
  EXPECT_TRUE(s1.format(8, 13).top.isNone());
  EXPECT_EQ(s1.format(12, 13).font.name, S("Times New Roman"));
  EXPECT_NE(s1.format(13, 1).font.name, S("Times New Roman"));

  // Ten gymnasts: the judges in rows 19, 21, 23, the line under C:D.
  auto ten = group(true, 3);
  // Ten gymnasts end in row 16. The first judge is three rows below that, in 19, and the others
  // follow at steps of two. The judge who does not sign takes no row, so the fourth one added is
  // in 23.
  gymnasts(ten.flow(S("Поток 1")), 10);
  b.judge(ev.key, S("Первый"), 1,
          {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Гл. судья")}, {"JUDGE_CITY", S("Тула")}});
  b.judge(ev.key, S("Второй"), 2, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Гл. секретарь")}});
  b.judge(ev.key, S("Не подписывает"), 3, {{"JUDGE_SIGN", false}});
  b.judge(ev.key, S("Третий"), 4, {{"JUDGE_SIGN", true}, {"JUDGE_CITY", S("Орёл")}});
  wb = book(read(ten), kArtAllAround);
  office::Sheet& s10 = wb->sheet(1);
  EXPECT_EQ(s10.text(19, 1), S("Гл. судья"));
  EXPECT_EQ(s10.text(19, 5), S("Первый (Тула)"));
  EXPECT_EQ(s10.text(21, 5), S("Второй ()"));
  // A judge without a category leaves column 1 empty but still gets the name and the line.
  EXPECT_TRUE(s10.text(23, 1).isEmpty());
  EXPECT_EQ(s10.text(23, 5), S("Третий (Орёл)"));
  EXPECT_TRUE(s10.text(25, 5).isEmpty());
  for (int c : {3, 4}) EXPECT_FALSE(s10.format(23, c).bottom.isNone()) << c;
  EXPECT_TRUE(s10.format(23, 5).bottom.isNone());
  EXPECT_TRUE(s10.text(17, 5).isEmpty());
}

namespace {

// Makes jobs with the kind and the file name already set, so the runs need no answers from the
// dialogs.
struct ArtisticRun : Artistic {
  ArtSummaryJob job(const support::Node& g, int kind, const QString& file) {
    ArtSummaryJob j;
    j.groupKey = g.key;
    j.eventKey = ev.key;
    j.kind = kind;
    j.docFileName = file;
    return j;
  }
};

}  // namespace

TEST_F(ArtisticRun, BothKindsSavedAndReadBack) {
  auto g = group(true, 0);
  gymnasts(g.flow(S("Поток 1")), 2);
  b.judge(ev.key, S("Кузнецова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CITY", S("Тула")}});
  // Has to come before the release below, because read() uses the builder's database.
  const auto wb = book(read(g), kArtBoth);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/art_both.txt"));

  core::setDb(b.release());
  // Taken after the hand-over and before the run, so that the comparison shows any change the run
  // makes to participants or groups.
  const auto girls = support::snapshot(core::db(), data::Table::GIRLS);
  const auto flows = support::snapshot(core::db(), data::Table::FLOWS);
  const QString file = dir.filePath(S("арт.xlsx"));
  EXPECT_EQ(artSummary(job(g, kArtBoth, file)), RunResult::Done);
  EXPECT_EQ(support::describeDiff(core::db(), data::Table::GIRLS, girls,
                                  support::snapshot(core::db(), data::Table::GIRLS)),
            QString());
  EXPECT_EQ(support::describeDiff(core::db(), data::Table::FLOWS, flows,
                                  support::snapshot(core::db(), data::Table::FLOWS)),
            QString());
  EXPECT_TRUE(dlg.messages().isEmpty());
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  office::SheetReader r;
  ASSERT_TRUE(r.open(file).message.isEmpty());
  EXPECT_EQ(r.sheetName(1), S("Многоборье"));
  EXPECT_EQ(r.sheetName(2), S("Отдельные виды"));
  EXPECT_EQ(r.value(1, 3, 1).toString(), S("Квалификационные соревнования"));
  EXPECT_EQ(r.value(2, 3, 1).toString(), S("Квалификация в отдельных видах многоборья"));
  // A young gymnasts' group: the six apparatus, the dates in M, the place
  // in O; the apparatus sheet has its dates in L and the six blocks.
  EXPECT_EQ(r.value(1, 2, 13).toString(), S("12 марта 2021-14 марта 2021"));
  EXPECT_EQ(r.value(2, 2, 12).toString(), S("12 марта 2021-14 марта 2021"));
  EXPECT_EQ(r.value(1, 6, 15).toString(), S("Место"));
  EXPECT_EQ(r.value(2, 6, 8).toString(), S("Конь"));
  // The saved file is read back both as a value and as displayed: the second gymnast's 10.1
  // appears as "10.100" through the number format.
  EXPECT_EQ(r.value(1, 7, 8).toDouble(), 10.0);
  EXPECT_EQ(r.displayText(1, 8, 8), S("10.100"));
  // Two gymnasts end in row 8, so the judge is in 8 + 3 = 11.
  EXPECT_EQ(r.value(1, 11, 5).toString(), S("Кузнецова (Тула)"));
}

TEST_F(ArtisticRun, RefusalsLeaveNoFile) {
  // This gymnast has a result but no place, so there is nobody to print.
  auto none = group(false, 3);
  none.flow(S("Поток 1")).girl(S("Анна"), 1, {{"GIRL_RESULT", 5.0}});
  // Here a placed gymnast is present, so the refusal comes from the age number 11 and not from an
  // empty list. The messages add up, which is why the second check expects both in order.
  auto mixed = group(false, 3, {{"FLOW_ART_AGE_NUMBER", 11}});
  gymnasts(mixed.flow(S("Поток 1")), 1);
  core::setDb(b.release());
  const QString file = dir.filePath(S("арт.xlsx"));
  EXPECT_EQ(artSummary(job(none, kArtAllAround, file)), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), QStringList{S(kArtNoScoresMessage)});
  EXPECT_EQ(artSummary(job(mixed, kArtAllAround, file)), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), (QStringList{S(kArtNoScoresMessage), S(kArtMixedMessage)}));
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(ArtisticRun, CommandTakesTheGroupOfTheSelection) {
  auto g = group(false, 3);
  auto f = g.flow(S("Поток 1"));
  gymnasts(f, 1);
  core::setDb(b.release());
  // Made after the database is handed over, because BuildTree reads it.
  TreeFakeMain main;
  main.BuildTree();
  const QString file = dir.filePath(S("арт.xlsx"));
  ScriptedDocDialogs kinds;
  kinds.answer({.kind = kArtAllAround});
  dlg.answerFile(file);

  // A day has no single group to print, so the command refuses, and no file appears although a
  // file name is already queued.
  ASSERT_TRUE(main.SelectNode(day.key));
  ART_SvodProt();
  EXPECT_EQ(dlg.messages(), QStringList{S(kArtNoGroupMessage)});
  EXPECT_FALSE(QFileInfo::exists(file));

  // From a flow the command goes up to its group and selects it with one click. The message count
  // stays at one, so this run added none.
  ASSERT_TRUE(main.SelectNode(f.key));
  ART_SvodProt();
  EXPECT_EQ(main.SelectedKey(), g.key);
  EXPECT_EQ(main.clicks, 1);
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(dlg.messages().size(), 1);
}

TEST(ArtisticBlocks, StartRowsAndExtents) {
  struct Case {
    bool men;
    std::vector<int> apparatus;
    std::array<int, 6> counts;
    std::vector<int> starts;  // header rows of the rows of blocks
    int fontEnd, baseRow;
  };
  // Men have three blocks in a row and women two. A row is as high as its longest block, but at
  // least 1. The next row starts 3 below that: 6 + 12 + 3 = 21. The font ends at start + height +
  // 5 and the base row is start + height + 1, so a last row at 21 with height 8 gives 34 and 30.
  // Counts are indexed by apparatus number minus one, so {1, 4, 6} uses 12, 30 and 25.
  const Case cases[] = {
      // h1 = 1 (all empty): the second headers in row 10.
      {true, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {6, 10}, 16, 12},
      // h1 = 12: second row from 21; blocks of 3, 8, 5: font to 34, base 30.
      {true, {1, 2, 3, 4, 5, 6}, {12, 4, 7, 3, 8, 5}, {6, 21}, 34, 30},
      // Three apparatus of 12, 30 and 25 (the others ignored).
      {true, {1, 4, 6}, {12, 40, 40, 30, 40, 25}, {6}, 41, 37},
      {true, {1, 4, 6}, {0, 0, 0, 0, 0, 0}, {6}, 12, 8},
      // Women: 12 on vault, 10 on bars; second row from 21.
      {false, {1, 2, 3, 4}, {12, 10, 0, 0, 0, 0}, {6, 21}, 27, 23},
      // h1 = 5, then 3 on beam and 8 on floor.
      {false, {1, 2, 3, 4}, {5, 2, 3, 8, 0, 0}, {6, 14}, 27, 23},
  };
  for (const Case& c : cases) {
    const auto rows = artApparatusRows(c.men, c.apparatus, c.counts);
    std::vector<int> starts;
    for (const ArtBlockRow& r : rows) starts.push_back(r.start);
    EXPECT_EQ(starts, c.starts) << c.counts[0];
    // Both extents are taken from the last row of blocks, so the rows above matter through its
    // start alone.
    EXPECT_EQ(artApparatusFontEnd(rows.back()), c.fontEnd) << c.counts[0];
    EXPECT_EQ(artApparatusBaseRow(rows.back()), c.baseRow) << c.counts[0];
  }
  // A shortened programme keeps its apparatus numbers but closes up on the sheet: number 6 is the
  // third block and starts in column 1 + 2 * 5 = 11.
  const auto three = artApparatusRows(true, {1, 4, 6}, {});
  ASSERT_EQ(three[0].blocks.size(), 3u);
  EXPECT_EQ(three[0].blocks[1].apparatus, 4);
  EXPECT_EQ(three[0].blocks[2].name, S("Перекладина"));
  EXPECT_EQ(three[0].blocks[2].firstColumn(), 11);
}

TEST_F(Artistic, ApparatusBlocksListTheirOwnPlaces) {
  auto g = group(true, 3);
  auto f = g.flow(S("Поток 1"));
  // Anna: floor 2nd, vault 1st; Boris: floor 1st; Vera out of competition
  // on floor; Gleb placed on vault with no score.
  f.girl(S("Анна"), 1,
         {{"GIRL_CITY", S("Тула")},
          {"GIRL_POS_V1", 2},
          {"GIRL_RESULT_V1", 13.4567},
          {"GIRL_POS_V4", 1},
          {"GIRL_RESULT_V4", 14.0}});
  f.girl(S("Борис"), 2, {{"GIRL_POS_V1", 1}, {"GIRL_RESULT_V1", 14.2}});
  f.girl(S("Вера"), 3, {{"GIRL_POS_V1", 1001}, {"GIRL_RESULT_V1", 12.0}});
  f.girl(S("Глеб"), 4, {{"GIRL_POS_V4", 2}});
  b.judge(ev.key, S("Кузнецова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CITY", S("Тула")}});
  // Each block has city, name, score and place in four columns, with the apparatus name above the
  // score. The next block starts five columns on, which puts the header of the second one in 8.
  const auto wb = book(read(g), kArtApparatus);
  office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(6, 3), S("Вольные упражнения"));
  EXPECT_EQ(sh.text(6, 8), S("Конь"));
  // The order follows the place on this apparatus and not the order of entry. Vera's 1001 puts her
  // last and prints as "ВК".
  EXPECT_EQ((QStringList{sh.text(7, 2), sh.text(8, 2), sh.text(9, 2)}),
            (QStringList{S("Борис"), S("Анна"), S("Вера")}));
  EXPECT_EQ(sh.text(8, 1), S("Тула"));
  EXPECT_EQ(sh.value(8, 3).number, 13.457);
  EXPECT_EQ(sh.text(9, 4), S("ВК"));
  // The second row starts at 6 + 3 + 3: vault, Anna first, Gleb without score.
  EXPECT_EQ(sh.text(12, 3), S("Опорный прыжок"));
  EXPECT_EQ(sh.text(13, 2), S("Анна"));
  EXPECT_EQ(sh.text(14, 2), S("Глеб"));
  // Without a score the cell in a block stays empty; the all-around table would show "0,000" here.
  // The place is printed all the same.
  EXPECT_TRUE(sh.value(14, 3).isEmpty());
  EXPECT_EQ(sh.value(14, 4).number, 2.0);
  // Borders of the vault block end in 14; the empty bars block frames its
  // header alone but centres two rows.
  EXPECT_FALSE(sh.format(14, 1).bottom.isNone());
  EXPECT_TRUE(sh.format(15, 1).top.isNone());
  EXPECT_FALSE(sh.format(12, 9).bottom.isNone());
  EXPECT_TRUE(sh.format(13, 9).top.isNone());
  EXPECT_EQ(sh.format(13, 9).hAlign, office::HAlign::Center);
  // Block height 2: font to 12 + 2 + 5, judges from base row 15.
  EXPECT_EQ(sh.format(19, 14).font.name, S("Times New Roman"));
  EXPECT_NE(sh.format(20, 14).font.name, S("Times New Roman"));
  EXPECT_EQ(sh.text(17, 5), S("Кузнецова (Тула)"));
}

namespace {

// Records each step together with the maximum in force at that moment, so a test can see where one
// table's run ends and the next begins.
struct Steps : ProgressSink {
  std::vector<std::pair<int, int>> seen;  // (maximum, step)
  int maximum = 0;
  void setRange(int m) override { maximum = m; }
  void setStep(int k) override { seen.emplace_back(maximum, k); }
};

}  // namespace

TEST_F(Artistic, ProgressEndsEachTableAtItsCount) {
  // Every gymnast has a place on every apparatus, so each of the four women's blocks lists all
  // four of them. With the all-around table that makes five runs of four steps, and the last step
  // of run t is at index 4t + 3.
  auto g = group(false, 3);
  gymnasts(g.flow(S("Поток 1")), 4);
  Steps steps;
  Progress progress(&steps);
  office::Workbook wb;
  writeArtSummary(wb, read(g), kArtBoth, &progress);
  // The all-around table, then one run per apparatus block.
  ASSERT_EQ(steps.seen.size(), 4u * 5u);
  for (size_t t = 0; t < 5; ++t) EXPECT_EQ(steps.seen[t * 4 + 3], std::make_pair(4, 4)) << t;
}

TEST_F(Artistic, WomensBlocks) {
  auto g = group(false, 3);
  auto f = g.flow(S("Поток 1"));
  // All twelve have a place on vault but the last two have none on bars, so the two blocks beside
  // each other differ in length: rows 7 to 18 and 7 to 16.
  for (int k = 0; k < 12; ++k)
    f.girl(S("Г") + QString::number(k), k + 1,
           k < 10 ? data::FieldValues{{"GIRL_POS_V1", k + 1},
                                      {"GIRL_RESULT_V1", 9.0},
                                      {"GIRL_POS_V2", k + 1},
                                      {"GIRL_RESULT_V2", 9.0}}
                  : data::FieldValues{{"GIRL_POS_V1", k + 1}, {"GIRL_RESULT_V1", 9.0}});
  const auto wb = book(read(g), kArtApparatus);
  office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(6, 8), S("Разновысокие брусья"));
  // Borders A6:D18 and F6:I16; centred C7:D18 and H7:I16; area to row 18.
  EXPECT_FALSE(sh.format(18, 4).bottom.isNone());
  // Borders and horizontal centring stop at the end of each block, so below row 16 the bars block
  // has neither. Vertical centring covers the whole area down to the longest block and so still
  // holds in row 18 of the shorter one.
  EXPECT_FALSE(sh.format(16, 9).bottom.isNone());
  EXPECT_TRUE(sh.format(17, 9).right.isNone());
  EXPECT_EQ(sh.format(18, 4).hAlign, office::HAlign::Center);
  EXPECT_EQ(sh.format(16, 9).hAlign, office::HAlign::Center);
  EXPECT_NE(sh.format(17, 9).hAlign, office::HAlign::Center);
  EXPECT_EQ(sh.format(18, 9).vAlign, office::VAlign::Center);
  EXPECT_NE(sh.format(19, 9).vAlign, office::VAlign::Center);
  // Column 10 lies past the last women's column, 9, so the frame must not reach it.
  EXPECT_TRUE(sh.format(6, 10).top.isNone());
  EXPECT_DOUBLE_EQ(sh.columnWidth(6), 12.0);
  EXPECT_NE(sh.columnWidth(5), 3.0);
  // The second row from 21, empty blocks: font to 21 + 1 + 5.
  EXPECT_EQ(sh.text(21, 3), S("Бревно"));
  // The second row starts at 6 + 12 + 3 = 21. Nobody is placed on beam or floor, but both headers
  // are printed and the empty row counts as one high.
  EXPECT_EQ(sh.text(21, 8), S("Вольные упражнения"));
  EXPECT_EQ(sh.format(27, 9).font.name, S("Times New Roman"));
  EXPECT_NE(sh.format(28, 9).font.name, S("Times New Roman"));
  EXPECT_TRUE(sh.format(6, 1).font.bold);
}
