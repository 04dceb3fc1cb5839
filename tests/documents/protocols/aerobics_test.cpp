// The aerobics summary protocol: its texts, the sheet on the model (six
// and four judges, trimming, formats, signatures) and the whole run
// through the dialogs, read back from the saved workbook.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/app.h"
#include "core/commands.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/rhythmic.h"
#include "documents/register.h"
#include "office/pagelayout.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/references.h"
#include "support/shots.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Options that differ from the defaults in the two column switches alone; 0 hides the column and 1
// prints it.
DocOptions printing(int city, int coach) {
  DocOptions o;
  o.AER_PRINT_CITY = city;
  o.AER_PRINT_COACH = coach;
  return o;
}

// Builds one event, day, group and flow, then hands the database to core, where both the reading
// functions and the whole run find it. The nodes are initialised in the order they are declared,
// each from the one before it, so b has to stay first and the order must not change. Tests go on
// adding entries and judges through the nodes after the hand-over.
struct Aerobics : ::testing::Test {
  support::Builder b;
  support::Node ev, day, group, flow;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  Aerobics()
      : ev(b.event(S("Кубок города"), {{"EVENT_START", S("12.03.2021")},
                                       {"EVENT_END", S("14.03.2021")},
                                       {"EVENT_CITY", S("Тверь")},
                                       {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"))),
        group(day.group(S("10:00-11:00 Группа: Девочки"), Sport::Aerobics,
                        {{"FLOW_AER_CAT", 0},
                         {"FLOW_AER_SEX", 1},
                         {"FLOW_AER_AGE", 0},
                         {"FLOW_AER_YEAR", S("2012-2013")}})),
        flow(group.flow(S("Поток 1"))) {
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    // The options and the language are global, so they are put back to a known state before each
    // test; otherwise one test's choices would reach the next.
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~Aerobics() override {
    frmWait::unload();
    core::closeDb();
  }

  // An entry with a result and its place; `more` over that.
  void entry(const char* name, int pos, const data::FieldValues& more = {}) {
    // Values in `more` replace defaults of the same name: passing GIRL_RESULT 0 gives an entry
    // that has a place but no result. The position serves both as the order in the flow and as the
    // place.
    flow.girl(S(name), pos,
              support::overlay(
                  {{"GIRL_RESULT", 10.0}, {"GIRL_POS", pos}, {"GIRL_RESULT_AER", 10.0}}, more));
  }
  // Reads with city and coach printed unless told otherwise. The database comes from core, so this
  // works after the constructor has handed it over.
  AerobicsProtocol read(const DocOptions& o = printing(1, 1), int language = 0) {
    return readAerobicsProtocol(core::db(), group.key, ev.key, o, language);
  }
  // Writes the protocol on sheet 1 of a fresh workbook; sheets, rows and columns count from 1. The
  // picture goes in only if the switch is on and there are bytes for it, so a switch without a
  // stored logo gives a sheet without pictures.
  static std::unique_ptr<office::Workbook> sheetOf(const AerobicsProtocol& p) {
    auto wb = std::make_unique<office::Workbook>();
    if (wb->sheetCount() == 0) wb->addSheet();
    // As the run places it: at A1, at its own size.
    if (p.printLogo && !p.logo.isEmpty()) wb->sheet(1).addPicture(1, 1, p.logo);
    writeAerobicsProtocol(wb->sheet(1), p);
    return wb;
  }
};

// A small blue picture as PNG bytes. The buffer has to be open for writing before the image is
// saved into it.
QByteArray logoPng() {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// True only if the merged area has exactly these corners; a cell that lies in a larger or smaller
// merge does not pass.
bool merged(const office::Sheet& sh, int r1, int c1, int r2, int c2) {
  const auto m = sh.mergeAt(r1, c1);
  return m && m->row1 == r1 && m->col1 == c1 && m->row2 == r2 && m->col2 == c2;
}

}  // namespace

TEST(AerobicsTexts, TitleLines) {
  struct Case {
    int cat, sex, age;
    const char* years;
    const char* title;
  };
  // The rows vary one thing at a time. The word in brackets appears for category 0 with sex 0 or
  // 1; sex 2 drops it, and the other categories ignore the sex. The code ends in Л in the two rows
  // with age 2 and in Я in the other coded ones. Category 7 has no title of its own, so the years
  // stand alone, and empty years leave the space before them.
  const Case cases[] = {
      {0, 1, 0, "2012-2013", "ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ (ДЕВОЧКИ) 0820011811Я 2012-2013"},
      {0, 0, 3, "", "ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ (МУЖЧИНЫ) 0820011811Я "},
      {0, 2, 0, "2010", "ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ 0820011811Я 2010"},
      {2, 1, 0, "2008", "ТРИО 0820031811Я 2008"},
      {1, 0, 1, "2009", "СМЕШАННЫЕ ПАРЫ 0820021811Я 2009"},
      {4, 1, 2, "2006", "ТАНЦЕВАЛЬНАЯ ГИМНАСТИКА 0820061811Л 2006"},
      {5, 1, 2, "2006", "ГИМНАСТИЧЕСКАЯ ПЛАТФОРМА 0820051811Л 2006"},
      {7, 1, 0, "2012/2013", "2012/2013"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(aerTitleLine(c.cat, c.sex, c.age, S(c.years)), S(c.title)) << c.title;
}

TEST(AerobicsTexts, PlaceAndDates) {
  struct Case {
    const char *city, *start, *end;
    int language;
    const char* line;
  };
  // Equal dates collapse into one. Missing parts keep their separators: an empty city leaves the
  // leading space, and an empty end date leaves " - " at the end. Language 1 changes the month
  // name to Ukrainian.
  const Case cases[] = {
      {"Москва", "15.03.2024", "17.03.2024", 0, "МОСКВА 15 МАРТА 2024 - 17 МАРТА 2024"},
      {"Москва", "15.03.2024", "15.03.2024", 0, "МОСКВА 15 МАРТА 2024"},
      {"Київ", "15.03.2024", "15.03.2024", 1, "КИЇВ 15 БЕРЕЗНЯ 2024"},
      {"", "15.03.2024", "", 0, " 15 МАРТА 2024 - "},
      {"", "15.03.2024", "15.03.2024", 0, " 15 МАРТА 2024"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(aerPlaceAndDates(S(c.city), S(c.start), S(c.end), c.language), S(c.line)) << c.line;
}

TEST(AerobicsTexts, CityAndClub) {
  // Null and empty differ here. A null club drops the comma, while an empty string keeps it and
  // gives "Тверь, "; a null city before a club still leaves the comma in front.
  const QVariant null;
  EXPECT_EQ(aerCityClub(S("Тверь"), S("Олимп")), S("Тверь, Олимп"));
  EXPECT_EQ(aerCityClub(S("Тверь"), null), S("Тверь"));
  EXPECT_EQ(aerCityClub(null, S("Олимп")), S(", Олимп"));
  EXPECT_EQ(aerCityClub(null, null), QString());
  EXPECT_EQ(aerCityClub(S("Тверь"), QString("")), S("Тверь, "));
}

// The sixth scores of both panels make this a six-judge sheet of 26 columns. Panel E takes columns
// 5 to 10 with its total in 11, panel A takes 12 to 17 with its total in 18. So E6 stands in 5 + 6
// - 1 = 10 and A6 in 12 + 6 - 1 = 17.
TEST_F(Aerobics, SixJudgesWithALogo) {
  entry("Анна", 1,
        {{"GIRL_CITY", S("Тверь")},
         {"GIRL_TEAM", S("Олимп")},
         {"GIRL_COACH", S("Петрова")},
         {"GIRL_RESULT_AER_E1", 8.1},
         {"GIRL_RESULT_AER_E6", 8.6},
         {"GIRL_RESULT_AER_A6", 7.6},
         {"GIRL_RESULT_AER_E", 8.333},
         {"GIRL_RESULT_AER_A", 7.5},
         {"GIRL_RESULT_AER_D1D2", 1.2},
         {"GIRL_RESULT_AER_D", 0.6},
         {"GIRL_PENALTY_AER_DD", 0.5},
         {"GIRL_PENALTY_AER", 0.5},
         {"GIRL_RESULT_AER", 15.933}});
  entry("Вера", 2, {{"GIRL_RESULT_AER_E5", 7.0}});
  ev.judge(
      S("Смирнова"), 1,
      {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный судья")}, {"JUDGE_GRADE", S("МК")}});
  AerobicsProtocol p = read();
  EXPECT_EQ(p.judgeCount, 6);
  // The event is stored with the logo switched off, so the switch and the picture are set on the
  // protocol after reading.
  p.printLogo = true;
  p.logo = logoPng();
  EXPECT_EQ(p.title, S("ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ (ДЕВОЧКИ) 0820011811Я 2012-2013"));
  EXPECT_EQ(p.step, S("КВАЛИФИКАЦИЯ"));
  EXPECT_EQ(p.placeDates, S("ТВЕРЬ 12 МАРТА 2021 - 14 МАРТА 2021"));
  auto wb = sheetOf(p);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(1, 1), S("КУБОК ГОРОДА"));
  // The four title rows are merged over the full width, so the last column here has to follow the
  // judge count: 26 with six judges, 22 with four.
  for (int r = 1; r <= 4; ++r) {
    EXPECT_TRUE(merged(sh, r, 1, r, 26)) << r;
    EXPECT_EQ(sh.rowHeight(r), 25.0);
  }
  EXPECT_TRUE(merged(sh, 6, 5, 6, 11));
  EXPECT_TRUE(merged(sh, 6, 12, 6, 18));
  EXPECT_TRUE(merged(sh, 6, 19, 6, 20));
  EXPECT_TRUE(merged(sh, 6, 21, 6, 24));
  EXPECT_EQ(sh.text(7, 10), S("E6"));
  // Entries start in row 8, under the headers in rows 6 and 7, so the second entry is in row 9.
  EXPECT_EQ(sh.value(8, 10).number, 8.6);
  EXPECT_EQ(sh.value(8, 17).number, 7.6);
  EXPECT_EQ(sh.value(9, 9).number, 7.0);
  EXPECT_EQ(sh.text(8, 3), S("Тверь, Олимп"));
  EXPECT_EQ(sh.format(8, 11).numberFormat, S("0.000"));
  EXPECT_EQ(sh.format(8, 24).numberFormat, office::resultFormat(1));
  // The E total and the last score column share one fill, which covers the header row as well;
  // column 25 is outside it.
  EXPECT_EQ(sh.format(7, 11).fill, sh.format(9, 24).fill);
  EXPECT_TRUE(sh.format(7, 11).fill.has_value());
  EXPECT_FALSE(sh.format(8, 25).fill.has_value());
  EXPECT_EQ(sh.format(8, 2).hAlign, office::HAlign::Left);
  // The signature two rows below the last entry.
  EXPECT_EQ(sh.text(11, 2), S("Главный судья"));
  EXPECT_EQ(sh.text(11, 7), S("Смирнова МК"));
  EXPECT_TRUE(sh.format(11, 3).bottom.style != office::Border{}.style);

  // The dump covers the whole workbook, so it also catches changes in cells that the checks above
  // do not name.
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/aerobics_six.txt"));
}

// Fifth scores are stored but no sixth ones, and the sheet still has four judges a panel. Two
// columns fall out of each panel: 26 - 2 - 2 = 22. The ten entries fill rows 8 to 17.
TEST_F(Aerobics, FourJudgesCityAndCoachHidden) {
  for (int i = 0; i < 10; ++i)
    entry("Анна", i + 1,
          {{"GIRL_RESULT_AER_E5", 7.0},
           {"GIRL_RESULT_AER_E", 8.0},
           {"GIRL_RESULT_AER_A4", 6.0},
           {"GIRL_RESULT_AER_A5", 6.5}});
  ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}});
  ev.judge(S("Не подписывает"), 2, {{"JUDGE_SIGN", false}});
  // A missing grade leaves the bare name, and a missing name leaves the space before the grade, so
  // the last signature reads " МК". The judge who does not sign is skipped without leaving a gap.
  ev.judge(S("Козлова"), 3, {{"JUDGE_SIGN", true}, {"JUDGE_GRADE", QString()}});
  ev.judge(QString(), 4, {{"JUDGE_SIGN", true}, {"JUDGE_GRADE", S("МК")}});
  const AerobicsProtocol p = read(printing(0, 0));
  EXPECT_EQ(p.judgeCount, 4);
  auto wb = sheetOf(p);
  const office::Sheet& sh = wb->sheet(1);
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(merged(sh, r, 1, r, 22)) << r;
  EXPECT_TRUE(merged(sh, 6, 5, 6, 9));
  EXPECT_TRUE(merged(sh, 6, 10, 6, 14));
  EXPECT_TRUE(merged(sh, 6, 15, 6, 16));
  EXPECT_TRUE(merged(sh, 6, 17, 6, 20));
  EXPECT_EQ(sh.text(7, 9), S("Итого"));  // E total moved from K to I
  // Columns 5 to 8 hold the four E scores, so the total is in 9; panel A follows from 10 and its
  // fourth score is in 13.
  EXPECT_EQ(sh.value(8, 9).number, 8.0);
  EXPECT_EQ(sh.text(7, 13), S("A4"));
  EXPECT_EQ(sh.value(8, 13).number, 6.0);
  EXPECT_EQ(sh.text(6, 22), S("Место"));
  EXPECT_EQ(sh.value(17, 22).number, 10.0);
  // City and coach are hidden, not removed, so the columns to their right keep their numbers and
  // panel E still starts at 5.
  EXPECT_TRUE(sh.columnHidden(3));
  EXPECT_TRUE(sh.columnHidden(4));
  // Signatures in rows 19, 21, 23.
  EXPECT_EQ(sh.text(19, 7), S("Смирнова"));
  EXPECT_EQ(sh.text(21, 7), S("Козлова"));
  EXPECT_EQ(sh.text(23, 7), S(" МК"));
  EXPECT_TRUE(sh.text(20, 7).isEmpty());
  EXPECT_TRUE(sh.text(25, 7).isEmpty());
  EXPECT_TRUE(sh.format(23, 2).font.bold);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/aerobics_four.txt"));
}

// Results of 0 and null keep an entry out of the protocol even when it has a place, so two of the
// four remain. Among those, scores of 0 and -1 and a null name give empty cells.
TEST_F(Aerobics, EmptyCellsAndTiedPlaces) {
  entry("Анна", 1,
        {{"GIRL_RESULT_AER_E1", 0},
         {"GIRL_RESULT_AER_A1", -1},
         {"GIRL_RESULT_AER", QVariant()},
         {"GIRL_NAME", QVariant()}});
  entry("Вера", 1);
  entry("Галя", 3, {{"GIRL_RESULT", 0}});
  entry("Даша", 4, {{"GIRL_RESULT", QVariant()}});
  const AerobicsProtocol p = read();
  ASSERT_EQ(p.lines.size(), 2u);
  auto wb = sheetOf(p);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_TRUE(sh.value(8, 2).isEmpty());
  EXPECT_TRUE(sh.value(8, 5).isEmpty());
  EXPECT_TRUE(sh.value(8, 12).isEmpty());
  // Column 1 is a running number and goes on to 2, while the place column repeats 1 for the tie.
  EXPECT_EQ(sh.value(8, 1).number, 1.0);
  EXPECT_EQ(sh.value(9, 1).number, 2.0);
  EXPECT_EQ(sh.value(8, 22).number, 1.0);  // four judges: place in V
  EXPECT_EQ(sh.value(9, 22).number, 1.0);
}

TEST_F(Aerobics, EveryOneOfManySigningJudgesGetsARow) {
  entry("Анна", 1);
  for (int i = 1; i <= 101; ++i)
    ev.judge(S("Судья ") + QString::number(i), i, {{"JUDGE_SIGN", true}});
  const AerobicsProtocol p = read();
  ASSERT_EQ(p.judges.size(), 101u);
  auto wb = sheetOf(p);
  // With one entry in row 8 the n-th signature is in row 8 + 2n, so judge 101 is in row 210.
  EXPECT_EQ(wb->sheet(1).text(8 + 2 * 101, 7), S("Судья 101"));
}

// A result of 0 counts as none, so the run stops with its message and writes nothing, although the
// job already names a file.
TEST_F(Aerobics, NoParticipantsNoFile) {
  flow.girl(S("Анна"), 1, {{"GIRL_RESULT", 0}});
  SummaryJob job;
  job.groupKey = group.key;
  job.eventKey = ev.key;
  job.options = printing(1, 1);
  job.docFileName = dir.filePath(S("Протокол.xlsx"));
  EXPECT_EQ(aerobicsSummary(job), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), QStringList{S(kAerNoResultsMessage)});
  EXPECT_FALSE(QFileInfo::exists(job.docFileName));
}

// The job has neither file name nor options, so both dialogs are used and their answers are queued
// first. The file dialog is offered the protocol's title as its name, and the table of
// participants must be the same before and after.
TEST_F(Aerobics, ThroughTheDialogsAndReadBackDatabaseUnchanged) {
  entry("Анна", 1, {{"GIRL_RESULT_AER_E", 8.333}, {"GIRL_CITY", S("Тверь")}});
  const auto before = support::snapshot(core::db(), data::Table::GIRLS);
  const QString file = dir.filePath(S("Протокол.xlsx"));
  docDlg.ok();
  dlg.answerFile(file);
  SummaryJob job;
  job.groupKey = group.key;
  job.eventKey = ev.key;
  EXPECT_EQ(aerobicsSummary(job), RunResult::Done);
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_TRUE(docDlg.shown()[0].layout.protocol);
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(QFileInfo(dlg.shown()[0].path).fileName(),
            S("Итоговый протокол ИНДИВИДУАЛЬНЫЕ ВЫСТУПЛЕНИЯ (ДЕВОЧКИ) 0820011811Я 2012-2013"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_EQ(frmWait::loaded(), nullptr);
  office::SheetReader r;
  // An empty message means the file was opened; the reads below depend on it. With four judges the
  // E total is read from column 9.
  ASSERT_TRUE(r.open(file).message.isEmpty());
  EXPECT_EQ(r.value(1, 8, 2).toString(), S("Анна"));
  EXPECT_EQ(r.value(1, 8, 9).toDouble(), 8.333);
  EXPECT_EQ(support::describeDiff(core::db(), data::Table::GIRLS, before,
                                  support::snapshot(core::db(), data::Table::GIRLS)),
            QString());
}

namespace {

// Adds the registered commands and a fake main window with a tree. The base constructor has
// already set the database, which BuildTree needs.
struct AerobicsCommand : Aerobics {
  TreeFakeMain main;
  AerobicsCommand() {
    registerCommands(core::commands());
    main.BuildTree();
    core::state().AER = true;
  }
};

}  // namespace

TEST_F(AerobicsCommand, SummaryCommandOnAFlowWritesTheProtocol) {
  entry("Анна", 1);
  // The constructor built the tree before this entry existed, so it is built again.
  main.BuildTree();
  const QString file = dir.filePath(S("Протокол.pdf"));
  ScriptedDocDialogs::Answer pdf;
  pdf.toPDF = true;
  // The callback receives the options dialog itself and takes a picture of it.
  pdf.set = [](QDialog& d) { support::shot(d, S("aerobics_options")); };
  docDlg.answer(pdf);
  dlg.answerFile(file);
  ASSERT_TRUE(main.SelectNode(flow.key));
  SvodProt();
  // The command was started on a flow and moves the selection up to its group, with one click on
  // the tree.
  EXPECT_EQ(main.SelectedKey(), group.key);
  EXPECT_EQ(main.clicks, 1);
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_FALSE(docDlg.shown()[0].layout.language);
  EXPECT_TRUE(docDlg.shown()[0].layout.protocolSwitches);
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  EXPECT_TRUE(QFileInfo(file).size() > 0);
}

// Fixes the order: the options dialog comes before the check for a group. With the day selected
// the first run shows the dialog and then asks for a group; when the dialog is cancelled the
// second run ends without that message.
TEST_F(AerobicsCommand, OptionsFirstThenTheGroupIsAsked) {
  ASSERT_TRUE(main.SelectNode(day.key));
  AER_SvodProt();
  EXPECT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(dlg.messages(), QStringList{S(kAerChooseGroupMessage)});
  docDlg.cancel();
  dlg.clear();
  AER_SvodProt();
  EXPECT_TRUE(dlg.messages().isEmpty());
}

TEST_F(Aerobics, LogoOnButNoneStoredAndALongNameWraps) {
  entry("Анна-Мария Константинопольская-Преображенская", 1);
  // The fixture stores the event with the logo off, so the switch is turned on here while the
  // picture stays missing.
  core::db().updateWhere(data::Table::EVENTS, data::Where::eq("EVENT_KEY", ev.key),
                         {{"EVENT_LOGO_PRINT", 1}});
  const AerobicsProtocol p = read();
  EXPECT_TRUE(p.printLogo);
  EXPECT_TRUE(p.logo.isEmpty());
  auto wb = sheetOf(p);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_TRUE(sh.pictures().empty());
  EXPECT_EQ(sh.text(1, 1), S("КУБОК ГОРОДА"));
  EXPECT_TRUE(sh.format(8, 2).wrap);
}
