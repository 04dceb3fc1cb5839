// A group built and saved in the real program, then re-built from the
// tree's command, with real clicks on the tree.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <array>

#include "app/elidedlabel.h"
#include "app/frmmain.h"
#include "app/startup.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/frmlist.h"
#include "groups/import/frmopenfile.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "support/wait.h"
#include "tree/competitiontree.h"

using data::Table;
namespace cmd = core::cmd;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Keys {
  QString event, day, group;
};

Keys fill(data::Database& db) {
  Keys k;
  const auto ev =
      data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{fld::EVENT_FULLNAME, S("Кубок")}});
  k.event = ev.key;
  const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{fld::DATE_NAME, S("1-й день")},
                                     {fld::DATE_N, 1},
                                     {fld::DATE_VALUE, "05.03.2026"},
                                     {fld::DATE_HOUR_FROM, "09"},
                                     {fld::DATE_MIN_FROM, "00"},
                                     {fld::DATE_HOUR_TO, "10"},
                                     {fld::DATE_MIN_TO, "00"}});
  k.day = day.key;
  const auto g = data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey,
                                  {{fld::FLOW_FULLNAME, S("09:00-10:00 Группа: 2014 г.р.")},
                                   {fld::FLOW_HOUR_FROM, "09"},
                                   {fld::FLOW_MIN_FROM, "00"},
                                   {fld::FLOW_HOUR_TO, "10"},
                                   {fld::FLOW_MIN_TO, "00"},
                                   {fld::FLOW_GROUP, 0},
                                   {fld::FLOW_OFP, false},
                                   {fld::FLOW_EST, false},
                                   {fld::FLOW_AER, false},
                                   {fld::FLOW_MAN, false},
                                   {fld::FLOW_KAT, false},
                                   {fld::FLOW_ART, false},
                                   {fld::FLOW_VID, S("1 вид")},
                                   {fld::FLOW_V1, 3},
                                   {fld::FLOW_SEC, 90},
                                   {fld::FLOW_NUM_SF, 3},
                                   {fld::FLOW_MIN_SF, 1}});
  k.group = g.key;
  const auto f = data::addTreeRow(
      db, Table::SUBFLOWS, 'S', g.fullKey,
      {{fld::SUBFLOW_NAME, S("Поток 1")}, {fld::SUBFLOW_FULLNAME, S("09:00-10:00 Поток 1")}});
  for (int i = 1; i <= 4; ++i)
    data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                     {{fld::GIRL_NAME, QStringLiteral("Гимнастка %1").arg(i)},
                      {fld::GIRL_START_N, 5 - i},
                      {fld::GIRL_PERFORM, true},
                      {fld::GIRL_RESULT, i == 1 ? 12.5 : 0.0}});
  return k;
}

// The opening command as the participants' subsystem gives it: the tree's
// selection moved to a day, then the builder's deferred opening.
void standInLoadGirls() {
  if (core::commands().has(cmd::LoadGirls)) return;
  core::commands().set(cmd::LoadGirls, [] {
    core::MainWindow* mw = core::mainWindow();
    QTreeWidgetItem* n = mw->treeView()->currentItem();
    const QChar k = n ? data::kindOf(tree::nodeKey(n)) : QChar();
    if (k == QLatin1Char('F') || k == QLatin1Char('B')) n = n->parent();
    if (n) mw->SelectNode(tree::nodeKey(n));
    mw->EnableTimer(2);
  });
  // The tree's menu commands that need it are registered again.
  app::registerSubsystems();
}

// Runs `f` on the builder once its deferred opening has shown it.
void whenBuilderOpens(std::function<void(groups::frmList&)> f) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [f, poll] {
    groups::frmList* w = core::Card::current<groups::frmList>();
    if (w && w->isVisible())
      f(*w);
    else
      QTimer::singleShot(20, *poll);
  };
  QTimer::singleShot(20, *poll);
}

// Until the builder has done its part and closed.
bool waitClosed(const bool& done) {
  return QTest::qWaitFor([&done] { return done && !core::Card::current<groups::frmList>(); }, 5000);
}

// Under Xvfb, the whole screen as well.
void screen(const QString& name) {
  if (support::shotsFolder().isEmpty() || QGuiApplication::platformName() != "xcb") return;
  QTest::qWait(300);  // painted on the server first
  QProcess::execute("import", {"-window", "root", support::shotsFolder() + "/" + name + ".png"});
}

// A list of these gymnasts, one apparatus, drawn.
void listOf(groups::frmList& w, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    groups::BuilderRow r;
    r.name = S(n);
    r.birth = "2015";
    w.list().add(r);
  }
  w.Combo3->setCurrentIndex(1);
  w.ImageCombo1[0]->setCurrentIndex(5);
  w.CalcLabels();
  w.MixDone = true;
}

// Opens the builder on the selected day, lets `settle` fill it, saves a
// new group and answers the closing question; false unless it closed.
bool saveNewGroup(RealProgram& rp, const std::function<void(groups::frmList&)>& settle) {
  bool saved = false;
  whenBuilderOpens([&](groups::frmList& w) {
    settle(w);
    rp.dialogs.answer(platform::Answer::Yes);  // close
    w.findChild<QAction*>("tlbBuild")->trigger();
    saved = true;
  });
  core::commands().run(cmd::frmMain_mnuNewFlow3_Click);
  return waitClosed(saved);
}

TEST(BuilderWalk, ANewGroupThenItsRebuildInTheRealProgram) {
  standInLoadGirls();
  Keys k;
  RealProgram rp([&k](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(rp.started());
  rp.clickNode(k.day);

  // A new group of three on the day.
  ASSERT_TRUE(saveNewGroup(rp, [](groups::frmList& w) {
    listOf(w, {"Анна", "Вера", "Оля"});
    screen("builder-walk-open");
  }));
  QTreeWidgetItem* day = rp.node(k.day);
  ASSERT_EQ(day->childCount(), 2);
  QString added;
  for (int i = 0; i < 2; ++i)
    if (tree::nodeKey(day->child(i)) != k.group) added = tree::nodeKey(day->child(i));
  ASSERT_FALSE(added.isEmpty());
  EXPECT_EQ(rp.main().tvTreeView->currentItem(), rp.node(added));
  EXPECT_TRUE(rp.node(added)->text(0).endsWith(" (3)")) << rp.node(added)->text(0).toStdString();
  support::shot(rp.main(), "builder-walk-saved");
  screen("builder-walk-saved");

  // The stored group with a result, re-built from its node.
  rp.clickNode(k.group);
  rp.dialogs.answer(platform::Answer::Yes);  // go on despite the marks
  bool rebuilt = false;
  whenBuilderOpens([&](groups::frmList& w) {
    EXPECT_EQ(w.list().count(), 4);
    EXPECT_EQ(w.list().rows()[0].name, S("Гимнастка 4"));
    rp.dialogs.answer(platform::Answer::No);  // no draw
    screen("builder-walk-rebuild-open");
    w.findChild<QAction*>("tlbBuild")->trigger();
    rebuilt = true;
  });
  core::commands().run(cmd::frmMain_mnuChangeGroup_Click);
  ASSERT_TRUE(waitClosed(rebuilt));
  const QStringList shown = rp.dialogs.messages();
  ASSERT_GE(shown.size(), 3);
  EXPECT_TRUE(shown[shown.size() - 3].startsWith(
      S("В группе имеются спортсмены с выставленными оценками.")));
  EXPECT_EQ(shown.last(), S("Группа пересоздана."));
  EXPECT_FALSE(rp.node(k.group));
  EXPECT_EQ(rp.node(k.day)->childCount(), 2);
  EXPECT_EQ(core::db().count(Table::GIRLS), 7);
  EXPECT_EQ(core::db().count(Table::GIRLS, data::Where(QStringLiteral("\"GIRL_RESULT\" > 0"))), 0);
  support::shot(rp.main(), "builder-walk-rebuilt");
  screen("builder-walk-rebuilt");
}

// Switched to aerobics, the builder stands on "Квалификация" and the group
// is named and stored with it; the title above the tree counts the saved
// group at once.
TEST(BuilderWalk, AnAerobicsGroupStartsAtQualification) {
  standInLoadGirls();
  Keys k;
  RealProgram rp([&k](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(rp.started());
  rp.clickNode(k.day);
  ASSERT_TRUE(saveNewGroup(rp, [](groups::frmList& w) {
    ASSERT_EQ(w.ImageCombo2->currentText(), S("ХГ Индивидуальные"));
    w.ImageCombo2->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(w.ImageCombo2, Qt::Key_Down);
    ASSERT_EQ(w.ImageCombo2->currentText(), S("Спорт. Аэробика"));
    EXPECT_TRUE(w.Option3[0]->isChecked());
    EXPECT_FALSE(w.Option3[1]->isChecked());
    EXPECT_TRUE(w.groupName().endsWith(S(", Квалификация"))) << w.groupName().toStdString();
    listOf(w, {"Анна", "Вера", "Оля"});
  }));
  const QString added = rp.main().SelectedKey();
  ASSERT_NE(added, k.group);
  const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, added));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->yes(fld::FLOW_AER));
  EXPECT_TRUE(g->text(fld::FLOW_FULLNAME).endsWith(S(", Квалификация")))
      << g->text(fld::FLOW_FULLNAME).toStdString();
  EXPECT_FALSE(g->yes(fld::FLOW_AER_FINAL));
  EXPECT_TRUE(rp.node(k.event)->text(0).endsWith(S(" (7)")));
  EXPECT_EQ(rp.label(QStringLiteral("lblTitle(0)")), rp.node(k.event)->text(0));
}

// Whichever discipline was chosen before, "Загрузить из файла" opens the
// list window on the years the chosen discipline's panel shows, and the
// group is saved with them.
TEST(BuilderWalk, TheListWindowTakesTheYearsTheGroupShows) {
  standInLoadGirls();
  Keys k;
  RealProgram rp([&k](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(rp.started());
  rp.clickNode(k.day);
  const int y = QDate::currentDate().year();
  auto years = [](int from, int to) { return QString::number(from) + '/' + QString::number(to); };
  ASSERT_TRUE(saveNewGroup(rp, [&](groups::frmList& w) {
    // What the list window opens with, through its toolbar button.
    auto listWindowYears = [&] {
      QString shown;
      support::whenShown([] { return core::Card::current<groups::frmOpenFile>(); },
                         [&shown] {
                           auto* l = core::Card::current<groups::frmOpenFile>();
                           shown = l->Combo4[0]->currentText() + '/' + l->Combo4[1]->currentText();
                           support::clickAt(l->Command1[1]);  // "Выход"
                         });
      support::clickAt(w.Toolbar1->widgetForAction(w.findChild<QAction*>("tlbOpen")));
      support::waitUntil([] { return !core::Card::current<groups::frmOpenFile>(); }, 5000);
      return shown;
    };
    auto text = [](QWidget* box) {
      if (auto* l = qobject_cast<QLabel*>(box)) return l->text();
      if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
      return qobject_cast<QComboBox*>(box)->currentText();
    };
    struct Case {
      const char* discipline;
      std::array<QWidget*, 2> boxes;  // the years the panel shows
      QString years;                  // its first age group's, by hand
    };
    const Case cases[] = {
        {"Эстет. Гимнастика", {w.Text8[0], w.Text8[1]}, years(y - 10, y - 8)},
        {"ката Киокусинкай", {w.Label15[0], w.Label15[1]}, years(y - 9, y - 8)},
        {"Спорт. Гимнастика", {w.Combo19[0], w.Combo19[1]}, years(y - 6, y - 6)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.discipline);
      ASSERT_TRUE(support::chooseItem(w.ImageCombo2, S("Спорт. Аэробика")));
      EXPECT_EQ(text(w.Label12[0]) + '/' + text(w.Label12[1]), years(y - 11, y - 9));
      EXPECT_EQ(listWindowYears(), years(y - 11, y - 9));
      ASSERT_TRUE(support::chooseItem(w.ImageCombo2, S(c.discipline)));
      EXPECT_EQ(text(c.boxes[0]) + '/' + text(c.boxes[1]), c.years);
      EXPECT_EQ(listWindowYears(), c.years);
    }
    ASSERT_TRUE(support::chooseItem(w.ImageCombo2, S("Спорт. Аэробика")));
    ASSERT_TRUE(support::chooseItem(w.ImageCombo2, S("Эстет. Гимнастика")));
    listOf(w, {"Команда 1", "Команда 2"});
  }));
  const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, rp.main().SelectedKey()));
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->yes(fld::FLOW_EST));
  EXPECT_EQ(g->text(fld::FLOW_AGE_FROM) + '/' + g->text(fld::FLOW_AGE_TO), years(y - 10, y - 8));
}

// After a restart the competition shows its expand button; a click on it
// shows the competition's day.
TEST(BuilderWalk, TheCompetitionShowsItsDayAfterARestart) {
  Keys k;
  RealProgram rp([&k](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(rp.started());
  QTreeWidget* tv = rp.main().tvTreeView;
  QTreeWidgetItem* ev = rp.node(k.event);
  ASSERT_TRUE(ev && !ev->isExpanded());
  const QRect r = tv->visualItemRect(ev);
  support::clickAt(tv->viewport(), Qt::LeftButton, Qt::NoModifier,
                   QPoint(r.left() - tv->indentation() / 2, r.center().y()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ev->isExpanded());
  EXPECT_FALSE(tv->visualItemRect(rp.node(k.day)).isEmpty());
}

// With the panel on at 1366 wide, a group's long name in the list title
// either shows whole or ends in "…" where the find strip begins.
TEST(BuilderWalk, TheListTitleIsWholeOrEndsInAnEllipsis) {
  Keys k;
  RealProgram rp([&k](data::Database& db) {
    k = fill(db);
    db.updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, k.group),
                   {{fld::FLOW_FULLNAME, S("09:00-10:00 Группа: Мальчики, Юный гимнаст "
                                           "(2018-2020 г.). Квалификация")}});
  });
  ASSERT_TRUE(rp.started());
  rp.main().resize(1366, 740);
  rp.main().action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  for (const QString& key : {k.group, k.day, k.group}) {
    rp.clickNode(key);
    auto* title = dynamic_cast<app::ElidedLabel*>(rp.main().findChild<QLabel*>("lblTitle(1)"));
    ASSERT_TRUE(title);
    const QString shown = title->shownText(), text = title->text();
    // Whole, or without the remark in brackets the list's hint repeats.
    const bool whole = shown == text || text.startsWith(shown + S(" ("));
    EXPECT_TRUE(whole || shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The text's last letter is the title's, not under the find strip.
    const QPoint end(title->indent() + title->fontMetrics().horizontalAdvance(shown) - 2,
                     title->height() / 2);
    EXPECT_EQ(rp.main().childAt(title->mapTo(&rp.main(), end)), title) << shown.toStdString();
  }
}

// The day's tables as the file holds them.
std::vector<std::vector<QVariantList>> dayTables() {
  std::vector<std::vector<QVariantList>> out;
  for (Table t : {Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::DATES})
    out.push_back(support::snapshot(core::db(), t));
  return out;
}

// Saves the builder once with the day's schedule recomputation refused:
// the file and the tree stay as they were, the builder stays open.
void saveRefusingTheSchedule(RealProgram& rp, groups::frmList& w, const QString& day) {
  core::db().exec(
      QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF SUBFLOW_HOUR_TO ON SUBFLOWS "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const auto before = dayTables();
  const int groups = rp.node(day)->childCount();
  groups::frmList::SaveDone = false;
  rp.dialogs.clear();
  w.findChild<QAction*>("tlbBuild")->trigger();
  EXPECT_TRUE(dayTables() == before);
  ASSERT_FALSE(rp.dialogs.messages().isEmpty());
  EXPECT_TRUE(rp.dialogs.messages().last().contains(S("База данных отклонила изменение записи")))
      << rp.dialogs.messages().join('|').toStdString();
  EXPECT_EQ(rp.node(day)->childCount(), groups);
  EXPECT_FALSE(groups::frmList::SaveDone);
  core::db().exec(QStringLiteral("DROP TRIGGER refuse"));
}

// A new group and a re-build whose follow-up fails store nothing; saved
// again, each is stored with the day's new times.
TEST(BuilderWalk, ASaveIsStoredWithTheDaysScheduleOrNotAtAll) {
  standInLoadGirls();
  Keys k;
  RealProgram rp([&k](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(rp.started());
  rp.clickNode(k.day);
  auto stored = [&k] {
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, k.group));
    return g->text(fld::FLOW_HOUR_TO) + ":" + g->text(fld::FLOW_MIN_TO);
  };
  ASSERT_EQ(stored(), "10:00");

  bool saved = false;
  whenBuilderOpens([&](groups::frmList& w) {
    listOf(w, {"Анна", "Вера"});
    saveRefusingTheSchedule(rp, w, k.day);
    rp.dialogs.answer(platform::Answer::Yes);  // close
    w.findChild<QAction*>("tlbBuild")->trigger();
    saved = true;
  });
  core::commands().run(cmd::frmMain_mnuNewFlow3_Click);
  ASSERT_TRUE(waitClosed(saved));
  ASSERT_EQ(rp.node(k.day)->childCount(), 2);
  // The day recomputed with the save: the stored group, which has no
  // apparatus count, takes the least length of five minutes.
  EXPECT_EQ(stored(), "09:05");

  rp.clickNode(k.group);
  rp.dialogs.answer(platform::Answer::Yes);  // go on despite the marks
  bool rebuilt = false;
  whenBuilderOpens([&](groups::frmList& w) {
    rp.dialogs.answer(platform::Answer::No);  // no draw
    saveRefusingTheSchedule(rp, w, k.day);
    EXPECT_TRUE(rp.node(k.group)) << "the group being re-built stays";
    rp.dialogs.answer(platform::Answer::No);
    w.findChild<QAction*>("tlbBuild")->trigger();
    rebuilt = true;
  });
  core::commands().run(cmd::frmMain_mnuChangeGroup_Click);
  ASSERT_TRUE(waitClosed(rebuilt));
  EXPECT_EQ(rp.dialogs.messages().last(), S("Группа пересоздана."));
  EXPECT_FALSE(rp.node(k.group));
  EXPECT_FALSE(core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, k.group)));
}

}  // namespace
