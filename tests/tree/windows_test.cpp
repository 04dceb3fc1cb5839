#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "support/fakemain.h"

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "fixture.h"
#include "platform/settings.h"
#include "tree/competitiontree.h"
#include "tree/ctooltip.h"
#include "tree/frmsetcolumns.h"
#include "tree/participantlist.h"
#include "tree/register.h"
#include "tree/selection.h"
#include "tree/treemenus.h"

using namespace tree;
using data::Table;

namespace {

// Pumps events instead of sleeping, because a Qt timer fires only while its thread's event loop
// runs. One pass may take 10 ms or more, so the wait can overrun a little; leave a margin around
// any delay checked with it.
void wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The main window's controls that a selection and the tree's menus set.
class Main : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  bool judging = false;

  // The object name is what findChild looks up, so it has to match the code under test letter for
  // letter, including an index such as "(0)". The window is the parent and deletes the control.
  template <class W>
  W* add(const char* name) {
    auto* w = new W(&window);
    w->setObjectName(QString::fromUtf8(name));
    return w;
  }
  QLabel* title0 = add<QLabel>("lblTitle(0)");
  QLabel* title1 = add<QLabel>("lblTitle(1)");
  QLabel* status = add<QLabel>("sbDatabase");
  QWidget* picture39 = add<QWidget>("Picture39");
  QWidget* picture5 = add<QWidget>("Picture5");
  QLabel* label37 = add<QLabel>("Label37");
  QToolButton* down = add<QToolButton>("Command4(0)");
  QToolButton* up = add<QToolButton>("Command4(1)");
  QPushButton* prev = add<QPushButton>("Command1(0)");
  QPushButton* next = add<QPushButton>("Command1(1)");
  QCheckBox* check1 = add<QCheckBox>("Check1");
  QCheckBox* finalRow = add<QCheckBox>("Check4(1)");
  QWidget* picture32 = add<QWidget>("Picture32");
  QLabel* ofp2 = add<QLabel>("Label13(1)");

  // These controls keep no pointer, since the tests here don't read them; they only have to be
  // there under their names.
  Main() {
    add<QLineEdit>("Text5");
    add<QComboBox>("Combo1");
    add<QWidget>("imgSplitter");
    window.resize(800, 600);
  }

  // The overrides hold no logic: each runs the command of the same name from the shared table.
  // What happens depends on what has been registered, which is why Running registers the commands
  // before its first BuildTree.
  void tvTreeView_NodeClick() override { core::commands().run("tvTreeView_NodeClick"); }
  void BuildTree() override { core::commands().run("BuildTree"); }
  void FillTable() override { core::commands().run("FillTable"); }
  void CalcGirls() override { core::commands().run("CalcGirls"); }
  QTreeWidget* listView() override { return lv; }
  void BuildList() override { core::commands().run("BuildList"); }
  bool StartPressed() const override { return judging; }

  // Selecting a node and handling the click are two steps, so a test can also select without the
  // click's effects. A failed ASSERT here leaves only this method; the calling test goes on.
  void click(const QString& key) {
    ASSERT_TRUE(SelectNode(key));
    tvTreeView_NodeClick();
  }
};

// One event with one day holding each kind of node the click tests need: a day-level item, a break
// inside a group, and aerobics, kata and duet groups with a flow each. Only the first aerobics
// flow has a participant, so it is the one flow whose list is not empty.
struct Competition : Fixture {
  data::NewRow ev, day, item, aer, aerFlow, groupItem, kat, katFlow, duet, duetFlow, rhythmic2;
  Competition() {
    // The two flags are set to opposite values, so reading one in place of the other would show in
    // the event click checks.
    ev = event(QStringLiteral("Кубок города"), {{"EVENT_NAME", QStringLiteral("Кубок")},
                                                {"EVENT_START", QStringLiteral("01.03.2024")},
                                                {"EVENT_END", QStringLiteral("02.03.2024")},
                                                {"EVENT_PLACE", QStringLiteral("Дворец спорта")},
                                                {"EVENT_SKIP_POS", true},
                                                {"EVENT_CHECK_EAD", false}});
    day = Fixture::day(ev, QStringLiteral("1-й день"));
    // A day-level item is stored in FLOWS beside the groups, with the day as its parent; only the
    // kind letter sets it apart.
    item = data::addTreeRow(*db, Table::FLOWS, 'B', day.fullKey,
                            {{"FLOW_FULLNAME", QStringLiteral("Открытие")}});
    aer = group(day, QStringLiteral("Аэробика"),
                {{"FLOW_AER", true},
                 {"FLOW_AER_SEX", 2},
                 {"FLOW_AER_CAT", 3},
                 {"FLOW_AER_DD_K", 1.5},
                 {"FLOW_AER_YEAR", QStringLiteral("2010")},
                 {"FLOW_AER_FINAL", true}});
    aerFlow = flow(aer, QStringLiteral("Поток 1"));
    girl(aerFlow, QStringLiteral("Анна"), 1);
    // The break inside a group is stored in SUBFLOWS beside the flows, so its parent is the group
    // and not the day.
    groupItem = data::addTreeRow(*db, Table::SUBFLOWS, 'K', aer.fullKey,
                                 {{"SUBFLOW_FULLNAME", QStringLiteral("Перерыв")}});
    // An aerobics group without a sex: never the previous group's value.
    rhythmic2 = group(day, QStringLiteral("Аэробика 2"), {{"FLOW_AER", true}, {"FLOW_AER_CAT", 1}});
    flow(rhythmic2, QStringLiteral("Поток 1"));
    kat = group(day, QStringLiteral("Ката"),
                {{"FLOW_KAT", true}, {"FLOW_KAT_EX", 2}, {"FLOW_KAT_TYPE", 1}});
    katFlow = flow(kat, QStringLiteral("Поток 1"));
    duet = group(day, QStringLiteral("Дуэты"), {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}});
    duetFlow = flow(duet, QStringLiteral("Поток 1"));
  }
};

// Turns a filled Competition into a running session. The database passes from the fixture to the
// core here, so change rows through comp.db before this is built, as the popup test does; the row
// keys in comp stay usable afterwards.
struct Running {
  Main w;
  Competition* c;
  explicit Running(Competition& comp) : c(&comp) {
    core::setDb(comp.release());
    // The state outlives a test, so the values the previous one left are dropped before anything
    // is built.
    core::state() = core::MainState{};
    // Column positions and widths saved by an earlier test would otherwise shape the list that
    // BuildList sets up.
    platform::settings::remove(core::keys::ColPos.name);
    platform::settings::remove(core::keys::ColWidth.name);
    tree::registerCommands(core::commands());
    w.BuildTree();
    w.BuildList();
  }
  // The body runs before the members are destroyed, so the database is closed while the window
  // still exists.
  ~Running() { core::closeDb(); }
};

}  // namespace

// All clicks run in one session and on purpose build on each other: several checks prove that a
// value survived the click before, or was replaced by it. Moving a block changes what the later
// ones test.
TEST(NodeClick, EveryKindSetsItsContext) {
  Competition comp;
  Running s(comp);
  Main& w = s.w;
  core::MainState& st = core::state();
  // Both values are planted: the event click has to keep the flow key and clear the OFP flag, and
  // with default values neither could be seen.
  st.FlowKey = QStringLiteral("earlier");
  st.OFP = true;

  w.click(comp.ev.key);
  EXPECT_EQ(st.CurKey, comp.ev.key);
  EXPECT_EQ(st.FlowKey, QStringLiteral("earlier"));
  EXPECT_FALSE(st.OFP);
  EXPECT_TRUE(st.SkipPos);
  EXPECT_FALSE(st.CheckEAD);
  EXPECT_EQ(w.lv->topLevelItemCount(), 0);
  EXPECT_FALSE(w.down->isEnabled());
  EXPECT_EQ(w.title1->text(), QString::fromUtf8(kListHintTitle));
  EXPECT_TRUE(w.picture39->isVisibleTo(&w.window));
  EXPECT_FALSE(w.picture5->isVisibleTo(&w.window));
  EXPECT_EQ(w.label37->text(), nodeTag(FindNode(*w.tv, comp.ev.key)));
  // No city (Null), a place: only the place follows.
  EXPECT_EQ(w.status->text(), QStringLiteral("Кубок 01.03.2024 - 02.03.2024, Дворец спорта"));
  EXPECT_EQ(w.lv->headerItem()->text(colV1), QStringLiteral("Б/П"));
  EXPECT_EQ(w.lv->headerItem()->text(colFlowName), QStringLiteral("Поток"));

  // A day does not become the current key. The event keeps that place, and the first title shows
  // the event's caption.
  w.click(comp.day.key);
  EXPECT_EQ(st.CurKey, comp.ev.key);
  EXPECT_EQ(st.FlowKey, QStringLiteral("earlier"));
  EXPECT_EQ(w.title0->text(), FindNode(*w.tv, comp.ev.key)->text(0));
  EXPECT_TRUE(w.picture39->isVisibleTo(&w.window));

  w.click(comp.item.key);  // a day-level item: its own key, no group read
  EXPECT_EQ(st.FlowKey, comp.item.key);
  EXPECT_EQ(st.CurKey, comp.ev.key);
  EXPECT_FALSE(st.AER);
  // A break inside a group leads to its group's key, unlike the day-level item above, which gives
  // its own.
  w.click(comp.groupItem.key);
  EXPECT_EQ(st.FlowKey, comp.aer.key);

  // Set before the click, because the handler asks StartPressed while it runs; changing it later
  // would not update the controls by itself.
  w.judging = true;
  w.click(comp.aerFlow.key);
  EXPECT_TRUE(st.AER);
  EXPECT_EQ(st.AER_SEX, 2);
  EXPECT_EQ(st.AER_CAT, 3);
  EXPECT_FLOAT_EQ(st.AER_cfD, 1.5f);
  EXPECT_EQ(st.AER_YEAR, QStringLiteral("2010"));
  EXPECT_TRUE(st.AER_FINAL);
  EXPECT_EQ(st.CurKey, comp.ev.key);  // after the list fill set it on the way
  EXPECT_EQ(st.FlowKey, comp.aer.key);
  EXPECT_EQ(w.title1->text(), QStringLiteral("Список спортсменов: Аэробика \\ Поток 1"));
  // The captions follow the level of the node: "поток" on a flow here, "группа" when a group is
  // clicked further down.
  EXPECT_EQ(w.prev->text(), QStringLiteral("Пред. поток"));
  EXPECT_EQ(w.next->text(), QStringLiteral("След. поток"));
  EXPECT_FALSE(w.check1->isChecked());
  EXPECT_TRUE(w.picture32->isVisibleTo(&w.window));
  EXPECT_FALSE(w.picture39->isVisibleTo(&w.window));
  // The flow's single participant gives one row, and a filled list is what enables the move
  // button; it was disabled on the event.
  EXPECT_EQ(w.lv->topLevelItemCount(), 1);
  EXPECT_TRUE(w.down->isEnabled());

  w.judging = false;
  w.click(comp.rhythmic2.key);
  EXPECT_EQ(st.AER_SEX, 0);  // empty field: the default, not 2
  EXPECT_EQ(st.AER_YEAR, QString());
  EXPECT_FALSE(w.picture32->isVisibleTo(&w.window));
  EXPECT_EQ(w.prev->text(), QStringLiteral("Пред. группа"));
  EXPECT_FALSE(w.down->isEnabled());  // no participants

  // Enabled by hand first, so that finding it disabled afterwards proves the kata click did it.
  w.finalRow->setEnabled(true);
  w.click(comp.katFlow.key);
  EXPECT_TRUE(st.KAT);
  EXPECT_EQ(st.KAT_EX, 2);
  EXPECT_FALSE(w.finalRow->isEnabled());

  w.click(comp.duet.key);
  EXPECT_TRUE(st.DUET);
  // A duet group renames the columns: the first value column read "Б/П" after the event click and
  // reads "Б.П." now, and the one three further on loses its heading.
  EXPECT_EQ(w.lv->headerItem()->text(colV1), QStringLiteral("Б.П."));
  EXPECT_EQ(w.lv->headerItem()->text(colV1 + 3), QString());
  EXPECT_TRUE(w.check1->isChecked());
}

// Separates two rules by adding a blank row by hand and looking at whether it survives the next
// click. A flow is read again on each click, while a repeated click on the same event leaves the
// list alone.
TEST(NodeClick, ListRefillFollowsTheListsOwnKey) {
  Competition comp;
  Running s(comp);
  Main& w = s.w;
  core::MainState& st = core::state();
  w.click(comp.aerFlow.key);
  ASSERT_EQ(w.lv->topLevelItemCount(), 1);
  // The same flow again reads its list again (a window saved a change).
  new QTreeWidgetItem(w.lv);
  // The blank row made two; one row left means that the list was cleared and filled again from the
  // database.
  w.click(comp.aerFlow.key);
  EXPECT_EQ(w.lv->topLevelItemCount(), 1);

  w.click(comp.ev.key);
  EXPECT_EQ(w.lv->topLevelItemCount(), 0);
  // The same competition again: the list is left as it is.
  new QTreeWidgetItem(w.lv);
  // Here one row means the opposite: the blank row is still there, so nothing was cleared.
  w.click(comp.ev.key);
  EXPECT_EQ(w.lv->topLevelItemCount(), 1);
  // Emptied so that the single row expected after the last click can only come from a new fill.
  w.lv->clear();
  // Scratch use of tmpKey (the caption pass leaves a node's key there)
  // does not stop the flow's list from being filled.
  st.tmpKey = comp.aerFlow.key;
  w.click(comp.aerFlow.key);
  EXPECT_EQ(w.lv->topLevelItemCount(), 1);
}

namespace {

class Host : public core::PopupHost {
 public:
  std::vector<QMenu*> menus;
  QHash<QString, QAction*> items;
  int reloads = 0;
  Host() {
    for (int i = 1; i <= 20; ++i) menus.push_back(new QMenu);
    // The index is one below the popup number: menus[2] is popup 3, the one expected for a day,
    // and menus[5] is popup 6, expected for a flow.
    for (const char* n : {"mnuSep1", "mnuCalcRes"}) items.insert(n, menus[2]->addAction(n));
    items.insert("mnuAddGirl", menus[5]->addAction("mnuAddGirl"));
  }
  ~Host() override { qDeleteAll(menus); }
  // Popups count from 1, so popup(6) is menus[5]. Numbers outside 1 to 20 give null instead of
  // reading past the vector.
  QMenu* popup(int n) override { return n >= 1 && n <= 20 ? menus[size_t(n - 1)] : nullptr; }
  QAction* item(const QString& name) override { return items.value(name); }
  const QPixmap* Picture7(int) const override { return nullptr; }
  void Form_Load() override { ++reloads; }
  // Gives the lowest numbered visible menu, or 0 if none is open. A menu left open would hide a
  // later one with a higher number, so tests hide each menu before the next right click.
  int shown() const {
    for (size_t i = 0; i < menus.size(); ++i)
      if (menus[i]->isVisible()) return int(i) + 1;
    return 0;
  }
};

// Sends the press and the release straight to the viewport, where a tree view receives its mouse
// events. The node has to be laid out, with its parents expanded, or its rectangle is empty and
// the click misses it.
void rightClick(QTreeWidget* tv, QTreeWidgetItem* node) {
  tv->scrollToItem(node);
  const QPoint at = tv->visualItemRect(node).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, tv->viewport()->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(tv->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, tv->viewport()->mapToGlobal(at),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(tv->viewport(), &release);
}

}  // namespace

TEST(TreePopups, RightClickSelectsWithoutTheSelectionAndPreparesTheMenu) {
  Competition comp;
  // The event's last day is artistic and its first group a team group.
  data::addTreeRow(*comp.db, Table::DATES, 'V', comp.ev.fullKey, {{"DATE_N", 100}});
  // The date and the artistic flag are what the day menu's classification entry depends on,
  // together with the group number set below.
  comp.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, comp.day.key),
                       {{"DATE_ART", true}, {"DATE_VALUE", QStringLiteral("01.03.2024")}});
  // The item sits in the same table as the groups and was added before them. Its 5 differs from
  // the group's 11, and the day's menu must still offer mnuCalcRes.
  comp.db->updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, comp.item.key),
                       {{"FLOW_ART_AGE_NUMBER", 5}});
  comp.db->updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, comp.aer.key),
                       {{"FLOW_ART_AGE_NUMBER", 11}});
  Running s(comp);
  Main& w = s.w;
  auto* host = new Host;
  core::setPopupHostFactory([host] { return host; });
  w.window.show();
  // Expand the whole tree after showing the window, since rightClick needs a real rectangle for
  // nodes at any depth.
  for (QTreeWidgetItemIterator it(w.tv); *it; ++it) (*it)->setExpanded(true);
  core::MainState& st = core::state();
  // A full click first, so that the title holds a known caption which an unwanted selection pass
  // would replace.
  w.click(comp.ev.key);
  const QString caption = w.title1->text();

  rightClick(w.tv, FindNode(*w.tv, comp.duetFlow.key));
  EXPECT_EQ(host->shown(), 6);
  host->popup(6)->hide();
  EXPECT_EQ(w.SelectedKey(), comp.duetFlow.key);
  EXPECT_EQ(w.title1->text(), caption);  // the selection did not run
  // The state is filled in although the click handler did not run: preparing the menu sets the
  // group key and type itself, and the "add" entry takes its wording for teams from them.
  EXPECT_EQ(st.FlowKey, comp.duet.key);
  EXPECT_EQ(st.FlowGroup, 1);
  EXPECT_EQ(host->item("mnuAddGirl")->text(), QStringLiteral("Добавить команду"));

  rightClick(w.tv, FindNode(*w.tv, comp.day.key));
  EXPECT_EQ(host->shown(), 3);
  host->popup(3)->hide();
  EXPECT_TRUE(host->item("mnuCalcRes")->isVisible());
  EXPECT_TRUE(st.ART);
  // Counts over both right clicks so far, as it is not checked after the first one.
  EXPECT_EQ(host->reloads, 1);

  rightClick(w.tv, FindNode(*w.tv, comp.item.key));
  EXPECT_EQ(host->shown(), 4);
  host->popup(4)->hide();
  core::releasePopupHost();
  // The factory captures a pointer to this test's host, so it is taken out before another test can
  // ask for a popup.
  core::setPopupHostFactory({});
}

// Both days are artistic and both have a group with number 11, so at first only the date decides.
// Then the flag alone is switched off, on the day that had just qualified.
TEST(DayMenu, ClassificationOnlyOnTheLastArtisticDayWithATeamGroup) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("К"));
  auto day = [&](const char* date, bool art) {
    return data::addTreeRow(*f.db, Table::DATES, 'D', ev.fullKey,
                            {{"DATE_VALUE", QString::fromLatin1(date)}, {"DATE_ART", art}});
  };
  // Dates that sort wrongly as text: 28.02 comes after 01.03 as text.
  const auto last = day("01.03.2024", true);
  // The earlier day is added second, so taking the last row inserted would pick the wrong day,
  // just as comparing text would.
  const auto first = day("28.02.2024", true);
  f.group(last, QStringLiteral("Г"), {{"FLOW_ART_AGE_NUMBER", 11}});
  f.group(first, QStringLiteral("Г"), {{"FLOW_ART_AGE_NUMBER", 11}});
  core::MainState st;
  EXPECT_TRUE(dayOffersClassification(*f.db, ev.key, last.key, st));
  EXPECT_FALSE(dayOffersClassification(*f.db, ev.key, first.key, st));
  f.db->updateWhere(Table::DATES, data::keyIs(Table::DATES, last.key), {{"DATE_ART", false}});
  EXPECT_FALSE(dayOffersClassification(*f.db, ev.key, last.key, st));
  // The call also writes the day's flag into the state it is given, even when the answer is no.
  EXPECT_FALSE(st.ART);
}

// ---------------------------------------------------------------- columns

TEST(ColumnSettings, TicksWidthsAndMoves) {
  // A layout is indexed by column and holds positions counted from 1, while ColumnSettings is
  // indexed by place from 0. Both orders agree at the start, so at(3) is column 3 until something
  // moves.
  ColumnLayout l;
  for (int i = 0; i < kDataColumns; ++i) {
    l.position[size_t(i)] = i + 1;
    l.width[size_t(i)] = 2000;
  }
  // Widths 0, 5 and 10 probe the opening limit: 0 and 5 open unticked, 10 opens ticked.
  l.width[0] = 0;
  l.width[1] = 5;
  l.width[2] = 10;
  std::vector<QString> captions;
  for (int i = 0; i < kDataColumns; ++i) captions.push_back(QStringLiteral("c%1").arg(i));
  ColumnSettings s(captions, l);
  EXPECT_FALSE(s.at(0).ticked);
  EXPECT_FALSE(s.at(1).ticked);
  EXPECT_TRUE(s.at(2).ticked);
  s.setTicked(1, true);
  // The opening width of 5 is too small to return to, so the tick gives 1000 instead.
  EXPECT_EQ(s.at(1).width, 1000);
  EXPECT_EQ(ColumnSettings::millimetres(2000), QStringLiteral("(35мм)"));

  struct Case {
    const char* text;
    int width;
    bool ticked;
  };
  // Typed text has its own limit: 10 unticks the column and 11 ticks it. A fraction is cut, so
  // 12.5 gives 12; text that is no number gives 0; a number too large stops at the greatest 32-bit
  // int.
  for (const Case& c : {Case{"10", 10, false}, Case{"11", 11, true}, Case{"12.5", 12, true},
                        Case{"abc", 0, false}, Case{"99999999999", 2147483647, true}}) {
    s.setWidthText(3, QString::fromLatin1(c.text));
    EXPECT_EQ(s.at(3).width, c.width) << c.text;
    EXPECT_EQ(s.at(3).ticked, c.ticked) << c.text;
  }
  // Unticking and ticking restores the opening width, not the typed one.
  s.setTicked(3, false);
  EXPECT_EQ(s.at(3).width, 0);
  s.setTicked(3, true);
  EXPECT_EQ(s.at(3).width, 2000);

  // Moves past either end are refused and return false. The move that succeeds swaps places 0 and
  // 1, so column 0 is then found at place 1.
  EXPECT_FALSE(s.move(0, -1));
  EXPECT_FALSE(s.move(kDataColumns - 1, 1));
  EXPECT_TRUE(s.move(0, 1));
  EXPECT_EQ(s.at(1).column, 0);
  const ColumnLayout out = s.layout();
  // layout() turns places back into positions by column: column 0 at place 1 gives position 2, and
  // column 1 at place 0 gives position 1.
  EXPECT_EQ(out.position[0], 2);
  EXPECT_EQ(out.position[1], 1);
}

TEST(frmSetColumns, DialogAppliesOnOkOnly) {
  core::MainState st;
  platform::settings::remove(core::keys::ColPos.name);
  platform::settings::remove(core::keys::ColWidth.name);
  QTreeWidget lv;
  BuildList(lv, st);
  const ColumnLayout before = currentColumnLayout(lv);
  {
    frmSetColumns dlg(lv);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Настройка колонок"));
    EXPECT_EQ(dlg.List1->count(), kDataColumns);
    // The tick is flipped whatever it was, so there is a real change for Cancel to throw away.
    dlg.List1->item(0)->setCheckState(
        dlg.List1->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    dlg.CancelButton->click();
  }
  EXPECT_EQ(currentColumnLayout(lv).width, before.width);

  frmSetColumns dlg(lv);
  // Shown before the geometry is read, because layouts place the buttons only then.
  dlg.show();
  // "OK" above "Отмена" with a gap, both clear of the window's edges.
  const QRect ok = dlg.OkButton->geometry(), cancel = dlg.CancelButton->geometry();
  // QRect::bottom() is the last row inside the rectangle. If OK ends at row 29, Cancel has to
  // start at 31 or lower, which leaves at least one free row.
  EXPECT_GT(cancel.top(), ok.bottom() + 1);
  EXPECT_TRUE(dlg.rect().adjusted(2, 2, -2, -2).contains(ok.united(cancel)));
  // The "ID" column is hidden by default: unticked, a tick gives 1000.
  int idPlace = -1;
  // The rows stand in display order, so the ID column is looked up by the column number stored in
  // each row and not by its index.
  for (int p = 0; p < dlg.List1->count(); ++p)
    if (dlg.List1->item(p)->data(core::kColumnRole).toInt() == colKey) idPlace = p;
  ASSERT_GE(idPlace, 0);
  EXPECT_EQ(dlg.List1->item(idPlace)->checkState(), Qt::Unchecked);
  dlg.List1->item(idPlace)->setCheckState(Qt::Checked);
  EXPECT_EQ(dlg.settings().at(idPlace).width, 1000);

  // Typing a width in the box: the digit key's release takes it.
  dlg.selectPlace(0);
  // The box counts places from 1, while selectPlace counts from 0.
  EXPECT_EQ(dlg.Text2->text(), QStringLiteral("1"));
  dlg.Text3->setText(QStringLiteral("3000"));
  // Setting the text alone is not enough: the dialog reads the box when a digit key is released,
  // so that event is sent by hand.
  QKeyEvent rel(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
  QApplication::sendEvent(dlg.Text3, &rel);
  EXPECT_EQ(dlg.Label2->text(), QStringLiteral("(52мм)"));
  dlg.Text3->setText(QStringLiteral("9"));
  QKeyEvent letter(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(dlg.Text3, &letter);  // other keys change nothing
  // The box now says 9, but the letter key did not make the dialog read it, so the 3000 stays.
  EXPECT_EQ(dlg.settings().at(0).width, 3000);

  // The first column moved to the end with the down button.
  const int first = dlg.List1->item(0)->data(core::kColumnRole).toInt();
  // kDataColumns - 1 presses reach the end; the three extra ones must do nothing. The selection
  // has to travel with the column, or later presses would move another one.
  for (int i = 0; i < kDataColumns + 2; ++i) dlg.Command2Down->click();
  EXPECT_EQ(dlg.Text2->text(), QString::number(kDataColumns));
  EXPECT_EQ(dlg.List1->item(kDataColumns - 1)->data(core::kColumnRole).toInt(), first);
  dlg.OkButton->click();

  const ColumnLayout after = currentColumnLayout(lv);
  EXPECT_EQ(after.position[size_t(first)], kDataColumns);
  EXPECT_EQ(after.width[size_t(first)], 3000);
  // The layout gives back the width that was set, so opening and accepting the dialog again does
  // not make widths drift through pixel rounding.
  EXPECT_EQ(after.width[colKey], 1000) << "the width given, not its pixels (1005)";
  // The spare column stays last on screen however the data columns are ordered; visualIndex counts
  // from 0.
  EXPECT_EQ(lv.header()->visualIndex(colSpare), kColumnCount - 1);
}

// ---------------------------------------------------------------- tooltip

TEST(cToolTip, ShowsAfterTheDelayAndGoesWithItsObject) {
  // The waits below are chosen around these delays, so a change to the constants should fail here
  // first.
  EXPECT_EQ(cToolTip::kInitialDelayMs, 500);
  EXPECT_EQ(cToolTip::kAutoPopMs, 10000);
  // The ampersand is escaped for HTML, the tab is kept, and a CR LF pair becomes a single LF.
  const QString html = tipHtml(QStringLiteral("A & B\tC\r\nD"));
  EXPECT_TRUE(html.contains(QStringLiteral("A &amp; B\tC\nD")));

  QWidget win;
  win.resize(300, 200);
  auto* tool = new QWidget(&win);
  tool->resize(300, 200);
  win.show();
  win.activateWindow();
  QApplication::setActiveWindow(&win);
  wait(20);
  // The tip shows only over the active window.
  ASSERT_TRUE(win.isActiveWindow());
  // A QPointer turns null when its widget is deleted, so it can be checked after the tooltip
  // object is gone.
  QPointer<QWidget> tipWindow;
  {
    cToolTip tip;
    tipWindow = tip.window();
    tip.SetToolTipObj(tool, QStringLiteral("Иванова Анна\r\nМесто: 1"), false);
    EXPECT_EQ(tip.label()->maximumWidth(), 800);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tool, &enter);
    // 200 ms is well short of the 500 ms delay; with the next 450 ms the total is 650 ms, safely
    // past it.
    wait(200);
    EXPECT_FALSE(tip.tipVisible());
    wait(450);
    EXPECT_TRUE(tip.tipVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tool, &leave);
    EXPECT_FALSE(tip.tipVisible());

    tip.DelToolTip(tool, -1);
    EXPECT_EQ(tip.tool(), nullptr);
    QApplication::sendEvent(tool, &enter);
    // Longer than the delay, so a tool still being watched would have shown its tip by now.
    wait(600);
    EXPECT_FALSE(tip.tipVisible());
    // Attached again so that the destructor runs with a live tool, which is the case checked
    // below.
    tip.SetToolTipObj(tool, QStringLiteral("снова"), true);
  }
  // Released with its tool still there: no window left behind.
  EXPECT_TRUE(tipWindow.isNull());
}

// The list's tooltip window watches the whole list, yet a row's own tip
// ("Не выступает") still shows; elsewhere the list's own tip stays quiet.
TEST(cToolTip, LetsARowsOwnTipThrough) {
  QTreeWidget lv;
  lv.setColumnCount(1);
  auto* out = new QTreeWidgetItem(&lv, QStringList{QStringLiteral("Анна")});
  out->setToolTip(0, QStringLiteral("Не выступает"));
  new QTreeWidgetItem(&lv, QStringList{QStringLiteral("Белла")});
  lv.setToolTip(QStringLiteral("список"));
  lv.resize(300, 200);
  lv.show();
  QApplication::setActiveWindow(&lv);
  cToolTip tip;
  // Attached to the viewport because that is the widget the help events are sent to.
  tip.SetToolTipObj(lv.viewport(), QStringLiteral("Итог"), false);
  // Asks for a tip over one row as hovering would, and returns its text, or an empty string if no
  // tip is up.
  auto helpAt = [&](QTreeWidgetItem* row) {
    const QPoint at = lv.visualItemRect(row).center();
    QHelpEvent e(QEvent::ToolTip, at, lv.viewport()->mapToGlobal(at));
    QApplication::sendEvent(lv.viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // The row without a tip goes first: QToolTip is shared by the program, and a tip left from the
  // other row could be taken for this one's.
  EXPECT_EQ(helpAt(lv.topLevelItem(1)), QString());
  EXPECT_EQ(helpAt(out), QStringLiteral("Не выступает"));
  QToolTip::hideText();
}

// A menu command is registered only if the window it opens is already in the table, so registering
// has to be repeated after windows are added. Empty functions will do, as only their presence
// counts.
TEST(WindowCommands, LiveOnlyWithTheWindowTheyOpen) {
  core::Commands c;
  tree::registerWindowCommands(c);
  EXPECT_FALSE(c.has(QStringLiteral("frmMain.mnuEditEvent_Click")));
  EXPECT_FALSE(c.has(QStringLiteral("frmMain.mnuAddBreak_Click")));
  c.set(QStringLiteral("frmEvent"), [] {});
  c.set(QStringLiteral("frmBrake"), [] {});
  tree::registerWindowCommands(c);
  EXPECT_TRUE(c.has(QStringLiteral("frmMain.mnuEditEvent_Click")));
  EXPECT_TRUE(c.has(QStringLiteral("frmMain.mnuAddBrake6_Click")));
  // The flow's window was never added, so its command stays out after the second pass as well.
  EXPECT_FALSE(c.has(QStringLiteral("frmMain.mnuEditFlow_Click")));
}

// Whichever node is selected, from the day itself down to a flow two levels below, adding a break
// has to make the day the current key and switch to adding.
TEST(TreeCommands, AddBreakFromAnyNodeTargetsItsDay) {
  Competition comp;
  Running s(comp);
  core::commands().set(QStringLiteral("frmBrake"), [] {});
  tree::registerWindowCommands(core::commands());
  core::MainState& st = core::state();
  struct Case {
    QString node;
    const char* command;
  };
  for (const Case& c : {Case{comp.day.key, "frmMain.mnuAddBreak_Click"},
                        Case{comp.aer.key, "frmMain.mnuAddBreakF_Click"},
                        Case{comp.item.key, "frmMain.mnuAddBrake_Click"},
                        Case{comp.groupItem.key, "frmMain.mnuAddBrake_Click"},
                        Case{comp.aerFlow.key, "frmMain.mnuAddBrake6_Click"}}) {
    // Reset on each round, since the result of the round before would satisfy the checks even if
    // the command did nothing.
    st.CurKey.clear();
    st.AddFlow = false;
    ASSERT_TRUE(s.w.SelectNode(c.node));
    core::commands().run(QString::fromLatin1(c.command));
    EXPECT_EQ(st.CurKey, comp.day.key) << c.command;
    EXPECT_TRUE(st.AddFlow);
  }
  core::commands().remove(QStringLiteral("frmBrake"));
  for (const char* n :
       {"frmMain.mnuAddBreak_Click", "frmMain.mnuAddBreakF_Click", "frmMain.mnuAddBrake_Click",
        "frmMain.mnuAddBrake6_Click", "frmMain.mnuEditBrake_Click"})
    core::commands().remove(QString::fromLatin1(n));
}
