// The artistic start protocol of a day: sheet names, flow blocks at their
// rows, the three apparatus layouts with their formulas, fills and blocks.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/app.h"
#include "documents/dialogs/frmwait.h"
#include "documents/lists/artistic.h"
#include "office/formulaeval.h"
#include "office/workbook.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/references.h"

using namespace documents;

namespace {

// Builds a day's artistic groups and flows in a test database, has the start protocol written into
// a workbook and checks its cells, formulas, fills and sheet names. The fixture's group and fill
// add records under one shared day, and write then reads that day and returns the workbook, so the
// records must be in place before it is called. Two layouts are also compared whole with stored
// reference dumps. The last test goes through ART_StartProt instead, which takes its data from the
// core database and leaves a saved file.
QString S(const char* s) { return QString::fromUtf8(s); }

// The fields in more are laid over the defaults, and a key given in both must take the value from
// more: men depends on this to turn FLOW_ART_MAN from false to true and to replace grade number 3.
data::FieldValues art(const char* grade, const char* age, const data::FieldValues& more = {}) {
  return support::overlay({{"FLOW_ART_GRADE_NAME", S(grade)},
                           {"FLOW_ART_AGE_NAME", S(age)},
                           {"FLOW_ART_AGE_NUMBER", 1},
                           {"FLOW_ART_GRADE_NUMBER", 3},
                           {"FLOW_ART_MAN", false},
                           {"FLOW_AGE_FROM", S("2009")},
                           {"FLOW_AGE_TO", S("2010")}},
                          more);
}
data::FieldValues men(const char* grade, const char* age, int gradeNumber) {
  return art(grade, age, {{"FLOW_ART_MAN", true}, {"FLOW_ART_GRADE_NUMBER", gradeNumber}});
}

// Member order matters: ev and day are built from b, so b has to be declared before them.
struct ArtStart : ::testing::Test {
  support::Builder b;
  support::Node ev, day;
  QTemporaryDir dir;
  int groups = 0;

  // The list of opened documents is shared by the whole process, so it is emptied here to keep an
  // earlier test from adding to what the saving test counts.
  ArtStart() : ev(b.event(S("Первенство"))), day(ev.day(S("1-й день"))) {
    platform::clearOpenedDocuments();
  }
  ~ArtStart() override { frmWait::unload(); }

  // The running number goes into the minutes, padded to two digits, so the first group is titled
  // "10:01-11:00 Группа: ..." and the second "10:02-...". Groups with equal grade and age thus
  // still differ in title, and the prefixes rise in the order of creation, which is the order the
  // tests expect of the sheets.
  support::Node group(const char* title, const data::FieldValues& fields) {
    ++groups;
    return day.group(
        QStringLiteral("10:%1-11:00 Группа: ").arg(groups, 2, 10, QLatin1Char('0')) + S(title),
        support::Sport::Artistic, fields);
  }
  // The start number equals the number in the name, so "Гимнаст 3" is expected in the third row of
  // its flow.
  void fill(const support::Node& flow, int n) {
    for (int k = 1; k <= n; ++k)
      flow.girl(QStringLiteral("Гимнаст %1").arg(k), k,
                {{"GIRL_CITY", S("Город")}, {"GIRL_CATEGORY", S("КМС")}});
  }
  // The sheet references taken by the tests point into the returned workbook, so the caller has to
  // hold the pointer as long as it uses them.
  std::unique_ptr<office::Workbook> write() {
    auto wb = std::make_unique<office::Workbook>();
    if (wb->sheetCount() == 0) wb->addSheet();
    Progress p;
    writeArtStartProt(*wb, artStartDay(b.database(), day.key), p);
    return wb;
  }
};

TEST_F(ArtStart, WomensGroupOfTwoFlowsAgainstTheReference) {
  auto g = group("Девушки", art("КМС", "Юниорки (14-15 лет)"));
  auto f1 = g.flow(S("Поток 1"));
  // The start numbers 4, 2, 9, 11 and 12 are entered out of order and with gaps: the sheet must
  // sort by them but print 1 to 5, which puts Вера before Анна.
  f1.girl(S("Анна"), 4,
          {{"GIRL_TEAM", S("СШ 1")},
           {"GIRL_CITY", S("Тверь")},
           {"GIRL_DOB", S("2009")},
           {"GIRL_CATEGORY", S("КМС")},
           {"GIRL_COACH", S("Петрова")}});
  f1.girl(S("Вера"), 2, {{"GIRL_CATEGORY", S("КМС")}, {"GIRL_ART_VK", true}});
  f1.girl(S("Галя"), 9, {{"GIRL_PERFORM", false}, {"GIRL_ART_VK", true}});
  f1.girl(S("Даша"), 11, {{"GIRL_CITY", S("Псков")}});
  // A null name must not drop the row. It still gets number 5 in row 7, and its city is repeated
  // in the apparatus block while the name cell there stays empty.
  f1.girl(QString(), 12, {{"GIRL_NAME", QVariant()}, {"GIRL_CITY", S("Омск")}});
  fill(g.flow(S("Поток 2")), 3);
  const auto book = write();
  office::Sheet& sh = book->sheet(1);
  // The sheet name is the grade, the age name without its bracket, and the group's number; in the
  // heading below, the bracket holds the years of birth instead of the ages.
  EXPECT_EQ(sh.name(), S("КМС Юниорки1"));
  EXPECT_EQ(sh.text(1, 1), S("Команда № 1    КМС (Юниорки 2009-2010 г.)"));
  EXPECT_EQ(sh.mergeAt(1, 1), (office::Rect{1, 1, 1, 6}));
  // Flow 1 takes heading row 1, header row 2 and gymnasts in rows 3 to 7. Row 8 stays blank, so
  // flow 2 has its heading in row 9, its header in row 10 and its three gymnasts in rows 11 to 13.
  EXPECT_EQ(sh.text(9, 1), S("Команда № 2    КМС (Юниорки 2009-2010 г.)"));
  EXPECT_EQ(sh.text(10, 13), S("Место"));
  // Start order, numbered without gaps; the non-performing one listed.
  EXPECT_EQ((QStringList{sh.text(3, 4), sh.text(4, 4), sh.text(5, 4), sh.text(6, 4)}),
            (QStringList{S("Вера"), S("Анна"), S("Галя"), S("Даша")}));
  EXPECT_EQ(sh.value(7, 1).number, 5);
  // " ВК" is appended to the category with its space, so Галя, who has no category, keeps the
  // leading space.
  EXPECT_EQ((QStringList{sh.text(3, 6), sh.text(4, 6), sh.text(5, 6)}),
            (QStringList{S("КМС ВК"), S("КМС"), S(" ВК")}));
  EXPECT_EQ(sh.text(8, 1), QString());
  EXPECT_EQ(sh.text(13, 4), S("Гимнаст 3"));
  EXPECT_EQ(sh.text(14, 4), QString());
  // Women's blocks N to AG: captions, mirror formulas, fills.
  EXPECT_EQ(sh.text(2, 17), S("Опорный прыжок"));
  EXPECT_EQ(sh.text(2, 32), S("Вольные упражнения"));
  EXPECT_EQ(sh.text(2, 33), S("Место"));
  EXPECT_EQ(sh.text(2, 34), QString());
  EXPECT_EQ(sh.text(7, 15), S("Омск"));
  EXPECT_EQ(sh.text(7, 16), QString());
  EXPECT_EQ(sh.format(3, 12).numberFormat, S("0.000"));
  // Column K of the main table and column AF of the last block belong to the same apparatus and
  // share one fill.
  EXPECT_EQ(sh.format(2, 11).fill, office::fromColorLong(12429013));
  EXPECT_EQ(sh.format(13, 32).fill, office::fromColorLong(12429013));
  EXPECT_EQ(sh.format(2, 1).font.size, 9);
  EXPECT_TRUE(sh.format(2, 1).font.bold);
  EXPECT_EQ(sh.format(13, 33).font.name, S("Times New Roman"));
  EXPECT_EQ(sh.selection(), (office::Rect{1, 1, 1, 1}));
  EXPECT_TRUE(support::matchesReference(support::dumpSheet(sh),
                                        "documents/references/artstartprot_women.txt"));
}

TEST_F(ArtStart, MenLayoutsByGradeWithTheirFormulas) {
  // The grade number picks the men's layout: 0 gives six apparatus, -1 gives three.
  fill(group("Юноши", men("Юный гимнаст", "Юноши (9-10 лет)", 0)).flow(S("Поток 1")), 1);
  fill(group("Мужчины", men("", "Мужчины", -1)).flow(S("Поток 1")), 2);
  const auto book = write();
  office::Sheet& full = book->sheet(1);
  // Six blocks P to AS, sum in N, place in O.
  EXPECT_EQ(full.text(2, 14), S("Сумма многоборья"));
  EXPECT_EQ(full.text(2, 15), S("Место"));
  // Each block is five columns wide with its caption in the fourth. The six blocks start in
  // columns 16, 21, 26, 31, 36 and 41, so the last caption is in 44 and the last place in 45,
  // which is AS.
  EXPECT_EQ(full.text(2, 16 + 3), S("Вольные упражнения"));
  EXPECT_EQ(full.text(2, 41 + 3), S("Перекладина"));
  EXPECT_EQ(full.text(2, 45), S("Место"));
  EXPECT_EQ(full.value(3, 14).text, S("=SUM(H3:M3)"));
  EXPECT_EQ(full.value(3, 19).text, S("=H3"));
  EXPECT_EQ(full.value(3, 44).text, S("=M3"));
  EXPECT_EQ(full.format(3, 9).fill, office::fromColorLong(11065270));
  EXPECT_EQ(full.format(3, 13).fill, office::fromColorLong(65535));
  EXPECT_EQ(full.format(1, 1).fill, office::themeColor(office::ThemeAccent1, 0.599993896298105));
  office::Sheet& shortMen = book->sheet(2);
  // With an empty grade the name starts directly with the age name, without a leading space.
  EXPECT_EQ(shortMen.name(), S("Мужчины2"));
  EXPECT_TRUE(support::matchesReference(support::dumpSheet(shortMen),
                                        "documents/references/artstartprot_men_short.txt"));
  // Three scores in H to J put the sum in K and the place in L, so the blocks start in column 13.
  // The second one covers 18 to 22 with its caption in 21, and the third ends with its place in
  // 27.
  EXPECT_EQ(shortMen.value(3, 11).text, S("=SUM(H3:J3)"));
  EXPECT_EQ(shortMen.text(2, 21), S("Опорный прыжок"));
  EXPECT_EQ(shortMen.text(2, 27), S("Место"));
  // A score typed into the main table shows in its block.
  shortMen.setNumber(4, 9, 13.25);
  shortMen.setNumber(4, 8, 12.5);
  // Column 9 is the second apparatus, which the second block mirrors in column 21. The sum in
  // column 11 is 12.5 + 13.25 = 25.75, with the empty third score adding nothing.
  EXPECT_EQ(office::evaluateFormula(shortMen, shortMen.value(4, 21).text), 13.25);
  EXPECT_EQ(office::evaluateFormula(shortMen, shortMen.value(4, 11).text), 25.75);
  EXPECT_EQ(shortMen.format(4, 12).font.color, office::fromColorLong(-16776961));
  EXPECT_TRUE(shortMen.format(4, 27).font.bold);
}

TEST_F(ArtStart, SheetNamesAreCleanedShortenedAndUnique) {
  const char* adult = "Женщины - 16 лет и старше";
  group("1", art("КМС", "Юниоры (14-15 лет)"));
  group("2", art("1 спортивный разряд", adult));
  group("3", art("КМС", "Юниоры (14-15 лет)"));
  // Groups 2 and 4 have the same long grade and age, so their names must be shortened to Excel's
  // limit of 31 characters and still come out different.
  group("4", art("1 спортивный разряд", adult));
  // Age number 11 with no grade puts a space before the group number, "Команда 5", unlike
  // "Мужчины2" in the test above.
  group("5", art("", "Команда", {{"FLOW_ART_AGE_NUMBER", 11}}));
  group("6", art("МС", "Юниоры/Юниорки"));
  const auto book = write();
  QStringList names;
  for (int i = 1; i <= 6; ++i) names << book->sheet(i).name();
  EXPECT_EQ(names[0], S("КМС Юниоры1"));
  EXPECT_EQ(names[2], S("КМС Юниоры3"));
  EXPECT_EQ(names[4], S("Команда 5"));
  // A slash is not allowed in an Excel sheet name, so it becomes an underscore.
  EXPECT_EQ(names[5], S("МС Юниоры_Юниорки6"));
  for (int i : {1, 3}) {
    EXPECT_LE(names[i].size(), 31) << names[i].toStdString();
    EXPECT_TRUE(names[i].startsWith(S("1 спортивный разряд Женщины"))) << names[i].toStdString();
  }
  EXPECT_NE(names[1], names[3]);
}

TEST_F(ArtStart, FlowsInTextOrderAnEmptyFlowAndNeitherSex) {
  // A null FLOW_ART_MAN stands for neither sex, which is a third case beside true and false.
  auto g = group("Команда",
                 art("", "Команда", {{"FLOW_ART_AGE_NUMBER", 11}, {"FLOW_ART_MAN", QVariant()}}));
  fill(g.flow(S("Поток 2"), {{"SUBFLOW_FULLNAME", S("2 поток")}}), 1);
  g.flow(S("Поток 3"), {{"SUBFLOW_FULLNAME", S("3 поток")}});
  fill(g.flow(S("Поток 10"), {{"SUBFLOW_FULLNAME", S("10 поток")}}), 2);
  // This entry of kind K gets no block of its own: the sheet must end at row 11 with the header of
  // flow 3.
  b.flow(g, S("Перерыв"), {}, QLatin1Char('K'));
  group("Пусто", art("МС", "Женщины"));
  const auto book = write();
  office::Sheet& sh = book->sheet(1);
  // Text order puts "10 поток" before "2 поток" and "3 поток". Flow 10 with two gymnasts fills
  // rows 1 to 4, row 5 is blank, and flow 2 starts in row 6; its one gymnast is in row 8, so flow
  // 3 starts in row 10.
  EXPECT_EQ(sh.text(1, 1), S("Команда № 10 Команда"));
  EXPECT_EQ(sh.text(6, 1), S("Команда № 2 Команда"));
  // The empty flow keeps its heading and header; the next flow follows.
  EXPECT_EQ(sh.text(10, 1), S("Команда № 3 Команда"));
  EXPECT_EQ(sh.text(11, 4), S("Ф.И.О."));
  EXPECT_EQ(sh.lastRow(), 11);
  // Neither sex: women's geometry, no apparatus fills, no block captions.
  EXPECT_EQ(sh.text(2, 8), S("Опорный прыжок"));
  EXPECT_EQ(sh.text(2, 15), QString());
  EXPECT_EQ(sh.format(3, 8).fill, office::Format().fill);
  EXPECT_EQ(sh.format(3, 14).fill, office::fromColorLong(12040119));
  EXPECT_EQ(sh.text(3, 16), S("Гимнаст 1"));
  EXPECT_EQ(sh.format(1, 1).fill, office::themeColor(office::ThemeAccent2, 0.399975585192419));
  // A group without flows still gets its sheet, but with no heading.
  EXPECT_EQ(book->sheet(2).text(1, 1), QString());
  EXPECT_EQ(book->activeIndex(), 1);
}

TEST_F(ArtStart, SavedAsAWorkbookAndNothingForADayWithoutGroups) {
  // The builder hands its database over to the core, where ART_StartProt looks for it. The day
  // node goes on writing to the same database below, so closeDb has to wait until the end.
  core::setDb(b.release());
  ArtDayJob job;
  job.dayKey = day.key;
  job.docFileName = dir.filePath(S("Старт.pdf"));
  // With no groups in the day the job must end as cancelled, open no document and leave no wait
  // form behind.
  EXPECT_EQ(ART_StartProt(job), RunResult::Cancelled);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(frmWait::loaded(), nullptr);

  fill(group("A", art("КМС", "Юниорки")).flow(S("Поток 1")), 1);
  EXPECT_EQ(ART_StartProt(job), RunResult::Done);
  // ".xlsx" is added after the given name, even though that already ends in ".pdf".
  const QString saved = dir.filePath(S("Старт.pdf.xlsx"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{saved});
  EXPECT_TRUE(QFileInfo(saved).size() > 0);
  core::closeDb();
}

}  // namespace
