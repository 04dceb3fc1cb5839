// In the real program: marks typed into the rhythmic panel of a men's duet,
// the panel's "Оценки в Excel", and the marks view's button, with the
// written files read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <tuple>

#include "app/frmmain.h"
#include "app/startup.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "documents/dialogs/frmwait.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "results/frmresdetalies.h"
#include "results/listrows.h"
#include "scoring/panel.h"
#include "scoring/scoresheet.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/fulldisk.h"
#include "support/printers.h"
#include "support/shots.h"

using platform::Answer;

namespace {

// Turns a literal of this source, read as UTF-8, into a QString. The Cyrillic names and headings
// need it, because QLatin1String would read each of their bytes as one character.
QString S(const char* s) { return QString::fromUtf8(s); }

// Holds one started program for each test and the keys of a men's duet entry built into its
// database. The helpers look up widgets by object name in the main window and click and type as a
// user would, so a test goes through the same signals and dialogs as the real panel.
struct ScoreSheetWalk : ::testing::Test {
  QString group, duet;
  std::unique_ptr<RealProgram> p;
  // More of the competition, built before the program starts.
  std::function<void(support::Builder&)> more;

  void SetUp() override {
    // The lambda fills the database on behalf of the program being constructed, so `more` has to
    // be set before this line runs. What is added later needs the tree built again, as the fitness
    // test does.
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto g = b.event(S("Кубок"))
                         .day(S("1-й день"))
                         .group(S("Мужчины, дуэты"), support::Sport::Men,
                                {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}, {"FLOW_MAX_D", 10}});
      // The keys are kept because the tests select a tree node and a list row by key, not by their
      // visible text.
      duet = g.flow(S("Поток 1")).girl(S("Петров/Сидоров"), 1, {{"GIRL_CITY", S("Тверь")}}).key;
      group = g.key;
      if (more) more(b);
    });
    // A fatal failure inside SetUp keeps the test body from running, so the tests may use `p`
    // without checking it again.
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
    // Starts the list of opened files empty, since the tests judge an export by the exact number
    // of files in it.
    platform::clearOpenedDocuments();
  }

  template <class T = QWidget>
  T* find(const QString& name) {
    // Searches the whole tree of children and gives null when no widget has both this name and
    // this type. Callers must check the result before they use it.
    return p->main().findChild<T*>(name);
  }
  // Builds the name of one element of a control array: "Text1" and 0 give "Text1(0)". The array
  // name has to be Latin-1. The result is null when there is no such field.
  QLineEdit* cell(const char* array, int i) {
    return find<QLineEdit>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  // A missing label gives an empty string, so a check that the text is not empty also fails when
  // the label itself is not there.
  QString label(int i) {
    QLabel* l = find<QLabel>(QStringLiteral("Label4(%1)").arg(i));
    return l ? l->text() : QString();
  }
  // Enters one mark with a click, key presses and Return. The marks carry no decimal comma: the
  // keys 45 are expected in the sheet as 4.5 and 05 as 0.5. The assertion leaves only this helper,
  // so the caller has to ask HasFatalFailure() before it goes on.
  void type(QLineEdit* c, const QString& text) {
    ASSERT_TRUE(c);
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, text);
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // "Оценки в Excel" of the panel answered Yes: the one file opened.
  QString exportPanel() {
    platform::clearOpenedDocuments();
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    p->dialogs.answer(Answer::Yes);
    support::clickAt(find<QPushButton>(S("Command1(6)")), Qt::LeftButton);
    // The progress window must be gone by the time the click returns, whether or not a file was
    // written.
    EXPECT_EQ(documents::frmWait::loaded(), nullptr);
    // No file and more than one file both give an empty string, so the caller's single check for
    // an empty name covers either case.
    return platform::openedDocuments().size() == 1 ? platform::openedDocuments()[0] : QString();
  }
  // The marks view of the entry, shown, its button answered Yes; `check`
  // sees the view, the sheet written and the view's height before the click.
  void exportView(const QString& key, const QString& name,
                  const std::function<void(results::frmResDetalies&, office::SheetReader&,
                                           int resting)>& check) {
    // A list with one current row stands in for the results list the view is opened from. It is
    // declared before the view and so destroyed after it, which keeps the pointer given to the
    // view valid for the view's whole life. The row belongs to the list.
    QTreeWidget lv;
    lv.setColumnCount(results::kColumns);
    auto* row = new QTreeWidgetItem(&lv);
    row->setText(results::colName, name);
    row->setText(results::colKey, key);
    lv.setCurrentItem(row);
    results::frmResDetalies v(&lv);
    v.show();
    QCoreApplication::processEvents();
    // Measured only after the events have been processed, when the first layout is done. An
    // earlier height could differ from the one the view settles at.
    const int resting = v.height();
    ASSERT_TRUE(v.Command1[1]->isEnabled());
    platform::clearOpenedDocuments();
    p->dialogs.answer(Answer::Yes);
    support::clickAt(v.Command1[1], Qt::LeftButton);
    ASSERT_EQ(platform::openedDocuments().size(), 1) << p->dialogs.messages().join("|");
    office::SheetReader r;
    // An empty message from open() means that the file was read. Comparing the message instead of
    // a flag puts the reason into the test's output.
    ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString());
    // The arguments are sheet, row and column, counted from 1, so this is cell A1, which carries
    // the view's title.
    EXPECT_EQ(r.value(1, 1, 1).toString(), v.Label5->text());
    check(v, r, resting);
  }
  // Reads a number as the screen shows it: "20,500" becomes 20.5. The text is taken by value
  // because replace() changes it in place. Text that is no number, the empty one included, gives
  // 0.
  static double asNumber(QString t) {
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  }
  // A number as the reader gives it; a text that is not one gives -1.
  static double number(const office::SheetReader& r, int row, int col) {
    // The stored type must be a real number: a mark written as the text "4,5" gives -1 and fails
    // the check. As asNumber() gives 0 for an empty field, an empty cell compared with an empty
    // field fails too instead of passing unnoticed.
    const QVariant v = r.value(1, row, col);
    return v.typeId() == QMetaType::Double ? v.toDouble() : -1;
  }
};

}  // namespace

// Takes the view's button through three outcomes in turn: No, Yes with a write that fails, and Yes
// with a write that succeeds. After each one the view must have its resting height and a hidden
// progress panel.
TEST_F(ScoreSheetWalk, MarksViewKeepsItsHeightAndHidesItsPanel) {
  QTreeWidget lv;
  lv.setColumnCount(results::kColumns);
  auto* row = new QTreeWidgetItem(&lv);
  row->setText(results::colName, S("Петров/Сидоров"));
  row->setText(results::colKey, duet);
  // The total is given with a comma, as the list shows it. The last check of this test expects it
  // in the sheet as the number 20.5.
  row->setText(results::colResult, S("20,500"));
  lv.setCurrentItem(row);
  results::frmResDetalies v(&lv);
  v.show();
  QCoreApplication::processEvents();
  const int resting = v.height();
  ASSERT_TRUE(v.Command1[1]->isEnabled());
  ASSERT_TRUE(v.Picture8->isHidden());
  // The progress panel as it shows during an export.
  v.Picture8->show();
  // The progress state is set by hand for the picture only. Everything changed here is put back
  // before the first click, so that the later checks see what the export itself leaves behind.
  v.ProgressBar1->setValue(45);
  v.Label4->setText(S("50%"));
  v.resize(v.width(), resting + 37);
  support::shot(v, S("marks_view_score_sheet_progress"));
  v.Picture8->hide();
  v.ProgressBar1->setValue(0);
  v.Label4->setText(S("0%"));
  // Hiding the panel only schedules a new layout. Without activate() the old minimum height could
  // still hold and stop the resize below from reaching the resting height.
  v.layout()->activate();
  v.resize(v.width(), resting);

  p->dialogs.answer(Answer::No);
  support::clickAt(v.Command1[1], Qt::LeftButton);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(v.height(), resting);
  EXPECT_TRUE(v.Picture8->isHidden());

  p->dialogs.answer(Answer::Yes);
  {
    // The full disk lasts as long as this block. The export after it runs without the limit and
    // has to succeed in the same view, which shows that a failed write leaves the view usable.
    support::FullDisk full(512);
    support::clickAt(v.Command1[1], Qt::LeftButton);
  }
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  // Messages add up from the start of the test: the question answered No, the question answered
  // Yes, and one more for the failed write.
  EXPECT_EQ(p->dialogs.messages().size(), 3) << p->dialogs.messages().join("|");
  EXPECT_EQ(v.height(), resting);
  EXPECT_TRUE(v.Picture8->isHidden());
  // The bar and its label must be back at their start values after a failure as well, not only
  // after a finished export.
  EXPECT_EQ(v.ProgressBar1->value(), 0);
  EXPECT_EQ(v.Label4->text(), S("0%"));

  // Drops the three messages counted above, so that the text printed if the next export fails
  // holds only that export's messages.
  p->dialogs.clear();
  p->dialogs.answer(Answer::Yes);
  support::clickAt(v.Command1[1], Qt::LeftButton);
  ASSERT_EQ(platform::openedDocuments().size(), 1) << p->dialogs.messages().join("|");
  EXPECT_EQ(v.height(), resting);
  EXPECT_TRUE(v.Picture8->isHidden());
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  office::SheetReader r;
  ASSERT_EQ(r.open(platform::openedDocuments()[0]).message, QString());
  EXPECT_EQ(r.value(1, 1, 1).toString(), v.Label5->text());
  // The view's heading is not the panel's: for the same duet the panel's sheet has "DB1,2(DB1)" in
  // this cell.
  EXPECT_EQ(r.value(1, 3, 3).toString(), S("DB1,2"));
  EXPECT_EQ(r.value(1, 3, 4).toString(), S("DA1,2(DB3,4)"));
  EXPECT_EQ(number(r, 27, 9), 20.5) << "the view's comma total";
}

// A discipline judged in tables runs its own writer by name, and its
// buttons wait until that writer is there.
TEST_F(ScoreSheetWalk, OtherDisciplinesRunTheirWritersByName) {
  QString fitnessGroup, fitness;
  {
    // This builder writes to the database of the program already running, unlike the one in SetUp,
    // so the tree on screen does not know the new group yet.
    support::Builder b(core::db());
    const auto ev = b.event(S("Первенство"));
    const auto g = ev.day(S("д")).group(S("ОФП"), support::Sport::Fitness, {{"FLOW_OFP_N", 2}});
    fitness = g.flow(S("1")).girl(S("Вера"), 1, {{"GIRL_OFP", true}}).key;
    fitnessGroup = g.key;
  }
  // The tree shows the new event after it is built again.
  core::commands().run(core::cmd::BuildTree);
  QCoreApplication::processEvents();
  p->clickNode(fitnessGroup);
  // The pointer is kept for the whole test. The same button serves every discipline, and the
  // selected group decides which writer it runs.
  auto* button = find<QPushButton>(S("Command1(6)"));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isEnabled()) << "the fitness writer is registered";

  QTreeWidget lv;
  lv.setColumnCount(results::kColumns);
  auto* row = new QTreeWidgetItem(&lv);
  row->setText(results::colName, S("Вера"));
  row->setText(results::colKey, fitness);
  lv.setCurrentItem(row);
  {
    // This view lives only for the check with the program's own writer. A new one is made below,
    // once the counting procedures are in place.
    results::frmResDetalies v(&lv);
    EXPECT_TRUE(v.Command1[1]->isEnabled());
  }

  // The counting procedures take the place of the real writers under the same command names. They
  // hold references to these two locals, so they must not stay registered once the test has
  // returned.
  int panelRuns = 0, viewRuns = 0;
  core::commands().set(QString::fromLatin1(core::cmd::OFP_ToExcelTable), [&] { ++panelRuns; });
  core::commands().set(QString::fromLatin1(core::cmd::frmResDetalies_OFP_ToExcelTable),
                       [&] { ++viewRuns; });
  // Going to the duet's group and back selects the fitness group anew, so the button's state
  // checked next is the one set with the counting procedures registered.
  p->clickNode(group);
  p->clickNode(fitnessGroup);
  ASSERT_TRUE(button->isEnabled());
  support::clickAt(button, Qt::LeftButton);
  results::frmResDetalies v(&lv);
  v.show();
  ASSERT_TRUE(v.Command1[1]->isEnabled());
  support::clickAt(v.Command1[1], Qt::LeftButton);
  // Each button must run its own command once. Two separate counters show a button that runs the
  // other's command, which a common sum would hide.
  EXPECT_EQ(panelRuns, 1);
  EXPECT_EQ(viewRuns, 1);
  // No answer was prepared for these clicks. The counting procedures ask nothing, so any message
  // here would come from the button's own handler.
  EXPECT_TRUE(p->dialogs.messages().isEmpty()) << "the writer asks its own question";
  // The program's own procedures back for the tests that follow in this
  // process.
  app::registerSubsystems();
}

namespace {

// One discipline's walk: marks typed into the score panel, "Оценки в Excel"
// answered Yes, the sheet read back; for the disciplines whose marks view
// writes its own sheet, that view's button too.
struct Mark {
  // The name of the control array without its index; cell() joins the two.
  const char* array;
  int index;
  const char* text;
};
// One row of the table below. Fields that a row leaves out keep their defaults, and the test
// checks `build`, `typed` and `view` before calling them. `panel` is called without a check, so
// every row must set it. Designated initializers have to follow the order of the fields here.
struct DisciplineWalk {
  const char* name = "";
  // The discipline's event, built before the program starts; gives the
  // group's and the entry's keys. Unset: the men's duet.
  std::function<std::pair<QString, QString>(support::Builder&)> build{};
  // The name put into the row from which the marks view is opened. It matters only when `view` is
  // set and should be the name `build` gives the entry.
  const char* entryName = "";
  std::vector<Mark> marks{};
  // What the panel shows once the marks are typed.
  std::function<void(ScoreSheetWalk&)> typed{};
  // No to the question first: nothing written, nothing opened.
  bool noFirst = false;
  // The panel's sheet, its file and its reader.
  std::function<void(ScoreSheetWalk&, const QString& file, office::SheetReader&)> panel{};
  // Set: the marks view's sheet as well.
  std::function<void(results::frmResDetalies&, office::SheetReader&, int resting)> view{};
};

// Adds the discipline's own event to the fixture's database and remembers which group and entry
// the walk is to use.
struct DisciplineSheetWalk : ScoreSheetWalk, ::testing::WithParamInterface<DisciplineWalk> {
  QString walkGroup, entry;
  void SetUp() override {
    // `more` has to be set before the base SetUp, which builds the database and calls it. The two
    // keys are filled in during that call.
    if (GetParam().build)
      more = [this](support::Builder& b) { std::tie(walkGroup, entry) = GetParam().build(b); };
    ScoreSheetWalk::SetUp();
    // The duet's keys exist only after the base SetUp has run, so the default is taken here and
    // not earlier.
    if (!GetParam().build) {
      walkGroup = group;
      entry = duet;
    }
  }
};

// Typed marks are compared with constants, while calculated values are compared with what the
// panel or view shows. A change in a scoring rule therefore does not break these checks as long as
// screen and sheet agree.
const DisciplineWalk kWalks[] = {
    {.name = "RhythmicMensDuet",
     .entryName = "Петров/Сидоров",
     .marks = {{"Text1", 0, "45"},
               {"Text1", 1, "43"},
               {"Text8", 0, "03"},
               {"Text8", 1, "04"},
               {"Text2", 0, "05"},
               {"Text2", 1, "06"},
               {"Text6", 0, "03"}},
     .typed = [](ScoreSheetWalk& t) { ASSERT_FALSE(t.label(0).isEmpty()); },
     .noFirst = true,
     .panel =
         [](ScoreSheetWalk& t, const QString& file, office::SheetReader& r) {
           // The slash between the two surnames is left out of the file's name, where it would
           // separate folders.
           EXPECT_EQ(QFileInfo(file).fileName(), S("Оценки ПетровСидоров.xlsx"));
           EXPECT_EQ(t.number(r, 6, 3), 4.5);
           EXPECT_EQ(t.number(r, 6, 4), 4.3);
           EXPECT_EQ(t.number(r, 7, 3), 0.3);
           EXPECT_EQ(t.number(r, 8, 3), 0.5);
           EXPECT_EQ(t.number(r, 6, 8), 0.3);
           // No third mark was typed into Text1, so the cell after 4.5 and 4.3 must stay blank and
           // not hold a 0.
           EXPECT_TRUE(r.value(1, 6, 5).isNull() || r.value(1, 6, 5).toString().isEmpty());
           // The field's text is parsed back into a number, so the two are compared with a small
           // tolerance and not for exact equality.
           EXPECT_NEAR(t.number(r, 6, 7), t.asNumber(t.cell("Text3", 0)->text()), 1e-9);
           EXPECT_NEAR(t.number(r, 6, 9), t.asNumber(t.label(0)), 1e-9);
           EXPECT_NEAR(t.number(r, 27, 8), t.asNumber(t.label(16)), 1e-9) << "H27 is Label4(16)";
           EXPECT_NEAR(t.number(r, 27, 9), t.asNumber(t.label(14)), 1e-9);
           EXPECT_EQ(r.value(1, 3, 3).toString(), S("DB1,2(DB1)"));
           // Men's duets take the men's pictures.
           const auto snap =
               scoring::panelSnapshot(*scoring::ScorePanel::get(), core::state().discipline);
           // The seven pictures of the snapshot are compared in order with Picture7 indexes 14 to
           // 20.
           for (int b = 0; b < 7; ++b) {
             const QPixmap* pm = core::popupHost()->Picture7(14 + b);
             ASSERT_TRUE(pm);
             EXPECT_EQ(snap.pictures[size_t(b)], pm->toImage()) << b;
           }
         }},
    {.name = "Fitness",
     .build =
         [](support::Builder& b) {
           const auto g = b.event(S("Первенство"))
                              .day(S("д"))
                              .group(S("ОФП"), support::Sport::Fitness, {{"FLOW_OFP_N", 2}});
           return std::pair{g.key, g.flow(S("1")).girl(S("Вера"), 1, {{"GIRL_OFP", true}}).key};
         },
     .entryName = "Вера",
     .marks = {{"Text11", 0, "7"}, {"Text11", 1, "5"}},
     .typed = [](ScoreSheetWalk& t) { support::shot(t.p->main(), S("fitness_panel_pictogram")); },
     .panel =
         [](ScoreSheetWalk& t, const QString&, office::SheetReader& r) {
           EXPECT_EQ(r.value(1, 3, 1).toString(), S("ОФП"));
           // The exercise's heading comes from the panel's label, so the check does not depend on
           // its wording.
           EXPECT_EQ(r.value(1, 3, 2).toString(), t.find<QLabel>(S("Label13(0)"))->text());
           EXPECT_EQ(r.value(1, 3, 4).toString(), S("Итого"));
           EXPECT_EQ(r.value(1, 3, 5).toString(), S("Место"));
           // The group has FLOW_OFP_N 2, so the two marks take columns 2 and 3, the total column 4
           // and the place column 5.
           EXPECT_NEAR(t.number(r, 4, 2), t.asNumber(t.cell("Text11", 0)->text()), 1e-9);
           EXPECT_NEAR(t.number(r, 4, 3), t.asNumber(t.cell("Text11", 1)->text()), 1e-9);
           EXPECT_NEAR(t.number(r, 4, 4), t.asNumber(t.find<QLabel>(S("Label16"))->text()), 1e-9);
         },
     .view =
         [](results::frmResDetalies& v, office::SheetReader& r, int resting) {
           EXPECT_EQ(v.height(), resting);
           EXPECT_TRUE(v.Picture8->isHidden());
           EXPECT_EQ(v.Label4->text(), S("0%"));
           // Guards the next line, which would use a null item if the view's list were empty.
           ASSERT_GE(v.ListView1->topLevelItemCount(), 1);
           EXPECT_EQ(r.value(1, 3, 2).toString(), v.ListView1->topLevelItem(0)->text(0));
           EXPECT_EQ(r.value(1, 3, 1).toString(), S("ОФП"));
         }},
    {.name = "Aesthetic",
     .build =
         [](support::Builder& b) {
           // Returns the group's key first and the entry's second, the order in which the fixture
           // unpacks them.
           const auto g = b.event(S("Эстетика"))
                              .day(S("д"))
                              .group(S("Эстетика"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
           return std::pair{g.key,
                            g.flow(S("1")).girl(S("Звезда"), 1, {{"GIRL_CITY", S("Вельск")}}).key};
         },
     .entryName = "Звезда",
     // Four technical marks of the final: 8.8 and 9.0 are struck.
     .marks = {{"Text12", 0, "85"},
               {"Text12", 1, "87"},
               {"Text13", 0, "45"},
               {"Text13", 1, "47"},
               {"Text26", 0, "44"},
               {"Text26", 1, "42"},
               {"Text14", 0, "9"},
               {"Text14", 1, "91"},
               {"Text16", 0, "88"},
               {"Text16", 1, "89"},
               {"Text16", 2, "9"},
               {"Text16", 3, "89"}},
     .typed = [](ScoreSheetWalk& t) { ASSERT_TRUE(t.cell("Text16", 0)->font().strikeOut()); },
     .panel =
         [](ScoreSheetWalk& t, const QString&, office::SheetReader& r) {
           EXPECT_EQ(r.value(1, 3, 2).toString(), S("Бригада"));
           EXPECT_EQ(t.number(r, 4, 3), 8.5);
           // Text16(2) was typed as the single key 9 and must come out as 9.0, not 0.9. Judges'
           // marks start in column 3 here, so index 2 falls in column 5.
           EXPECT_EQ(t.number(r, 8, 5), 9.0);
           EXPECT_NEAR(t.number(r, 4, 9), t.asNumber(t.cell("Text12", 6)->text()), 1e-9);
           EXPECT_NEAR(t.number(r, 8, 9), t.asNumber(t.cell("Text16", 6)->text()), 1e-9);
           // An empty field here would mean that the preliminary stage has no result, and the
           // comparisons after it would say nothing about the sums.
           ASSERT_FALSE(t.cell("Text15", 0)->text().isEmpty()) << "the preliminary stage is judged";
           EXPECT_NEAR(t.number(r, 5, 9), t.asNumber(t.cell("Text15", 6)->text()), 1e-9)
               << "artistic value";
           // The sums as the panel shows them; the final's is empty until it is judged.
           for (const auto& [row, col, index] : {std::tuple{4, 10, 0}, {4, 12, 2}, {8, 10, 5}}) {
             // The sheet has to follow the panel in both cases: an empty sum on the panel needs an
             // empty cell, and a shown sum needs the same number.
             const QString shown = t.cell("Text15", index)->text();
             if (shown.isEmpty())
               EXPECT_TRUE(r.value(1, row, col).toString().isEmpty()) << index;
             else
               EXPECT_NEAR(t.number(r, row, col), t.asNumber(shown), 1e-9) << index;
           }
         }},
    {.name = "Aerobics",
     .build =
         [](support::Builder& b) {
           const auto a =
               b.event(S("Аэробика"))
                   .day(S("д"))
                   .group(S("Аэробика"), support::Sport::Aerobics,
                          {{"FLOW_AER_CAT", 0}, {"FLOW_AER_SEX", 1}, {"FLOW_AER_DD_K", 2.0}});
           return std::pair{a.key, a.flow(S("1")).girl(S("Анна"), 1, {{"GIRL_AER", true}}).key};
         },
     .entryName = "Анна",
     .marks = {{"Text20", 0, "82"},
               {"Text20", 1, "84"},
               {"Text20", 2, "80"},
               {"Text20", 3, "90"},
               {"Text21", 0, "80"},
               {"Text21", 1, "85"},
               {"Text21", 2, "83"},
               {"Text21", 3, "86"},
               {"Text21", 4, "81"},
               {"Text21", 5, "84"},
               {"Text22", 0, "72"},
               {"Text20", 7, "05"}},
     .panel =
         [](ScoreSheetWalk& t, const QString&, office::SheetReader& r) {
           EXPECT_EQ(r.value(1, 3, 1).toString(), t.find<QLabel>(S("Label21(7)"))->text());
           EXPECT_EQ(r.value(1, 3, 9).toString(), t.find<QLabel>(S("Label21(24)"))->text());
           EXPECT_EQ(r.value(1, 5, 1).toString(), t.find<QLabel>(S("Label21(8)"))->text());
           // Text20, Text21 and Text22 fill rows 5, 6 and 7, and an element's column is its index
           // plus 2: Text20(0), typed as 82, is 8.2 in column 2, and Text20(7), typed as 05, is
           // 0.5 in column 9.
           EXPECT_EQ(t.number(r, 5, 2), 8.2);
           EXPECT_EQ(t.number(r, 6, 7), 8.4);
           EXPECT_EQ(t.number(r, 7, 2), 7.2);
           EXPECT_EQ(t.number(r, 5, 9), 0.5);
           for (const auto& [row, col, array, index] : {std::tuple{5, 8, "Text20", 6},
                                                        {6, 8, "Text21", 6},
                                                        {7, 8, "Text22", 6},
                                                        {7, 4, "Text22", 2},
                                                        {5, 12, "Text20", 10},
                                                        {5, 13, "Text20", 11}}) {
             // Makes sure the panel did calculate this field. The array and index in the message
             // tell which one of the six is empty.
             ASSERT_FALSE(t.cell(array, index)->text().isEmpty()) << array << index;
             EXPECT_NEAR(t.number(r, row, col), t.asNumber(t.cell(array, index)->text()), 1e-9)
                 << array << index;
           }
         },
     .view =
         [](results::frmResDetalies& v, office::SheetReader& r, int) {
           // The space at the start belongs to the heading and is compared as well.
           EXPECT_EQ(r.value(1, 3, 1).toString(), S(" Бригада"));
           EXPECT_EQ(r.value(1, 6, 1).toString(), S("Оценка Сложности (D)"));
           EXPECT_EQ(r.value(1, 3, 5).toString(), S("Место"));
           ASSERT_FALSE(v.Label24[4]->text().isEmpty());
           // The view's checks get no fixture, so the static helpers are called through the class.
           EXPECT_NEAR(ScoreSheetWalk::number(r, 4, 4),
                       ScoreSheetWalk::asNumber(v.Label24[4]->text()), 1e-9);
         }},
    // A kata group of two rounds.
    {.name = "Kata",
     .build =
         [](support::Builder& b) {
           const auto k = b.event(S("Ката")).day(S("д")).group(S("Ката"), support::Sport::Kata,
                                                               {{"FLOW_KAT_EX", 2}});
           // The entry's city and its GIRL_KAT flag are set along with its name; the function
           // returns the keys of the group and of this entry.
           return std::pair{
               k.key, k.flow(S("1"))
                          .girl(S("Иван"), 1, {{"GIRL_CITY", S("Вельск")}, {"GIRL_KAT", true}})
                          .key};
         },
     .entryName = "Иван",
     .marks = {{"Text23", 0, "85"},
               {"Text23", 1, "8"},
               {"Text23", 2, "85"},
               {"Text23", 3, "8"},
               {"Text23", 4, "82"},
               {"Text24", 0, "84"},
               {"Text24", 1, "84"},
               {"Text24", 2, "84"},
               {"Text24", 3, "84"}},
     .typed = [](ScoreSheetWalk& t) { ASSERT_TRUE(t.cell("Text23", 2)->font().strikeOut()); },
     .panel =
         [](ScoreSheetWalk& t, const QString&, office::SheetReader& r) {
           EXPECT_EQ(r.value(1, 3, 2).toString(), t.find<QLabel>(S("Label23(4)"))->text());
           EXPECT_EQ(r.value(1, 6, 1).toString(), t.find<QLabel>(S("Label23(3)"))->text());
           // As in aerobics, the column is the index plus 2: Text23(0) is 8.5 in column 2 of row
           // 4, and Text24(3) is 8.4 in column 5 of row 5.
           EXPECT_EQ(t.number(r, 4, 2), 8.5);
           EXPECT_EQ(t.number(r, 5, 5), 8.4);
           EXPECT_NEAR(t.number(r, 4, 7), t.asNumber(t.cell("Text23", 5)->text()), 1e-9);
           EXPECT_NEAR(t.number(r, 4, 8), t.asNumber(t.cell("Text23", 6)->text()), 1e-9);
           // Compared as text, unlike its neighbours, so the cell must hold exactly what the field
           // shows.
           EXPECT_EQ(r.value(1, 4, 9).toString(), t.cell("Text23", 7)->text());
         },
     .view =
         [](results::frmResDetalies& v, office::SheetReader& r, int) {
           EXPECT_TRUE(v.IsKAT);
           EXPECT_EQ(r.value(1, 3, 1).toString(), S(" Этап"));
           EXPECT_EQ(r.value(1, 6, 1).toString(), S(" Финал"));
           EXPECT_EQ(r.value(1, 3, 3).toString(), S("Всего"));
           // An empty label would be read as 0, so the test stops here with a clear reason before
           // the numbers are compared.
           ASSERT_FALSE(v.Label27[3]->text().isEmpty());
           EXPECT_NEAR(ScoreSheetWalk::number(r, 4, 3),
                       ScoreSheetWalk::asNumber(v.Label27[3]->text()), 1e-9);
           EXPECT_TRUE(r.value(1, 6, 2).toString().isEmpty()) << "no final";
         }},
};

// Names the case in the test's output.
void PrintTo(const DisciplineWalk& w, std::ostream* os) { *os << w.name; }

}  // namespace

// Selects the group and the entry, types the marks, exports from the panel and then, where the row
// has a `view`, from the marks view. The view is opened by the entry's key alone, so its sheet
// also depends on the typed marks having reached the program's data.
TEST_P(DisciplineSheetWalk, PanelAndViewWriteTheTypedMarks) {
  const DisciplineWalk& w = GetParam();
  // The group goes first, because the entry is then looked for in the list that belongs to it.
  p->clickNode(walkGroup);
  ASSERT_TRUE(p->clickListRow(entry));
  for (const Mark& m : w.marks) type(cell(m.array, m.index), S(m.text));
  if (w.typed) w.typed(*this);
  // An assertion that fails in type() or in the row's `typed` check leaves only that function.
  // Without this line the walk would go on and export incomplete marks.
  if (HasFatalFailure()) return;

  auto* button = find<QPushButton>(S("Command1(6)"));
  ASSERT_TRUE(button && button->isEnabled() && button->isVisible());
  if (w.noFirst) {
    // No: nothing written, nothing opened, no progress window.
    p->dialogs.answer(Answer::No);
    support::clickAt(button, Qt::LeftButton);
    // The whole list is compared, so after No there must be this one question and no further
    // message.
    EXPECT_EQ(p->dialogs.messages(), QStringList{S("Выгрузить таблицу оценок в Excel?")});
    EXPECT_TRUE(platform::openedDocuments().isEmpty());
    EXPECT_EQ(documents::frmWait::loaded(), nullptr);
    p->dialogs.clear();
  }
  const QString file = exportPanel();
  ASSERT_FALSE(file.isEmpty()) << p->dialogs.messages().join("|").toStdString();
  {
    // The reader lives in its own block and is gone before the marks view writes its sheet.
    office::SheetReader r;
    ASSERT_EQ(r.open(file).message, QString());
    // The title cell may have several lines; only the part before the first line break is the
    // panel's title.
    EXPECT_EQ(r.value(1, 1, 1).toString().section(QLatin1Char('\n'), 0, 0),
              find<QLabel>(S("Label6(1)"))->text());
    w.panel(*this, file, r);
  }
  if (HasFatalFailure()) return;
  if (w.view) exportView(entry, S(w.entryName), w.view);
}

// The row's name becomes part of the test's name, where GoogleTest accepts no spaces or
// punctuation, so each row needs a plain name of its own.
INSTANTIATE_TEST_SUITE_P(Disciplines, DisciplineSheetWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });
