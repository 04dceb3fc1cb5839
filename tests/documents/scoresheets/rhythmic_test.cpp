// The score sheet run, the value rule and the rhythmic gymnastics sheet.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <memory>

#include "documents/dialogs/frmwait.h"
#include "documents/scoresheets/rhythmic.h"
#include "documents/scoresheets/run.h"
#include "office/cellvalue.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/fulldisk.h"
#include "support/printers.h"
#include "support/references.h"

using namespace documents;
using namespace documents::scoresheets;
using platform::Answer;

namespace {

// Covers the rhythmic sheet from single cells up to the finished file, together with the rule that
// turns window texts into cell values and the choice of a writer by discipline flags. menDuet() is
// the common input: sheetOf() fills it straight into a workbook for the layout checks, while
// writeRhythmicSheet() takes it through question, saving and opening. The sheet has its heading in
// rows 1 and 2, captions in rows 3 to 5, seven blocks of three rows from row 6, and the sums in
// row 27. The progress window and the list of opened documents are shared by the tests, so each
// helper or fixture puts them back.
QString S(const char* s) { return QString::fromUtf8(s); }

QImage picture(Qt::GlobalColor c) {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

// A men's duet on the panel: four judges on all seven rows, scores in a
// comma locale, deductions of the responsible judge on two rows.
RhythmicSnapshot menDuet() {
  RhythmicSnapshot s;
  s.title = S("Петров Иван, Сидоров Пётр, 2010, Тверь\n12.03.2024 Мужчины, дуэты");
  s.header = panelHeader();
  // b is the block, whose first sheet row is 6 + 3 * b, and j is the judge.
  for (int b = 0; b < 7; ++b) {
    RhythmicSnapshot::Row& r = s.rows[size_t(b)];
    // The texts differ by block and judge, so a mark written to the wrong cell shows up against
    // the reference. The two-digit padding matters: for b = 0 and j = 1 the D mark is "5.05",
    // where an unpadded 5 would give "5.5".
    for (int j = 0; j < 4; ++j) {
      r.D[size_t(j)] =
          QStringLiteral("%1.%2").arg(4 + j % 2).arg(b * 10 + 5 * j, 2, 10, QChar('0'));
      r.A[size_t(j)] = QStringLiteral("8.%1").arg(50 + 5 * j);
      r.E[size_t(j)] = QStringLiteral("7.%1").arg(b * 5 + j, 2, 10, QChar('0'));
    }
    r.scoreD = QStringLiteral("4,%1").arg(250 + b, 3, 10, QChar('0'));
    r.scoreA = QStringLiteral("8,600");
    r.scoreE = QStringLiteral("7,%1").arg(100 + b, 3, 10, QChar('0'));
    // Blocks 1 and 4 begin at rows 9 and 18; the other blocks leave the deduction cell empty.
    r.deduction = b == 1 ? S("0.30") : b == 4 ? S("0.05") : QString();
    // Runs from "19,950" for the first block to "19,890" for the last, so the part after the comma
    // keeps three digits.
    r.score = QStringLiteral("%1,%2").arg(19 + b % 2).arg(950 - 10 * b);
    r.place = QString::number(b + 1);
    s.pictures[size_t(b)] = picture(b % 2 ? Qt::red : Qt::blue);
  }
  s.scoreSum = S("142,555");
  // The two deductions above add up to 0.35, so 0.55 in the sheet proves that this text was used
  // and not a sum of the column.
  s.deductionSum = S("0,55");  // counts the D and E score deductions too
  s.total = S("141,905");
  s.place = S("1");
  return s;
}

std::unique_ptr<office::Workbook> sheetOf(const RhythmicSnapshot& s) {
  auto wb = std::make_unique<office::Workbook>();
  Progress p;
  // The fill function is called directly here, without the run that otherwise sets the range, so
  // the helper sets it. With no sink given, progress goes to the window.
  frmWait::get().setRange(90);
  fillRhythmicSheet(wb->activeSheet(), s, p);
  // Other tests expect no progress window to be loaded, so the one used here must not outlive the
  // helper.
  frmWait::unload();
  return wb;
}

// Every progress value a run reports, in order.
struct Recorder : ProgressSink {
  // Zero means no range was ever set; the test that answers No depends on it.
  int maximum = 0;
  std::vector<int> steps;
  void setRange(int m) override { maximum = m; }
  void setStep(int k) override { steps.push_back(k); }
};

}  // namespace

TEST(ValueRule, DecimalTextsBecomeNumbersWhateverTheSeparator) {
  struct Case {
    const char* text;
    office::CellValue::Type type;
    double number;
  };
  // One separator, dot or comma, an optional sign and surrounding blanks are accepted. Two
  // separators, an exponent, a lone dot or a leading equals sign keep the text as it is, so dates
  // and formula-like names are not converted.
  const Case cases[] = {
      {"9.50", office::CellValue::Number, 9.5},   {"8,750", office::CellValue::Number, 8.75},
      {"0.00", office::CellValue::Number, 0.0},   {"", office::CellValue::Empty, 0},
      {"ВК", office::CellValue::Text, 0},         {"=A1", office::CellValue::Text, 0},
      {"1", office::CellValue::Number, 1.0},      {" 7 ", office::CellValue::Number, 7.0},
      {"-0,5", office::CellValue::Number, -0.5},  {"1.2.3", office::CellValue::Text, 0},
      {"1,234.5", office::CellValue::Text, 0},    {"1e3", office::CellValue::Text, 0},
      {"12.03.2024", office::CellValue::Text, 0}, {".", office::CellValue::Text, 0},
  };
  office::Workbook wb;
  office::Sheet& sh = wb.activeSheet();
  for (const Case& c : cases) {
    // The cell starts with an old text, so the empty case shows that the cell is really cleared
    // and not just left alone.
    sh.setText(1, 1, S("старое"));
    office::setValueText(sh, 1, 1, S(c.text));
    const office::CellValue v = sh.value(1, 1);
    EXPECT_EQ(v.type, c.type) << c.text;
    if (c.type == office::CellValue::Number) {
      EXPECT_DOUBLE_EQ(v.number, c.number) << c.text;
    }
    if (c.type == office::CellValue::Text) {
      EXPECT_EQ(v.text, S(c.text)) << c.text;
    }
  }
}

TEST(RhythmicSheet, PictureBaseByKindOfGroup) {
  struct Case {
    bool man, duet, trio;
    int base;
  };
  // The order of the checks shows in the mixed cases: man wins over both other flags (14), then
  // duet wins over trio (21), trio alone gives 28, and no flag gives 7.
  const Case cases[] = {{false, false, false, 7}, {true, false, false, 14}, {true, true, false, 14},
                        {true, false, true, 14},  {false, true, false, 21}, {false, true, true, 21},
                        {false, false, true, 28}};
  for (const Case& c : cases)
    EXPECT_EQ(pictureBase(c.man, c.duet, c.trio), c.base) << c.man << c.duet << c.trio;
}

TEST(RhythmicSheet, FullMenDuetPanelAndEmptySheetMatchTheirReferences) {
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*sheetOf(menDuet())),
                                        "documents/scoresheets/references/rhythmic_full.txt"));
  // Nothing but the captions is set, which shows the frame, formats and merges the sheet has
  // without any marks.
  RhythmicSnapshot empty;
  empty.header = viewHeader();
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*sheetOf(empty)),
                                        "documents/scoresheets/references/rhythmic_empty.txt"));
}

TEST(RhythmicSheet, MergesFillsWrapAndValues) {
  const auto wb = sheetOf(menDuet());
  const office::Sheet& s = wb->activeSheet();
  EXPECT_EQ(s.merges().size(), 35u);
  // The sums in columns 7 to 10 need cells of their own; just A to F of the last row are joined.
  for (int c = 7; c <= 10; ++c) EXPECT_FALSE(s.mergeAt(27, c)) << c;
  ASSERT_TRUE(s.mergeAt(27, 1));
  EXPECT_EQ(*s.mergeAt(27, 1), (office::Rect{27, 1, 27, 6}));

  const office::Rgb dRowFill = office::themeColor(office::ThemeAccent6, 0.599993896298105);
  const office::Rgb grey = office::themeColor(office::ThemeDark1, -0.0499893185216834);
  // If the two fills were equal, the comparisons below could not tell them apart.
  EXPECT_NE(dRowFill, grey);
  for (int c : {5, 6}) {
    EXPECT_EQ(s.format(6, c).fill, dRowFill) << "E6:F6 keeps the D-row fill";
    // Row 9 starts the second block and row 24 the last; the first block, at row 6, differs from
    // them in columns E and F.
    EXPECT_EQ(s.format(9, c).fill, grey) << "E9:F9 grey";
    EXPECT_EQ(s.format(24, c).fill, grey);
  }
  EXPECT_EQ(s.format(9, 4).fill, dRowFill);
  for (int r = 6; r <= 26; ++r) EXPECT_FALSE(s.format(r, 1).fill) << "A" << r;

  // Wrapping is limited to the caption of the deduction column, H3 to H5; every other cell is
  // checked to be without it.
  for (int r = 1; r <= 27; ++r)
    for (int c = 1; c <= 10; ++c)
      EXPECT_EQ(s.format(r, c).wrap, c == 8 && r >= 3 && r <= 5) << r << "," << c;

  // The medium lines: round the sheet, above row 3 and above row 6.
  EXPECT_EQ(s.format(1, 1).left.weight, office::Weight::Medium);
  EXPECT_EQ(s.format(27, 10).bottom.weight, office::Weight::Medium);
  for (int c = 1; c <= 10; ++c) {
    // A line between two rows belongs to both cells. It is read from either side, so a later
    // format that changes one side is noticed.
    EXPECT_EQ(s.format(2, c).bottom.weight, office::Weight::Medium) << c;
    EXPECT_EQ(s.format(3, c).top.weight, office::Weight::Medium) << c;
    EXPECT_EQ(s.format(5, c).bottom.weight, office::Weight::Medium) << c;
    EXPECT_EQ(s.format(6, c).top.weight, office::Weight::Medium) << c;
  }
  EXPECT_EQ(s.format(7, 4).top.weight, office::Weight::Thin);
  EXPECT_EQ(s.format(7, 4).left.weight, office::Weight::Thin);

  // The panel's comma scores are numbers under their formats.
  EXPECT_EQ(s.value(6, 7).type, office::CellValue::Number);
  EXPECT_DOUBLE_EQ(s.value(6, 7).number, 4.25);
  // Scores show three decimals and judges' marks two, so the text "4,250" appears as 4.250.
  EXPECT_EQ(s.displayText(6, 7), S("4.250"));
  EXPECT_EQ(s.displayText(6, 3), S("4.00"));
  EXPECT_DOUBLE_EQ(s.value(27, 8).number, 0.55) << "H27 is the panel's sum, not H6:H24's";
  EXPECT_EQ(s.value(9, 8).number, 0.3);
  // A missing deduction leaves the cell empty and does not become a zero.
  EXPECT_TRUE(s.value(6, 8).isEmpty());
  EXPECT_EQ(s.text(3, 3), S("DB1,2(DB1)"));
  EXPECT_EQ(s.text(3, 6), S("DB4"));

  ASSERT_EQ(s.pictures().size(), 7u);
  // The horizontal shift differs from block to block, while the vertical one is the same for the
  // seven pictures.
  const double right[7] = {4, 4, 5, 8, 11, 4, 4};
  for (int b = 0; b < 7; ++b) {
    EXPECT_EQ(s.pictures()[size_t(b)].row, 6 + 3 * b);
    EXPECT_EQ(s.pictures()[size_t(b)].col, 1);
    EXPECT_EQ(s.pictures()[size_t(b)].offsetX, right[b]);
    EXPECT_EQ(s.pictures()[size_t(b)].offsetY, 9.0);
  }
  EXPECT_EQ(s.pageSetup().paperSize, 9);
  // One page wide and one page tall: the sheet is scaled to print on a single page.
  EXPECT_EQ(s.pageSetup().fitWide, 1);
  EXPECT_EQ(s.pageSetup().fitTall, 1);
}

TEST(RhythmicSheet, NamesAndFormulaTextsStayText) {
  RhythmicSnapshot s;
  // A title that looks like a formula must be stored as text, or the spreadsheet would try to
  // calculate it.
  s.title = S("=СУММ(A1)");
  s.rows[0].place = S("ВК");
  const auto wb = sheetOf(s);
  EXPECT_EQ(wb->activeSheet().value(1, 1).type, office::CellValue::Text);
  EXPECT_EQ(wb->activeSheet().text(1, 1), S("=СУММ(A1)"));
  EXPECT_EQ(wb->activeSheet().text(6, 10), S("ВК"));
}

// Dialogs are answered by script, and the opened documents are cleared before each test because
// the list outlives a single one.
struct ScoreSheetRunTest : ::testing::Test {
  platform::ScriptedDialogs dlg;
  void SetUp() override { platform::clearOpenedDocuments(); }
};

TEST_F(ScoreSheetRunTest, YesWritesTheSheetUnderTheParticipantsNameAndOpensIt) {
  dlg.answer(Answer::Yes);
  Recorder rec;
  // The name holds a slash and a colon, which cannot stand in a file name on Windows; the check
  // further down shows both dropped and the blank kept.
  EXPECT_EQ(writeRhythmicSheet(menDuet(), S("Петров/Сидоров: дуэт"), nullptr, &rec),
            RunResult::Done);
  ASSERT_EQ(dlg.messages(), QStringList{S("Выгрузить таблицу оценок в Excel?")});
  EXPECT_EQ(dlg.shown()[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Question);
  EXPECT_EQ(rec.maximum, 90);
  ASSERT_FALSE(rec.steps.empty());
  // The steps have to end exactly at the range of 90 and must not go back on the way.
  EXPECT_EQ(rec.steps.back(), 90);
  EXPECT_TRUE(std::is_sorted(rec.steps.begin(), rec.steps.end()));
  EXPECT_EQ(frmWait::loaded(), nullptr) << "the sink stands in for the progress window";
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  const QString file = platform::openedDocuments()[0];
  EXPECT_EQ(QFileInfo(file).fileName(), S("Оценки ПетровСидоров дуэт.xlsx"));
  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.value(1, 6, 7).toDouble(), 4.25);
  EXPECT_EQ(r.value(1, 27, 9).toDouble(), 141.905);
  EXPECT_EQ(r.value(1, 3, 8).toString(), S("Сбавка (отв.Судья)"));
}

TEST_F(ScoreSheetRunTest, NoMakesNothingAndAFailedWriteIsReported) {
  dlg.answer(Answer::No);
  Recorder rec;
  EXPECT_EQ(writeRhythmicSheet(menDuet(), S("Анна"), nullptr, &rec), RunResult::Cancelled);
  // After No the run has not even set the range, so the answer is taken before any work begins.
  EXPECT_EQ(rec.maximum, 0);
  EXPECT_TRUE(rec.steps.empty());
  EXPECT_TRUE(platform::openedDocuments().isEmpty());

  // Drops the record of the first question, so the count of two below belongs to the second run
  // alone.
  dlg.clear();
  dlg.answer(Answer::Yes);
  {
    // The shortage of space lasts for this block only, and the checks after it run with writing
    // back to normal.
    support::FullDisk full(512);
    // No sink is passed this time, so the real progress window is in use and the next check shows
    // that it is gone after a failure too.
    EXPECT_EQ(writeRhythmicSheet(menDuet(), S("Анна"), nullptr), RunResult::Failed);
  }
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  const QStringList m = dlg.messages();
  // The question comes first and the error second. Just the end of the error text is compared.
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[1].endsWith(S("Не удалось сохранить таблицу во временную папку."))) << m[1];
}

TEST(ScoreSheetCommand, FirstFlagSetNamesTheWriter) {
  SheetFlags f;
  EXPECT_EQ(scoreSheetCommand(f, false), QString());
  f.ART = true;
  EXPECT_EQ(scoreSheetCommand(f, false), S("ART_ToExcelTable"));
  // The flags pile up through the test: ART stays set, so this shows KAT going before it. The
  // second argument adds the form's name in front of the command.
  f.KAT = true;
  EXPECT_EQ(scoreSheetCommand(f, true), S("frmResDetalies.KAT_ToExcelTable"));
  f.AER = f.EST = f.OFP = true;
  EXPECT_EQ(scoreSheetCommand(f, false), S("OFP_ToExcelTable"));
  // With AER, KAT and ART still set, EST is chosen, so its place is directly visible once OFP is
  // gone.
  f.OFP = false;
  EXPECT_EQ(scoreSheetCommand(f, false), S("EST_ToExcelTable"));
}
