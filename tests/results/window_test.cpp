#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/settingkeys.h"
#include "data/records.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/frame/docoptions.h"
#include "fixture.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/listrows.h"
#include "support/fakemain.h"
#include "support/printers.h"
#include "support/shots.h"
#include "tree/competitiontree.h"

using namespace results;
using resultstest::S;
using resultstest::timed;
using support::Sport;

namespace {

// The main window as the results window sees it: the tree, and a list that
// the node click fills with the selected flow's entries (key in column 9).
class Main : public FakeMainBase {
 public:
  // Owned by the parent window through Qt's object tree, so it is not deleted here.
  QTreeWidget* lv = new QTreeWidget(&window);
  int clicks = 0;
  Main() {
    lv->setColumnCount(10);
    // Reads the current database, so a database must be set before this object is created.
    tree::BuildTree(*tv, core::db(), 0, 1);
  }
  QTreeWidget* listView() override { return lv; }
  // The list is filled nowhere else, so a row can be found in it only after this has run for the
  // selected node. It is cleared first, and a node without entries directly below it leaves it
  // empty.
  void tvTreeView_NodeClick() override {
    ++clicks;
    lv->clear();
    const QString key = tree::SelectedKey(*tv);
    auto cur =
        core::db().cursor(data::Table::GIRLS, data::Where::eq("GIRL_PARENT", key), "GIRL_ID");
    while (cur.next()) {
      auto* r = new QTreeWidgetItem(lv);
      r->setText(0, cur.text("GIRL_NAME"));
      r->setText(9, cur.text("GIRL_KEY"));
    }
  }
};

class Window : public ::testing::Test {
 protected:
  resultstest::RussianNumbers ru;
  platform::ScriptedDialogs dialogs;
  // The members below run in declaration order, each using the ones before it: the builder, the
  // event, its days, their groups and the flows. Moving one above its parent would use an object
  // not yet constructed. The builder stays alive after it gives up the database, because tests
  // read stored rows back through it.
  support::Builder* b = new support::Builder;
  support::Node ev = b->event(S("Кубок"));
  support::Node day1 = ev.day(S("01"), {{"DATE_VALUE", S("12.05.2024")}});
  // The three days cover three cases: the first has groups with entries, this one gets just a
  // break in SetUp, and the third stays empty.
  support::Node day2 = ev.day(S("02"), {{"DATE_VALUE", S("13.05.2024")}});
  support::Node day3 = ev.day(S("03"), {{"DATE_VALUE", S("14.05.2024")}});
  support::Node g1 = day1.group(timed("Юниорки"), Sport::Rhythmic, {{"FLOW_AGE_FROM", 12}});
  support::Node g2 = day1.group(timed("Девочки"), Sport::Rhythmic, {{"FLOW_AGE_FROM", 8}});
  support::Node f1 = g1.flow(S("Поток 1"));
  support::Node f2 = g2.flow(S("Поток 1"));
  std::unique_ptr<Main> main;

  void SetUp() override {
    b->brake(day2, S("Перерыв"));
    // The slot 2 parts 2.45, 1.2 and 5.85 add up to the stored 9.5, while the 0.3 is kept apart
    // from that sum. The tiny 0.00001 is a zero that was typed in, as distinct from a mark left
    // blank.
    girl(f1, "Анна", "Омск", 9.5, 2, {{"GIRL_RESULT_V2", 9.5}, {"GIRL_POS_V2", 2}})
        .marks({{"RES_V2D1", 2.5},
                {"RES_V2D2", 2.4},
                {"RES_V2A1", 1.2},
                {"RES_V2E1", 5.1},
                {"RES_V2E2", 0.00001},
                {"RES_TV2D", 2.45},
                {"RES_TV2A", 1.2},
                {"RES_TV2E", 5.85},
                {"RES_PV2K", 0.3}});
    // Has no slot 2 result, so she is the one who drops out of the list when that apparatus is
    // chosen.
    girl(f1, "Белла", "Омск", 10.25, 1, {});
    girl(f1, "Вера", "Тверь", 8.0, 3, {{"GIRL_RESULT_V2", 8.0}});
    // Same name as the first entry but another city and group, which lets tests tell a lookup by
    // key from one by name.
    girl(f2, "Анна", "Тверь", 12.0, 1, {});
    // The database has to be in place before the main window, whose constructor builds the tree
    // from it.
    core::setDb(b->release());
    main = std::make_unique<Main>();
  }
  // Takes things down in reverse: the window built on the database, then the database, then the
  // builder that created it.
  void TearDown() override {
    main.reset();
    core::closeDb();
    delete b;
  }
  support::Node girl(const support::Node& flow, const char* name, const char* city, double result,
                     int pos, const data::FieldValues& more) {
    // Static, so the numbers run on through all tests of the process and do not restart at 1 for
    // each. Tests should not rely on a particular number.
    static int n = 0;
    return flow.girl(S(name), ++n,
                     support::overlay({{"GIRL_CITY", S(city)},
                                       {"GIRL_RESULT", result},
                                       {"GIRL_POS", pos},
                                       {"GIRL_CHECKED", true}},
                                      more));
  }
  // Moves the tree selection and nothing more. A results window reads it on construction, so this
  // call belongs before the window is created.
  void select(const QString& key) { tree::SelectNode(*main->tv, key); }
  // Returns the texts from top to bottom, so one comparison checks the content, the number and the
  // order of the rows.
  static QStringList column(const QTreeWidget* lv, int c) {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(c);
    return out;
  }
  // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is sent
  // by hand to reach handlers connected to it.
  static void choose(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // The list export, read back from the file that would have been opened.
  office::SheetReader exported(frmResults& w) {
    // Forgets documents opened by earlier exports, so the count of one below refers to this call.
    platform::clearOpenedDocuments();
    dialogs.answer(platform::Answer::Yes);
    w.toExcel();
    office::SheetReader r;
    // A fatal assertion cannot be used in a function that returns a value. The emptiness test that
    // follows keeps first() from being called on an empty list, and the caller then gets a reader
    // with nothing opened.
    EXPECT_EQ(platform::openedDocuments().size(), 1);
    if (!platform::openedDocuments().isEmpty()) {
      EXPECT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
    }
    return r;
  }
  // The team protocol saved as a workbook at `path`, read back.
  office::SheetReader protocol(frmResults& w, documents::ScriptedDocDialogs& options,
                               const QString& path, int language) {
    // Both answers are queued before ComSvod runs: the options dialog takes the first, the save
    // dialog the second.
    options.answer({.toPDF = false, .language = language});
    dialogs.answerFile(path);
    w.ComSvod();
    office::SheetReader r;
    EXPECT_TRUE(r.open(path).message.isEmpty()) << path.toStdString();
    return r;
  }
};

TEST_F(Window, OpensOnTheSelectedGroupWithItsEntriesAndHeading) {
  // The selected node is a flow, one level below what the window filters by, so the day and the
  // group have to be found from its parents.
  select(f1.key);
  frmResults w;
  EXPECT_EQ(w.windowTitle(), S("Результаты соревнования"));
  EXPECT_EQ(w.StatusBar1->currentMessage(), S("Кубок"));
  EXPECT_EQ(w.Combo4->currentText(), S("12.05.2024"));
  EXPECT_EQ(w.Combo1->currentText(), timed("Юниорки"));
  EXPECT_EQ(column(w.lvListView, colName), (QStringList{S("Анна"), S("Белла"), S("Вера")}));
  EXPECT_EQ(w.Label2->text(), S("Результаты в личном зачете по группе ") + timed("Юниорки") +
                                  S(", 12.05.2024, все виды"));
  // Slot 2 keeps Анна and Вера, who have a result there. Result columns count from slot 1, so slot
  // 2 is colResultV1 + 1 and slot 7 below is colResultV1 + 6.
  choose(w.Combo5, 2);
  EXPECT_EQ(column(w.lvListView, colName), (QStringList{S("Анна"), S("Вера")}));
  EXPECT_TRUE(w.Label2->text().endsWith(apparatusItems()[2]));
  EXPECT_FALSE(w.lvListView->isColumnHidden(colResultV1 + 1));
  EXPECT_TRUE(w.lvListView->isColumnHidden(colResultV1));
  support::shot(w, QStringLiteral("results-individual"));
  choose(w.Combo5, 7);
  EXPECT_EQ(w.lvListView->topLevelItemCount(), 0);
  EXPECT_FALSE(w.lvListView->isColumnHidden(colResultV1 + 6))
      << "entries there, all skipped: the chosen slot's columns only";
  EXPECT_TRUE(w.lvListView->isColumnHidden(colResultV1 + 1));
}

// Totals and places show whole in their columns.
TEST_F(Window, TotalsShowWhole) {
  select(f1.key);
  frmResults w;
  QTreeWidget* lv = w.lvListView;
  // Guards the loops below, which would pass without checking anything on an empty list.
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  const QFontMetrics fm(lv->font());
  // The casts give the braced list a single element type, since the last value is already an int
  // after the addition.
  for (int c : {int(colResult), int(colPos), int(colResultV1) + 1})
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      EXPECT_LE(fm.horizontalAdvance(lv->topLevelItem(i)->text(c)) + 8, lv->columnWidth(c))
          << c << " " << lv->topLevelItem(i)->text(c).toStdString();
}

TEST_F(Window, TeamRowsFromADayWithoutGroups) {
  select(day3.key);
  frmResults w;
  ASSERT_EQ(w.Combo1->count(), 0);
  w.setTeamMode(true);
  // Team totals cover the whole event: the selected day has no entries, yet both cities of the
  // first day appear.
  EXPECT_EQ(column(w.lvListView, colCity), (QStringList{S("Тверь"), S("Омск")}));
}

TEST_F(Window, DaysWithBreaksOnlyOrNothingAtAll) {
  select(ev.key);
  frmResults w;
  EXPECT_EQ(w.Combo4->currentIndex(), 0);
  // Two groups and the entry for all of them, which comes last. The day with a break keeps that
  // last entry alone, and the empty day has none.
  ASSERT_EQ(w.Combo1->count(), 3);
  EXPECT_EQ(w.Combo1->itemText(2), S("--ВСЕ--"));
  EXPECT_EQ(w.Combo1->currentIndex(), 0);
  choose(w.Combo4, 1);
  ASSERT_EQ(w.Combo1->count(), 1) << "a day with a break only";
  EXPECT_EQ(w.Label2->text(),
            S("Результаты в личном зачете по всем группам, 13.05.2024, все виды"));
  // Goes back to the first day and fills the list with 3 + 1 entries, so that the empty list
  // expected on the third day shows the old rows were removed.
  choose(w.Combo4, 0);
  choose(w.Combo1, 2);
  EXPECT_EQ(w.lvListView->topLevelItemCount(), 4) << "all groups of the day";
  choose(w.Combo4, 2);
  EXPECT_EQ(w.Combo1->count(), 0);
  EXPECT_EQ(w.lvListView->topLevelItemCount(), 0) << "not the rows of the day before";
}

TEST_F(Window, HeaderClicksSortNumbersAsNumbers) {
  select(f1.key);
  frmResults w;
  // By value the order is 8, 9.5, 10.25. Compared as bare text, 10.25 would come first.
  w.headerClicked(colResult);
  EXPECT_EQ(column(w.lvListView, colName), (QStringList{S("Вера"), S("Анна"), S("Белла")}));
  // A second click on the same column reverses the order, while the click on another column below
  // starts ascending again.
  w.headerClicked(colResult);
  EXPECT_TRUE(w.listDescending());
  EXPECT_EQ(column(w.lvListView, colName), (QStringList{S("Белла"), S("Анна"), S("Вера")}));
  w.headerClicked(colPos);
  EXPECT_FALSE(w.listDescending()) << "another column sorts ascending";
  EXPECT_EQ(column(w.lvListView, colName).first(), S("Белла"));
}

TEST_F(Window, TeamModeRowsTicksCoefficientsAndStoredOptions) {
  select(f1.key);
  frmResults w;
  w.tlb[S("tlbTeam")]->trigger();
  ASSERT_FALSE(w.IndividualMode);
  EXPECT_FALSE(w.Frame3->isHidden());
  EXPECT_FALSE(w.Combo1->isEnabled());
  EXPECT_EQ(w.Label2->text(), S("Результаты в командном зачете (по городам)"));
  // Омск 9.5 + 10.25 = 19.75; Тверь 8 + 12 = 20.
  EXPECT_EQ(column(w.lvListView, colCity), (QStringList{S("Тверь"), S("Омск")}));
  EXPECT_EQ(column(w.lvListView, colResult), (QStringList{S(" 20,000"), S(" 19,750")}));
  EXPECT_EQ(column(w.lvListView, colPos), (QStringList{S("  1"), S("  2")}));
  // Rows are teams now, so there is no single athlete whose marks could be opened.
  EXPECT_FALSE(w.tlb[S("tlbTable")]->isEnabled());
  const auto team = w.selectedTeam();
  ASSERT_TRUE(team);
  EXPECT_EQ(team->name, S("Тверь"));
  support::shot(w, QStringLiteral("results-team"));

  // The team combo starts on Омск: untick Белла.
  ASSERT_EQ(w.Combo3->currentText(), S("Омск"));
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(w.Text2[2]->text(), S("2"));
  // Reads the colour anew at each call, because the field is recoloured whenever the ticks or the
  // team size change.
  auto base = [&] { return w.Text2[2]->palette().color(QPalette::Base); };
  EXPECT_EQ(base(), QColor(255, 192, 192)) << "2 ticked, team size 10";
  // Two ticked members meet a team size of 2, so the field turns from red to green. Unticking one
  // below leaves 1 of 2 and turns it red again.
  w.UpDown2->setValue(2);
  EXPECT_EQ(base(), QColor(192, 255, 192));
  w.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(w.Text2[2]->text(), S("1"));
  EXPECT_EQ(base(), QColor(255, 192, 192));
  // 19.75 less Белла's 10.25 leaves 9.5. The field shows the bare number, while the list pads it
  // to seven characters.
  EXPECT_EQ(w.Text5->text(), S("9,500"));
  EXPECT_EQ(column(w.lvListView, colResult), (QStringList{S(" 20,000"), S("  9,500")}));
  // The tick is already in the database at this point, before the window is closed.
  EXPECT_EQ(core::db().count(data::Table::GIRLS, data::Where::eq("GIRL_CHECKED", false)), 1);

  // Coefficient 0 for the first group (Юниорки) leaves only Тверь's 12 in Девочки.
  ASSERT_EQ(w.Text3->text(), S("Юниорки"));
  // Both Омск entries are in this group, so their total becomes 0 and the city leaves the list.
  // Тверь keeps 8 × 0 + 12 = 12.
  w.Command1[0]->click();
  EXPECT_EQ(w.Text4->text(), S("0.00"));
  EXPECT_DOUBLE_EQ(b->row(g1).real("FLOW_TEAM_K"), 0.0);
  EXPECT_EQ(column(w.lvListView, colCity), (QStringList{S("Тверь")}));

  // Here setCurrentIndex is enough without an activated signal, unlike the filters that go through
  // choose.
  w.Combo2->setCurrentIndex(1);
  EXPECT_EQ(w.Label2->text(), S("Результаты в командном зачете (по клубам)"));
  w.UpDown2->setValue(1);
  EXPECT_EQ(w.Text2[0]->text(), S("1"));
  w.tlb[S("tlbTeam")]->trigger();
  EXPECT_TRUE(w.IndividualMode);
  EXPECT_EQ(w.Combo1->currentText(), timed("Юниорки")) << "filters restored";
  EXPECT_TRUE(w.Frame3->isHidden());
  // Shown first, because a window that was never shown is not visible either and the check after
  // the exit would prove nothing.
  w.show();
  w.mnuExit->trigger();
  EXPECT_FALSE(w.isVisible());
  const auto e = b->row(ev);
  EXPECT_EQ(e.integer("EVENT_TEAM_TYPE"), 1);
  EXPECT_EQ(e.integer("EVENT_TEAM_N"), 1);
  // The next opening takes them back.
  frmResults again;
  EXPECT_EQ(again.Combo2->currentIndex(), 1);
  EXPECT_EQ(again.UpDown2->value(), 1);
}

TEST_F(Window, ShowInCompetitionFindsTheEntryByItsKeyNotItsName) {
  select(day1.key);
  frmResults w;
  // Index 2 stands for all groups, which brings both athletes named Анна into one list.
  choose(w.Combo1, 2);
  QTreeWidgetItem* second = nullptr;
  for (int i = 0; i < w.lvListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* r = w.lvListView->topLevelItem(i);
    if (r->text(colName) == S("Анна") && r->text(colCity) == S("Тверь")) second = r;
  }
  ASSERT_TRUE(second);
  const QString key = second->text(colKey);
  w.lvListView->setCurrentItem(second);
  w.mnuShow_Click();
  // The selection has moved from the day to the flow of the second Анна. The fake list is filled
  // on a node click, so finding the row below also shows that the click handler was called.
  EXPECT_EQ(tree::SelectedKey(*main->tv), f2.key);
  QTreeWidgetItem* cur = main->lv->currentItem();
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur->text(9), key);
  int bold = 0;
  // Adds 1 for each node in bold, so the sum is the number of marked nodes in the tree.
  for (QTreeWidgetItemIterator it(main->tv); *it; ++it) bold += (*it)->font(0).bold();
  EXPECT_EQ(bold, 1);
}

TEST_F(Window, ExportAndTeamProtocolReadBack) {
  select(f1.key);
  frmResults w;
  {
    const office::SheetReader r = exported(w);
    // Row 1 carries the window's heading and row 2 the column titles, so three entries fill rows 3
    // to 5.
    EXPECT_EQ(r.text(1, 1, 1), w.Label2->text());
    EXPECT_EQ(r.text(1, 3, 3), S("Анна"));
    EXPECT_DOUBLE_EQ(*r.number(1, 3, 9), 9.5);
    EXPECT_EQ(r.lastRow(1), 5);
  }
  // Kept beside the pictures for a look by eye.
  if (!support::shotsFolder().isEmpty() && !platform::openedDocuments().isEmpty())
    QFile::copy(platform::openedDocuments().first(),
                support::shotsFolder() + S("/results-export.xlsx"));
  w.tlb[S("tlbTeam")]->trigger();
  documents::ScriptedDocDialogs options;
  QTemporaryDir dir;
  const QString path = dir.filePath(S("Протокол.xlsx"));
  const office::SheetReader r = protocol(w, options, path, 0);
  EXPECT_EQ(r.text(1, 1, 1), S("Кубок"));
  EXPECT_EQ(r.text(1, 5, 2), S("Тверь"));
  EXPECT_DOUBLE_EQ(*r.number(1, 5, 3), 20.0);
  EXPECT_EQ(r.text(1, 6, 2), S("Омск"));
  // Column 4 is the place, not the number of members: Омск happens to have 2 of both, but the club
  // test below expects 1 for a team of three.
  EXPECT_EQ(r.text(1, 6, 4), S("2"));
  // Teams start in row 5 and one empty row follows them, so two teams put the signers in row 8.
  EXPECT_EQ(r.text(1, 8, 2), S("Главный судья"));
  if (!support::shotsFolder().isEmpty())
    QFile::copy(path, support::shotsFolder() + S("/results-protocol.xlsx"));
  // The options dialog as the protocol asks it: format and language alone.
  ASSERT_EQ(options.shown().size(), 1u);
  EXPECT_EQ(options.shown()[0].docFormat, S("Excel"));
  EXPECT_TRUE(options.shown()[0].layout.language);
  EXPECT_FALSE(options.shown()[0].layout.days || options.shown()[0].layout.apparatus);
  // The language chosen there is the protocol's; a cancel writes nothing.
  const office::SheetReader u = protocol(w, options, dir.filePath(S("Протокол-ua.xlsx")), 1);
  EXPECT_EQ(u.text(1, 3, 1), S("Підсумковий протокол"));
  options.cancel();
  // Drops the dialogs recorded by the earlier protocols, so that anything found after the
  // cancelled call would have come from it.
  dialogs.clear();
  w.ComSvod();
  EXPECT_TRUE(dialogs.shown().empty()) << "no save dialog after a cancel";
  core::app().DocLanguage = 0;

  // An empty list starts nothing.
  platform::clearOpenedDocuments();
  dialogs.clear();
  select(day3.key);
  // A new window is needed, since the one above was built for the earlier selection.
  frmResults empty;
  empty.toExcel();
  EXPECT_EQ(dialogs.messages(), QStringList{S("Таблица результатов не заполнена!")});
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

// A club written in two letter cases, its members in two cities written
// in three ways.
class WindowSpellings : public Window {
 protected:
  // The club entries go in first because the base SetUp releases the database from the builder and
  // creates the main window from it.
  void SetUp() override {
    club(f1, "Дарья", "Омск", "СШОР Олимп", 26.10);
    club(f2, "Ева", "ОМСК", "сШоР оЛиМп", 26.55);
    club(f2, "Жанна", "Тверь", "СШОР Олимп", 20.0);
    Window::SetUp();
  }
  void club(const support::Node& flow, const char* name, const char* city, const char* team,
            double result) {
    girl(flow, name, city, result, 1, {{"GIRL_TEAM", S(team)}});
  }
};

TEST_F(WindowSpellings, TheExportAndTheProtocolShowTheClubOnce) {
  select(f1.key);
  frmResults w;
  w.tlb[S("tlbTeam")]->trigger();
  w.Combo2->setCurrentIndex(1);
  // 26.10 + 26.55 + 20 = 72.65, whatever cities the members give.
  EXPECT_EQ(column(w.lvListView, colTeam), QStringList{S("СШОР Олимп")});
  EXPECT_EQ(column(w.lvListView, colResult), QStringList{S(" 72,650")});
  ASSERT_EQ(w.Combo3->currentText(), S("СШОР Олимп"));
  EXPECT_EQ(column(w.ListView1, 0), (QStringList{S("Дарья"), S("Ева"), S("Жанна")}));
  EXPECT_EQ(w.Text5->text(), S("72,650"));

  {
    const office::SheetReader r = exported(w);
    EXPECT_EQ(r.text(1, 2, 1), S("Клуб"));
    EXPECT_EQ(r.text(1, 3, 1), S("СШОР Олимп"));
    EXPECT_DOUBLE_EQ(*r.number(1, 3, 2), 72.65);
    // Heading, column titles and a single team row: a second spelling treated as another club
    // would make it 4.
    EXPECT_EQ(r.lastRow(1), 3);
  }
  documents::ScriptedDocDialogs options;
  QTemporaryDir dir;
  const office::SheetReader r = protocol(w, options, dir.filePath(S("Протокол.xlsx")), 0);
  EXPECT_EQ(r.text(1, 4, 2), S("Клуб"));
  EXPECT_EQ(r.text(1, 5, 2), S("СШОР Олимп"));
  EXPECT_DOUBLE_EQ(*r.number(1, 5, 3), 72.65);
  EXPECT_EQ(r.text(1, 5, 4), S("1"));
  EXPECT_EQ(r.text(1, 6, 2), QString()) << "one team, then the gap before the signers";
  EXPECT_EQ(r.text(1, 7, 2), S("Главный судья"));
}

TEST_F(Window, SummaryProtocolOfAllGroupsAsksForAGroup) {
  select(day1.key);
  frmResults w;
  choose(w.Combo1, 2);
  // Into team mode and straight back, which has to restore the filter for all groups chosen
  // before.
  w.tlb[S("tlbTeam")]->trigger();
  w.tlb[S("tlbTeam")]->trigger();
  EXPECT_FALSE(w.mnuSvod->isEnabled()) << "the group's protocol is not in the program yet";
  // Called directly, because a disabled action would not trigger and the handler's own check for a
  // group would go untested.
  w.mnuSvod_Click();
  EXPECT_EQ(dialogs.messages(),
            QStringList{S("Для формирования итогового протокома выберите группу!")});
}

// ---------------------------------------------------------------- marks view

class MarksView : public Window {};

TEST_F(MarksView, NavigationMovesTheSourceListsSelection) {
  select(f1.key);
  frmResults w;
  QTreeWidget* lv = w.lvListView;
  // Starts on the last row, where the buttons for next (1) and last (3) have nowhere to go.
  // Buttons 0 and 2 are previous and first.
  lv->setCurrentItem(lv->topLevelItem(2));
  frmResDetalies v(lv);
  EXPECT_FALSE(v.Command2[1]->isEnabled());
  EXPECT_FALSE(v.Command2[3]->isEnabled());
  EXPECT_TRUE(v.Command2[0]->isEnabled());
  EXPECT_EQ(v.Label5->text(), S("Вера, Тверь"));
  v.Command2[2]->click();
  // The marks view has no position of its own to check: moving in it changes the current row of
  // the list it was given.
  EXPECT_EQ(lv->indexOfTopLevelItem(lv->currentItem()), 0);
  EXPECT_FALSE(v.Command2[0]->isEnabled());
  EXPECT_FALSE(v.Command2[2]->isEnabled());
  EXPECT_TRUE(v.Command2[3]->isEnabled());
  EXPECT_EQ(v.Label5->text(), S("Анна, Омск"));
  EXPECT_EQ(v.Text7->text(), S("9,500"));
  EXPECT_EQ(v.Text1[5]->text(), S("2,50")) << "judge 1's D on slot 2";
  // The stored 0.00001 rounds to two decimals and appears as a zero, not as an empty field.
  EXPECT_EQ(v.Text2[6]->text(), S("0,00")) << "a typed zero";
  EXPECT_EQ(v.Text13->text(), S("9,500"));
  EXPECT_EQ(v.Text12->text(), S("0,30"));
  support::shot(v, QStringLiteral("results-marks-rhythmic"));
  v.Command2[1]->click();
  EXPECT_EQ(v.Label5->text(), S("Белла, Омск"));
  EXPECT_TRUE(v.Command1[1]->isEnabled()) << "the rhythmic score sheet";
}

TEST(MarksViewDisciplines, EachDisciplineShowsItsTable) {
  resultstest::RussianNumbers ru;
  auto* b = new support::Builder;
  auto ev = b->event(S("Кубок"));
  auto day = ev.day(S("д"));
  struct Case {
    Sport sport;
    const char* flag;
    data::FieldValues more;
  };
  // The order matters: the checks below step through these entries one click at a time, so a case
  // inserted in the middle shifts all expectations after it.
  const Case cases[] = {
      {Sport::Rhythmic, nullptr, {{"GIRL_IS_GROUP_TYPE", 1}}},
      {Sport::Men, "GIRL_MAN", {}},
      {Sport::Fitness, "GIRL_OFP", {}},
      {Sport::Aesthetic, "GIRL_EST", {}},
      {Sport::Aerobics, "GIRL_AER", {{"GIRL_RESULT_AER_E", 7.5}}},
      {Sport::Kata, "GIRL_KAT", {{"GIRL_KAT_1_RES", 17}}},
      {Sport::Artistic, "GIRL_ART", {{"GIRL_ART_BOY", true}}},
      {Sport::Artistic, "GIRL_ART", {}},
  };
  std::vector<QString> keys;
  for (const Case& c : cases) {
    data::FieldValues f = c.more;
    if (c.flag) f.push_back({S(c.flag), true});
    // Each case gets its own group, because the discipline is set on the group while the flag is
    // set on the entry.
    keys.push_back(
        day.group(S("Г"), c.sport, {{"FLOW_OFP_N", 2}}).flow(S("1")).girl(S("А"), 1, f).key);
  }
  core::setDb(b->release());
  QTreeWidget lv;
  // The list is made by hand with just a name and a key per row. The view loads everything else
  // from the database by that key.
  lv.setColumnCount(kColumns);
  for (const QString& k : keys) {
    auto* r = new QTreeWidgetItem(&lv);
    r->setText(colName, S("А"));
    r->setText(colKey, k);
  }
  lv.setCurrentItem(lv.topLevelItem(0));
  frmResDetalies v(&lv);
  // Asks isHidden rather than isVisible, because children of a window not yet shown are never
  // visible. Picture3 is reported when all five frames are hidden, so that answer also proves that
  // no frame was left over from the discipline before.
  auto visible = [&]() -> QString {
    for (QGroupBox* f : {v.Frame1, v.Frame2, v.Frame4, v.Frame5, v.Frame6})
      if (!f->isHidden()) return f->objectName();
    return v.Picture3->isHidden() ? QString() : S("Picture3");
  };
  EXPECT_EQ(visible(), S("Picture3"));
  EXPECT_TRUE(v.IsDUET);
  EXPECT_EQ(v.Picture2[0]->property("picture").toInt(), 21) << "duet pictures";
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Picture3")) << "men's rhythmic";
  // The pictures have to be replaced even though the table stays the same: number 21 for the duet
  // becomes 14.
  EXPECT_EQ(v.Picture2[0]->property("picture").toInt(), 14);
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Frame1"));
  // Two rows, in line with the FLOW_OFP_N of 2 given to each group above.
  EXPECT_EQ(v.ListView1->topLevelItemCount(), 2);
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Frame2"));
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Frame4"));
  EXPECT_EQ(v.Label24[0]->text(), S("7.500"));
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Frame5"));
  EXPECT_EQ(v.Label27[0]->text(), S("17.0"));
  v.Command2[1]->click();
  EXPECT_EQ(visible(), S("Frame6"));
  // The boy's entry uses six rows and the one after it four. Going from six to four in the same
  // view tests that the extra rows are hidden again, which starting with four would not show.
  EXPECT_EQ(v.ART_VidCount, 6);
  support::shot(v, QStringLiteral("results-marks-artistic"));
  v.Command2[1]->click();
  EXPECT_EQ(v.ART_VidCount, 4);
  EXPECT_TRUE(v.Text14[4]->isHidden()) << "women's rows 5 and 6 hidden again";
  core::closeDb();
  delete b;
}

}  // namespace
