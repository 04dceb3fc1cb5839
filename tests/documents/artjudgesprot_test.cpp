// The artistic judges' protocols of a day: sheets, blocks at their fixed
// rows, the apparatus and the mark columns of each group's own model.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/app.h"
#include "documents/dialogs/frmwait.h"
#include "documents/judges/artistic.h"
#include "office/workbook.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/references.h"

using namespace documents;

namespace {

// The tests build a day's groups, let write() produce the workbook with one sheet per group, and
// check the sheets' names and the rows where blocks start. A flow gets one block per apparatus,
// and a block is 15 rows plus one for each entry, which is where the row sums in the checks come
// from. The last test goes through ART_JudgesProt with the database held by the core, to see the
// saved file and the run's result.
QString S(const char* s) { return QString::fromUtf8(s); }

// Grade number 3 is only a default: `more` is laid over it, as the group with -2 below relies on.
data::FieldValues art(const char* grade, const char* age, int ageNumber = 1,
                      const data::FieldValues& more = {}) {
  return support::overlay({{"FLOW_ART_GRADE_NAME", S(grade)},
                           {"FLOW_ART_AGE_NAME", S(age)},
                           {"FLOW_ART_AGE_NUMBER", ageNumber},
                           {"FLOW_ART_GRADE_NUMBER", 3}},
                          more);
}

// `b`, `ev` and `day` must stay in this order, since each is initialised from the one before.
struct ArtJudges : ::testing::Test {
  support::Builder b;
  support::Node ev, day;
  QTemporaryDir dir;

  ArtJudges() : ev(b.event(S("Первенство"))), day(ev.day(S("1-й день"))) {
    platform::clearOpenedDocuments();
  }
  ~ArtJudges() override { frmWait::unload(); }

  // All groups get the same time, so the sheets follow the order in which the groups were added.
  support::Node group(const char* title, const data::FieldValues& fields) {
    return day.group(S("10:00-11:00 Группа: ") + S(title), support::Sport::Artistic, fields);
  }
  std::unique_ptr<office::Workbook> write() {
    auto wb = std::make_unique<office::Workbook>();
    // The writer is given a book with at least one sheet and uses it for the first group: one
    // group leaves exactly one sheet.
    if (wb->sheetCount() == 0) wb->addSheet();
    Progress p;
    writeArtJudgesProt(*wb, artJudgesDay(b.database(), day.key), p);
    return wb;
  }
};

TEST_F(ArtJudges, FirstBlockOfThreeEntriesAgainstTheReference) {
  auto g = group("A", art("КМС", "Юниорки (14-15 лет)"));
  auto f = g.flow(S("Поток 1"));
  // Added as 2, 1, 3 but printed by number: Вера, Анна, Галя. Галя gets a row although
  // GIRL_PERFORM is false, and without a category her cell is " ВК" with the leading space.
  f.girl(S("Анна"), 2, {{"GIRL_CATEGORY", S("КМС")}});
  f.girl(S("Вера"), 1, {{"GIRL_CATEGORY", S("МС")}, {"GIRL_ART_VK", true}});
  f.girl(S("Галя"), 3, {{"GIRL_PERFORM", false}, {"GIRL_ART_VK", true}});
  const auto book = write();
  office::Workbook& wb = *book;
  ASSERT_EQ(wb.sheetCount(), 1);
  office::Sheet& sh = wb.sheet(1);
  EXPECT_EQ(sh.name(), S("КМС Юниорки"));
  // Rows of the first block, and the next one from row 19.
  EXPECT_EQ(sh.text(1, 1), S("П Р О Т О К О Л"));
  EXPECT_EQ(sh.text(2, 1), S("С О Р Е В Н О В А Н И Й"));
  EXPECT_EQ(sh.text(4, 3), S("Команда № 1"));
  EXPECT_EQ(sh.text(4, 6), S("Опорный прыжок"));
  EXPECT_EQ(sh.text(8, 3), S("Фамилия Имя"));
  EXPECT_EQ(sh.text(8, 8), S("Окончательная"));
  EXPECT_EQ((QStringList{sh.text(9, 3), sh.text(10, 3), sh.text(11, 3)}),
            (QStringList{S("Вера"), S("Анна"), S("Галя")}));
  EXPECT_EQ((QStringList{sh.text(9, 2), sh.text(10, 2), sh.text(11, 2)}),
            (QStringList{S("МС ВК"), S("КМС"), S(" ВК")}));
  EXPECT_EQ(sh.text(13, 3), S("Подпись судей:"));
  EXPECT_EQ(sh.text(16, 3), S("______________________"));
  EXPECT_EQ(sh.text(17, 3), QString());
  EXPECT_EQ(sh.text(19, 1), S("П Р О Т О К О Л"));
  // Three entries make a block of 15 + 3 = 18 rows, so the apparatus name moves from row 4 to 22,
  // 40 and 58. Women have four apparatus, so row 76 must be empty.
  EXPECT_EQ(sh.text(22, 6), S("Разновысокие брусья"));
  EXPECT_EQ(sh.text(22 + 18, 6), S("Бревно"));
  EXPECT_EQ(sh.text(22 + 36, 6), S("Вольные упражнения"));
  EXPECT_EQ(sh.text(22 + 54, 6), QString());
  EXPECT_EQ(sh.selection(), (office::Rect{8, 1, 8, 1}));
  // Cuts the dump before cell A19, where the second block begins, so the reference covers the
  // first block only.
  EXPECT_TRUE(support::matchesReference(support::dumpSheet(sh).section(S("\nA19 "), 0, 0),
                                        "documents/references/artjudgesprot_block.txt"));
}

// A name is the grade and the age's words before the bracket. A team is numbered by its place
// among all groups, hence 2 and 5 rather than 1 and 2. A repeated name gets " (2)", an age with
// nothing before the bracket or a null one leaves the grade alone, and the slash, which Excel
// forbids in sheet names, becomes "_".
TEST_F(ArtJudges, SheetNamesByPositionAgeWordAndCleaning) {
  group("1", art("КМС", "Юниоры (14-15 лет)"));
  group("2", art("", "Команда", 11));
  group("3", art("МС", "Мужчины - 18 лет и старше"));
  group("4", art("КМС", "Юниоры (12-13 лет)"));
  group("5", art("", "Команда", 11));
  group("6", art("I", "(без возраста)"));
  group("7", art("II", "Юноши(11 лет)"));
  group("8", art("III", "", 1, {{"FLOW_ART_AGE_NAME", QVariant()}}));
  group("9", art("МС", "Юниоры/Юниорки"));
  const auto book = write();
  const office::Workbook& wb = *book;
  QStringList names;
  for (int i = 1; i <= wb.sheetCount(); ++i) names << wb.sheet(i).name();
  EXPECT_EQ(names, (QStringList{S("КМС Юниоры"), S("Команда 2"), S("МС Мужчины - 18 лет и старше"),
                                S("КМС Юниоры (2)"), S("Команда 5"), S("I"), S("II Юнош"), S("III"),
                                S("МС Юниоры_Юниорки")}));
  EXPECT_EQ(artAgeWord(S("Юноши (11 лет)")), S("Юноши"));
  EXPECT_EQ(artAgeWord(S("(x)")), QString());
}

TEST_F(ArtJudges, ApparatusBySexAndGradeAndColumnsByEachGroupsModel) {
  // For men a grade number of 0 or 5 gives six apparatus, a negative or null one three. Null is
  // therefore not the same as 0, though toInt() prints both as 0 in a failure message.
  const struct {
    bool men;
    QVariant grade;
    int blocks;
  } cases[] = {{true, 0, 6}, {true, 5, 6}, {true, -1, 3}, {true, QVariant(), 3}, {false, -1, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(artApparatus(c.men, c.grade).size(), c.blocks) << c.grade.toInt();
  EXPECT_EQ(artApparatus(true, -1),
            (QStringList{S("Вольные упражнения"), S("Опорный прыжок"), S("Перекладина")}));
  EXPECT_EQ(artApparatus(true, 0)[1], S("Конь"));

  // One men's group of the model with E4, one without, on one day.
  auto fig = group("A", art("МС", "Мужчины", 1, {{"FLOW_ART_MAN", true}, {"FLOW_ART_FIG", true}}));
  fig.flow(S("Поток 1")).girl(S("Иван"), 1);
  fig.flow(S("Поток 2")).girl(S("Пётр"), 1);
  auto plain =
      group("B", art("I", "Юноши", 1, {{"FLOW_ART_MAN", true}, {"FLOW_ART_GRADE_NUMBER", -2}}));
  plain.flow(S("Поток 1")).girl(S("Олег"), 1);
  const auto book = write();
  office::Workbook& wb = *book;
  office::Sheet& a = wb.sheet(1);
  EXPECT_EQ(a.text(8, 8), S("E4"));
  EXPECT_EQ(a.text(8, 9), S("Окончательная"));
  // 15, or a little more where a word of the column needs it.
  EXPECT_NEAR(a.columnWidth(9), 15, 0.5);
  EXPECT_EQ(a.mergeAt(1, 1), (office::Rect{1, 1, 1, 9}));
  // Two flows of six blocks of one entry: every 16 rows.
  EXPECT_EQ(a.text(4 + 16 * 5, 6), S("Перекладина"));
  EXPECT_EQ(a.text(4 + 16 * 6, 3), S("Команда № 2"));
  EXPECT_EQ(a.text(4 + 16 * 6, 6), S("Вольные упражнения"));
  EXPECT_EQ(a.text(4 + 16 * 12, 6), QString());
  office::Sheet& bsh = wb.sheet(2);
  EXPECT_EQ(bsh.text(8, 8), S("Окончательная"));
  EXPECT_EQ(bsh.text(8, 9), QString());
  EXPECT_NEAR(bsh.columnWidth(8), 15, 0.5);
  // Grade number -2 leaves three apparatus, so Перекладина is already the third block, at row 36,
  // and row 52 is empty.
  EXPECT_EQ(bsh.text(4 + 16 * 2, 6), S("Перекладина"));
  EXPECT_EQ(bsh.text(4 + 16 * 3, 6), QString());
  EXPECT_EQ(wb.activeIndex(), 1);
}

TEST_F(ArtJudges, EmptyFlowAndGroupWithoutFlows) {
  auto g = group("A", art("КМС", "Юниорки"));
  g.flow(S("Поток 1"));
  g.flow(S("Поток 2")).girl(S("Анна"), 1);
  b.flow(g, S("Перерыв"), {}, QLatin1Char('K'));
  group("B", art("МС", "Женщины"));
  const auto book = write();
  office::Workbook& wb = *book;
  office::Sheet& sh = wb.sheet(1);
  // No entry rows: the signatures straight under the header, the next
  // block 15 rows on.
  EXPECT_EQ(sh.text(8, 1), S("№"));
  EXPECT_EQ(sh.text(10, 3), S("Подпись судей:"));
  EXPECT_EQ(sh.text(13, 3), S("______________________"));
  EXPECT_EQ(sh.text(16, 1), S("П Р О Т О К О Л"));
  // The flow without entries still takes its four blocks of 15 rows, so the second flow's
  // apparatus row is 4 + 60 = 64 and its first entry is five rows lower, at 69.
  EXPECT_EQ(sh.text(4 + 15 * 4, 3), S("Команда № 2"));
  EXPECT_EQ(sh.text(4 + 15 * 4 + 5, 3), S("Анна"));
  // A group without flows keeps its sheet, empty but with the usual selection.
  office::Sheet& empty = wb.sheet(2);
  EXPECT_EQ(empty.lastRow(), 0);
  EXPECT_EQ(empty.selection(), (office::Rect{8, 1, 8, 1}));
}

TEST_F(ArtJudges, SavedAsAWorkbookAndNothingForADayWithoutGroups) {
  // The builder goes on adding rows to this database after handing it over, so closeDb() has to be
  // the last step.
  core::setDb(b.release());
  ArtDayJob job;
  job.dayKey = day.key;
  // A foreign extension is not replaced: ".xlsx" is added after ".pdf", and the document opened is
  // the one with the longer name.
  job.docFileName = dir.filePath(S("Протоколы.pdf"));
  EXPECT_EQ(ART_JudgesProt(job), RunResult::Cancelled);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(frmWait::loaded(), nullptr);

  group("A", art("КМС", "Юниорки")).flow(S("Поток 1")).girl(S("Анна"), 1);
  EXPECT_EQ(ART_JudgesProt(job), RunResult::Done);
  const QString saved = dir.filePath(S("Протоколы.pdf.xlsx"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{saved});
  EXPECT_TRUE(QFileInfo(saved).size() > 0);
  EXPECT_EQ(frmWait::loaded(), nullptr);
  core::closeDb();
}

}  // namespace
