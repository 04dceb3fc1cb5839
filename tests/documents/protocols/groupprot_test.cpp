// The fitness-test and aesthetic group summary protocols, checked on the
// sheet model against reference files and through the dialogs to the
// saved workbook.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/app.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/fitness.h"
#include "documents/register.h"
#include "office/pagelayout.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/printers.h"
#include "support/references.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Shared ground for the sheet and dialog tests. The constructor installs a one-event, one-day
// database as the global one, and each test then adds its own groups, entrants and judges through
// the nodes. Sheets are checked either straight from the model (fitnessSheet, aestheticSheet) or
// by running the whole command with scripted dialogs and reading the saved file back.
struct GroupProtocols : ::testing::Test {
  // Declaration order matters here: ev is made from b and day from ev in the constructor's
  // initialiser list, and members are initialised in the order they are declared.
  support::Builder b;
  support::Node ev, day;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  GroupProtocols()
      : ev(b.event(S("Кубок города"),
                   {{"EVENT_START", S("12.03.2021")}, {"EVENT_END", S("14.03.2021")}})),
        day(ev.day(S("1-й день"))) {
    // The database moves to the global slot before any test body runs, yet b, ev and day go on
    // being used. What they add later has to land in the same database that core::db() returns.
    core::setDb(b.release());
    // Language, document options and the list of opened documents are global state that outlives a
    // test, so they are set back here rather than inherited from whichever test ran before.
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~GroupProtocols() override {
    // The wait window is dropped before the database closes. The language is reset as well,
    // because one test leaves it at 2 for whatever runs next in this process.
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // Adds a fitness group whose tests are numbered from 1: with tests = 3 it stores FLOW_OFP_N = 3
  // and the names "Тест 1" to "Тест 3" in FLOW_OFP_EX1 to FLOW_OFP_EX3. With 0 no name field is
  // written.
  support::Node fitness(const QString& name, int tests) {
    data::FieldValues v = {{"FLOW_OFP_N", tests}};
    for (int k = 1; k <= tests; ++k)
      v.emplace_back(QStringLiteral("FLOW_OFP_EX%1").arg(k), S("Тест %1").arg(k));
    return day.group(S("09:00-10:00 Группа: ") + name, Sport::Fitness, v);
  }
  std::unique_ptr<office::Workbook> fitnessSheet(const support::Node& g, int language = 0) {
    auto wb = std::make_unique<office::Workbook>();
    // Sheets count from 1, and sheet(1) needs one to exist, so one is added only if the new
    // workbook has none.
    if (wb->sheetCount() == 0) wb->addSheet();
    writeFitnessProtocol(wb->sheet(1), readFitnessProtocol(core::db(), g.key, ev.key, language));
    return wb;
  }
  // An empty eventKey means the fixture's own event. A group under another event must pass that
  // event's key, since dates and judges come from the event and not from the group.
  std::unique_ptr<office::Workbook> aestheticSheet(const support::Node& g,
                                                   const QString& eventKey = QString()) {
    auto wb = std::make_unique<office::Workbook>();
    if (wb->sheetCount() == 0) wb->addSheet();
    writeAestheticProtocol(
        wb->sheet(1),
        readAestheticProtocol(core::db(), g.key, eventKey.isEmpty() ? ev.key : eventKey, 0));
    return wb;
  }
  // Fills in the two keys only and leaves the rest of the job at its defaults. An empty groupKey
  // plays the part of "no group chosen".
  SummaryJob jobFor(const QString& groupKey) {
    SummaryJob job;
    job.groupKey = groupKey;
    job.eventKey = ev.key;
    return job;
  }
};

}  // namespace

TEST(FitnessTexts, Description) {
  struct Case {
    const char* fullName;
    int language;
    const char* description;
  };
  // The time and "Группа: " prefix goes, and so does the apparatus count: ", 2 вида" is cut while
  // "Б.П." stays, but "Б.П.+1 вид" is cut as a whole. In language 2 "г.р." turns into " y." with
  // its own blank, hence two blanks after 2012.
  const Case cases[] = {
      {"10:00-11:00 Группа: Дети, 2 вида, Б.П.", 0, "Дети, Б.П."},
      {"10:00-11:00 Группа: Дети, Б.П.+1 вид", 0, "Дети"},
      {"10:00-11:00 Группа: групповые 2012 г.р.", 0, "групповые 2012 г.р."},
      {"10:00-11:00 Группа: групповые 2012 г.р.", 1, "групові 2012 р.н."},
      {"10:00-11:00 Группа: групповые 2012 г.р.", 2, "group 2012  y."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitnessDescription(S(c.fullName), c.language), S(c.description)) << c.fullName;
  // The six words are the fixed columns in order, so index 5 is the place. A language without
  // words, such as 3, yields empty strings instead of failing.
  EXPECT_EQ(fitnessHeaderWords(1)[5], S("Мiсце"));
  EXPECT_TRUE(fitnessHeaderWords(3)[0].isEmpty());
}

TEST_F(GroupProtocols, FitnessThreeEntriesTenTests) {
  // Ten tests give the widest layout checked here: four fixed columns, tests in 5 to 14, total in
  // 15 and place in 16. That is why the first merge must reach column P.
  const auto g = fitness(S("Дети 2012 г.р."), 10);
  const auto f = g.flow(S("Поток"));
  data::FieldValues first = {{"GIRL_RESULT", 60.5},     {"GIRL_POS", 1},
                             {"GIRL_CITY", S("Тверь")}, {"GIRL_TEAM", S("Олимп")},
                             {"GIRL_DOB", S("2012")},   {"GIRL_RESULT_OFP1", 12.25},
                             {"GIRL_RESULT_OFP2", 0.0}};
  f.girl(S("Анна"), 1, first);
  // A stored place of 1003 is not printed as a number; the place cell shows "ВК" instead.
  f.girl(S("Вера"), 2, {{"GIRL_RESULT", 40.0}, {"GIRL_POS", 1003}, {"GIRL_CITY", S("Клин")}});
  f.girl(S("Галя"), 3, {{"GIRL_RESULT", 50.0}, {"GIRL_POS", 2}, {"GIRL_RESULT_OFP10", 7.0}});
  // A total of 0 counts as not judged, so this entrant gets no row.
  f.girl(S("Без оценок"), 4, {{"GIRL_RESULT", 0.0}});
  ev.judge(S("Смирнова"), 1,
           {{"JUDGE_SIGN", true},
            {"JUDGE_CATEGORY", S("Главный судья")},
            {"JUDGE_GRADE", S("МК")},
            {"JUDGE_REGION", S("Тверская")}});
  ev.judge(S("Козлова"), 2, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Секретарь")}});
  auto wb = fitnessSheet(g);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(3, 1), S("Итоговый протокол Дети 2012 г.р."));
  EXPECT_EQ(sh.text(2, 1), S("12 марта 2021 - 14 марта 2021"));
  EXPECT_EQ(sh.merges().front(), wb->sheet(1).range(S("A1:P1")).rect());
  EXPECT_EQ(sh.text(4, 5), S("Тест 1"));
  EXPECT_EQ(sh.text(4, 15), S("Итог"));
  EXPECT_EQ(sh.text(4, 16), S("Место"));
  // Best total first; Вера is out of competition.
  EXPECT_EQ(sh.text(5, 2), S("Анна"));
  EXPECT_EQ(sh.text(5, 4), S("Тверь Олимп"));
  EXPECT_EQ(sh.value(5, 5).number, 12.25);
  // The format follows the stored value but keeps at least one decimal: 12.25 shows as "12.25",
  // while 7.0 further down shows as "7.0".
  EXPECT_EQ(sh.displayText(5, 5), S("12.25"));  // as stored
  EXPECT_TRUE(sh.value(5, 6).isEmpty()) << "a result of 0 stays empty";
  EXPECT_EQ(sh.text(6, 2), S("Галя"));
  EXPECT_EQ(sh.displayText(6, 14), S("7.0"));
  EXPECT_EQ(sh.text(7, 4), S("Клин"));
  EXPECT_EQ(sh.text(7, 16), S("ВК"));
  EXPECT_EQ(sh.format(7, 15).numberFormat, office::resultFormat(1));
  EXPECT_TRUE(sh.format(7, 16).font.bold);
  // Three entrants fill rows 5 to 7, and the judges stand in rows 9 and 11 with a blank row before
  // each. A row for the unjudged fourth entrant would push this past 11.
  EXPECT_TRUE(sh.lastRow() == 11);
  EXPECT_EQ(sh.text(9, 1), S("Главный судья"));
  // The grade follows the name after a blank and the region after a comma. Козлова has neither,
  // and her cell must hold the bare name.
  EXPECT_EQ(sh.text(9, 7), S("Смирнова МК, Тверская"));
  EXPECT_FALSE(sh.format(9, 7).font.bold);
  EXPECT_EQ(sh.text(11, 7), S("Козлова"));
  EXPECT_EQ(sh.selection(), wb->sheet(1).range(S("A4")).rect());
  // The full dump also guards the cells and formats that the single checks above don't touch.
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/fitness10.txt"));
}

TEST_F(GroupProtocols, FitnessHeaderByTestsAndLanguage) {
  struct Case {
    int tests, language;
    QStringList header;
  };
  const Case cases[] = {
      {0, 0, {S("№ п/п"), S("Имя"), S("г.р."), S("Город"), S("Итог"), S("Место")}},
      {3,
       2,
       {S("№"), S("Name"), S("Year"), S("City"), S("Тест 1"), S("Тест 2"), S("Тест 3"), S("Total"),
        S("Rank")}},
  };
  for (const Case& c : cases) {
    const auto g = fitness(S("Группа %1").arg(c.tests), c.tests);
    g.flow(S("Поток")).girl(S("Анна"), 1, {{"GIRL_RESULT", 5.0}, {"GIRL_POS", 1}});
    auto wb = fitnessSheet(g, c.language);
    const office::Sheet& sh = wb->sheet(1);
    QStringList header;
    // Four fixed columns, the tests, then total and place make tests + 6 columns: 6 without tests,
    // 9 with three. The column after them must be empty, and the total sits in tests + 5. Test
    // names are printed as stored in either language.
    for (int col = 1; col <= c.tests + 6; ++col) header << sh.text(4, col);
    EXPECT_EQ(header, c.header);
    EXPECT_TRUE(sh.text(4, c.tests + 7).isEmpty());
    EXPECT_EQ(sh.format(5, c.tests + 5).numberFormat, office::resultFormat(1));
  }
}

TEST_F(GroupProtocols, RefusalsComeAfterTheOptions) {
  const auto g = fitness(S("Пустая"), 2);
  // The group has an entrant, but a total of 0 is no mark, so the second run of each command is
  // refused for want of marks and not for want of entrants.
  g.flow(S("Поток")).girl(S("Анна"), 1, {{"GIRL_RESULT", 0.0}});
  // Both commands get the same fitness group: the refusals must not depend on the sport.
  for (auto run : {&fitnessSummary, &aestheticSummary}) {
    dlg.clear();
    docDlg.ok();
    EXPECT_EQ(run(jobFor(QString())), RunResult::Cancelled);
    EXPECT_EQ(dlg.messages(), QStringList{S(kChooseGroupShort)});
    docDlg.ok();
    EXPECT_EQ(run(jobFor(g.key)), RunResult::Cancelled);
    EXPECT_EQ(dlg.messages().last(), S(kNoMarksMessage));
    // Two entries are the two messages of this pass; a save dialog would have been a third.
    EXPECT_TRUE(dlg.shown().size() == 2u) << "no save dialog";
  }
  // docDlg is not cleared between passes, so two commands with two runs each make four option
  // dialogs. The options were therefore shown even where no group was chosen.
  EXPECT_EQ(docDlg.shown().size(), 4u);
}

TEST_F(GroupProtocols, FitnessThroughTheDialogsAndReadBack) {
  const auto g = fitness(S("Дети/Мальчики"), 1);
  g.flow(S("Поток"))
      .girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}, {"GIRL_RESULT_OFP1", 9.5}});
  const QString file = dir.filePath(S("ОФП.xlsx"));
  docDlg.ok();
  dlg.answerFile(file);
  EXPECT_EQ(fitnessSummary(jobFor(g.key)), RunResult::Done);
  ASSERT_EQ(dlg.shown().size(), 1u);
  // The slash in "Дети/Мальчики" can't be part of a file name, so the suggested name drops it and
  // joins the words.
  EXPECT_EQ(QFileInfo(dlg.shown()[0].path).fileName(), S("Итоговый протокол ДетиМальчики"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  office::SheetReader r;
  ASSERT_TRUE(r.open(file).message.isEmpty());
  EXPECT_EQ(r.value(1, 4, 5).toString(), S("Тест 1"));
  EXPECT_EQ(r.value(1, 5, 2).toString(), S("Анна"));
  // With one test the total moves to column 6, right after the test in column 5.
  EXPECT_EQ(r.value(1, 5, 6).toDouble(), 9.5);
}

TEST_F(GroupProtocols, FitnessDescriptionChangesWholeWordsOnly) {
  struct Case {
    const char* name;
    int language;
    const char* title;
  };
  // Each name holds a look-alike that must survive: "внутригрупповые" contains "групповые", and "1
  // видеотур" begins like the count "1 вид". The real words beside them, "г.р.", ", 2 вида" and a
  // separate "групповые", must still be translated or cut.
  const Case cases[] = {
      {"Индивидуальные внутригрупповые, 2012 г.р., 2 вида", 1,
       "Підсумковий протокол Индивидуальные внутригрупповые, 2012 р.н."},
      {"Индивидуальные внутригрупповые, 2012 г.р., 2 вида", 2,
       "Results Индивидуальные внутригрупповые, 2012  y."},
      {"Дети, 1 видеотур, групповые", 1, "Підсумковий протокол Дети, 1 видеотур, групові"},
      {"Дети, 1 видеотур, групповые", 2, "Results Дети, 1 видеотур, group"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto g = fitness(S(c.name), 1);
    g.flow(S("Поток 1"))
        .girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}, {"GIRL_RESULT_OFP1", 9.5}});
    // The command takes its language from the global setting, unlike fitnessSheet, where it is
    // passed as an argument.
    core::app().DocLanguage = c.language;
    const QString file = dir.filePath(QStringLiteral("ОФП%1.xlsx").arg(++n));
    docDlg.ok();
    dlg.answerFile(file);
    ASSERT_EQ(fitnessSummary(jobFor(g.key)), RunResult::Done) << c.name;
    office::SheetReader r;
    ASSERT_TRUE(r.open(file).message.isEmpty());
    EXPECT_EQ(r.value(1, 3, 1).toString(), S(c.title)) << c.name;
  }
}

// Null and empty differ: a null city or coach drops its part with the separator, while an empty
// string keeps ", " or the "Тренер: " line. namePart is the length of the name and city together,
// so "Грация, Тверь" gives 6 + 2 + 5 = 13.
TEST(AestheticTexts, EntryCell) {
  struct Case {
    QVariant name, city, coach;
    QStringList members;
    const char* entry;
    int namePart;
  };
  const Case cases[] = {
      {S("Грация"),
       S("Тверь"),
       S("Петрова"),
       {S("Аня"), S("Оля")},
       "Грация, Тверь\n1.Аня 2.Оля \nТренер: Петрова",
       13},
      {QVariant(), S("Тверь"), QVariant(), {}, ", Тверь", 7},
      {S("Грация"), S(""), S(""), {}, "Грация, \nТренер: ", 8},
      {QVariant(), QVariant(), QVariant(), {}, "", 0},
  };
  for (const Case& c : cases) {
    const auto l = aestheticEntry(c.name, c.city, c.coach, c.members);
    EXPECT_EQ(l.entry, S(c.entry));
    EXPECT_EQ(l.namePart, c.namePart) << c.entry;
  }
}

TEST_F(GroupProtocols, AestheticOneTeam) {
  const auto g = day.group(S("09:00-10:00 Группа: Девочки 10-12 лет"), Sport::Aesthetic,
                           {{"FLOW_EST_SHORT", 1}});
  g.flow(S("Поток"))
      .girl(S("Грация"), 1,
            {{"GIRL_RESULT", 17.5},
             {"GIRL_POS", 1},
             {"GIRL_CITY", S("Тверь")},
             {"GIRL_COACH", S("Петрова")},
             {"GIRL_RESULT_EST_TV", 5.2},
             {"GIRL_RESULT_EST_PRED", 17.5}})
      .team({S("Аня"), S("Валя"), S("Оля")},
            {{"TEAM_ACTIVE1", 1}, {"TEAM_ACTIVE2", 0}, {"TEAM_ACTIVE3", 1}});
  ev.judge(S("Смирнова"), 1,
           {{"JUDGE_SIGN", true},
            {"JUDGE_CATEGORY", S("Главный судья")},
            {"JUDGE_GRADE", S("МК")},
            {"JUDGE_CITY", S("Тверь")}});
  auto wb = aestheticSheet(g);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.pageSetup().orientation, office::Orientation::Landscape);
  EXPECT_EQ(sh.text(4, 1), S("Возрастная категория «Девочки 10-12 лет». Короткая программа"));
  EXPECT_EQ(sh.text(6, 2), S("Команда,город"));
  EXPECT_EQ(sh.text(7, 10), S("Сумма"));
  // Валя is inactive (TEAM_ACTIVE2 is 0), so she is skipped and the numbering closes up: Оля,
  // stored third, prints as 2.
  EXPECT_EQ(sh.text(8, 2), S("Грация, Тверь\n1.Аня 2.Оля \nТренер: Петрова"));
  EXPECT_EQ(sh.displayText(8, 3), S("5.200"));
  EXPECT_TRUE(sh.value(8, 4).isEmpty());
  EXPECT_TRUE(sh.format(8, 6).font.bold);
  EXPECT_EQ(sh.text(11, 2), S("Главный судья"));
  // The judge has a city on record, but this protocol leaves it out; the fitness one prints it
  // after a comma when there is no region.
  EXPECT_EQ(sh.text(11, 7), S("Смирнова МК")) << "neither region nor city";
  EXPECT_EQ(sh.selection(), wb->sheet(1).range(S("A6")).rect());
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/aesthetic1.txt"));
}

TEST_F(GroupProtocols, AestheticNoTeamRowCarriesNothing) {
  const auto g = day.group(S("09:00-10:00 Группа: Девушки"), Sport::Aesthetic);
  const auto f = g.flow(S("Поток"));
  f.girl(S("Первая"), 1, {{"GIRL_RESULT", 18.0}, {"GIRL_POS", 1}})
      .team({S("Аня")}, {{"TEAM_ACTIVE1", 1}});
  // An entry without a team record, placed right after one that has it, so that members carried
  // over from the previous row would show up here. The third entry has a record, but its only
  // member is inactive, and it must print no member line either.
  f.girl(S("Вторая"), 2, {{"GIRL_RESULT", 18.0}, {"GIRL_POS", 1}});
  f.girl(S("Третья"), 3, {{"GIRL_RESULT", 10.0}, {"GIRL_POS", 3}})
      .team({S("Вера")}, {{"TEAM_ACTIVE1", 0}});
  auto wb = aestheticSheet(g);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(8, 2), S("Первая\n1.Аня "));
  EXPECT_EQ(sh.text(9, 2), S("Вторая"));
  EXPECT_EQ(sh.text(10, 2), S("Третья"));
  // Column 1 is a running number and column 12 the stored place, so the second of two tied teams
  // shows 2 and 1.
  EXPECT_EQ(sh.displayText(9, 1), S("2"));
  EXPECT_EQ(sh.displayText(9, 12), S("1")) << "equal places as stored";
  EXPECT_TRUE(sh.format(10, 4).numberFormat == S("0.000"));
}

TEST_F(GroupProtocols, AestheticEqualTotalsPrintInTheOrderOfTheirPlaces) {
  const auto g = day.group(S("09:00-10:00 Группа: Девушки"), Sport::Aesthetic);
  const auto f = g.flow(S("Поток"));
  // Альфа and Бета have 40.5 each; the tie goes to the higher final sum
  // (20.75 against 19.75): Бета 1, Альфа 2; Гамма 3. Альфа is stored first.
  f.girl(S("Альфа"), 1, {{"GIRL_RESULT", 40.5}, {"GIRL_RESULT_EST_FINAL", 19.75}, {"GIRL_POS", 2}});
  f.girl(S("Гамма"), 2, {{"GIRL_RESULT", 38.0}, {"GIRL_RESULT_EST_FINAL", 19.0}, {"GIRL_POS", 3}});
  f.girl(S("Бета"), 3, {{"GIRL_RESULT", 40.5}, {"GIRL_RESULT_EST_FINAL", 20.75}, {"GIRL_POS", 1}});
  auto wb = aestheticSheet(g);
  const office::Sheet& sh = wb->sheet(1);
  // Sorting by total alone could leave Альфа, stored first, ahead of Бета; only the place puts the
  // tied pair in this order.
  const char* const names[] = {"Бета", "Альфа", "Гамма"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sh.text(8 + i, 2), S(names[i])) << i;
    EXPECT_EQ(sh.displayText(8 + i, 12), QString::number(i + 1)) << i;
    EXPECT_EQ(sh.displayText(8 + i, 1), QString::number(i + 1)) << i;
  }
}

namespace {

// Records the range and every step it is given, so the progress can be checked without a wait
// window.
struct Steps : ProgressSink {
  int maximum = 0;
  std::vector<int> steps;
  void setRange(int m) override { maximum = m; }
  void setStep(int k) override { steps.push_back(k); }
};

}  // namespace

TEST_F(GroupProtocols, AestheticEightEntriesAdvanceTheProgress) {
  const auto g = day.group(S("09:00-10:00 Группа: Девушки"), Sport::Aesthetic);
  const auto f = g.flow(S("Поток"));
  for (int i = 0; i < 8; ++i)
    f.girl(S("Команда %1").arg(i), i + 1, {{"GIRL_RESULT", 20.0 - i}, {"GIRL_POS", i + 1}});
  Steps sink;
  Progress progress(&sink);
  office::Workbook wb;
  if (wb.sheetCount() == 0) wb.addSheet();
  writeAestheticProtocol(wb.sheet(1), readAestheticProtocol(core::db(), g.key, ev.key, 0),
                         &progress);
  EXPECT_EQ(sink.maximum, 8);
  std::vector<int> percents;
  for (int k : sink.steps) percents.push_back(waitPercent(k, sink.maximum));
  // One step per entry, with exact halves rounded to the even number: 1 of 8 is 12.5 and gives 12,
  // 3 of 8 is 37.5 and gives 38.
  EXPECT_EQ(percents, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(wb.sheet(1).text(15, 2), S("Команда 7"));
}

TEST_F(GroupProtocols, TwoEventsEachWithItsOwnJudges) {
  // The logo is stored but its switch is null, which must count as off.
  const auto ev2 = b.event(S("Первенство"), {{"EVENT_START", S("01.05.2021")},
                                             {"EVENT_END", S("01.05.2021")},
                                             {"EVENT_LOGO_PRINT", QVariant()},
                                             {"EVENT_LOGO", QByteArray("logo")}});
  ev.judge(S("Смирнова"), 1,
           {{"JUDGE_SIGN", true}, {"JUDGE_GRADE", S("МК")}, {"JUDGE_CITY", S("Тверь")}});
  ev2.judge(S("Козлова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Судья")}});
  const auto g1 = fitness(S("Первая"), 0);
  g1.flow(S("Поток")).girl(S("Анна"), 1, {{"GIRL_RESULT", 5.0}, {"GIRL_POS", 1}});
  const auto g2 = ev2.day(S("День")).group(S("09:00-10:00 Группа: Вторая"), Sport::Aesthetic);
  g2.flow(S("Поток")).girl(S("Грация"), 1, {{"GIRL_RESULT", 5.0}, {"GIRL_POS", 1}});

  auto first = fitnessSheet(g1);
  EXPECT_EQ(first->sheet(1).text(7, 7), S("Смирнова МК, Тверь"));
  // A judge without a category still gets a line; only the category cell stays empty.
  EXPECT_TRUE(first->sheet(1).text(7, 1).isEmpty());
  // Row 9 is where a second judge would stand. The other event's judge must not appear there.
  EXPECT_TRUE(first->sheet(1).text(9, 7).isEmpty());
  const AestheticProtocol p = readAestheticProtocol(core::db(), g2.key, ev2.key, 0);
  EXPECT_EQ(p.dates, S("01 мая 2021")) << "a one-day event shows one date";
  EXPECT_FALSE(p.printLogo) << "an empty logo switch prints no logo";
  auto second = aestheticSheet(g2, ev2.key);
  const office::Sheet& sh = second->sheet(1);
  EXPECT_EQ(sh.text(11, 2), S("Судья"));
  EXPECT_EQ(sh.text(11, 7), S("Козлова")) << "no trailing blank without a grade";
  EXPECT_TRUE(sh.text(13, 7).isEmpty());
}

TEST_F(GroupProtocols, CommandsOnTheTree) {
  const auto g = day.group(S("09:00-10:00 Группа: Девушки"), Sport::Aesthetic);
  const auto f = g.flow(S("Поток"));
  f.girl(S("Грация"), 1, {{"GIRL_RESULT", 5.0}, {"GIRL_POS", 1}});
  TreeFakeMain main;
  // The tree is built once the group and flow are stored, so that both can be selected below.
  main.BuildTree();
  // A day: the options first, then the refusal.
  ASSERT_TRUE(main.SelectNode(day.key));
  docDlg.ok();
  // The command has no arguments: it works out the group from the node selected in the tree.
  EST_SvodProt();
  EXPECT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(dlg.messages(), QStringList{S(kChooseGroupShort)});
  // A flow stands for its group, which becomes the selection.
  dlg.clear();
  ASSERT_TRUE(main.SelectNode(f.key));
  docDlg.ok();
  const QString file = dir.filePath(S("ЭГ.xlsx"));
  dlg.answerFile(file);
  EST_SvodProt();
  EXPECT_EQ(main.SelectedKey(), g.key);
  // The count covers the whole test, so the single click is the command's own move from the flow
  // to its group.
  EXPECT_EQ(main.clicks, 1);
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(QFileInfo(dlg.shown()[0].path).fileName(), S("Итоговый протокол Девушки"));
}
