#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "office/sheetreader.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "results/fixture.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/listrows.h"
#include "results/search/findquery.h"
#include "results/search/foundlist.h"
#include "results/search/frmfind.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"
#include "support/typing.h"
#include "support/wait.h"

using namespace results::search;
using resultstest::S;
using resultstest::timed;

namespace {

using support::typeText;
using support::whenShown;

// Past its time, closes whatever modal window is up, so that a step that
// failed before closing its window fails the test instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(int ms) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
      if (clock_.elapsed() < ms) return;
      if (QWidget* m = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "closed " << m->objectName().toStdString() << " after " << ms << " ms";
        m->close();
      }
    });
    timer_.start(100);
  }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
};

void clickTool(QToolBar* bar, QAction* a) {
  QWidget* b = bar->widgetForAction(a);
  ASSERT_TRUE(b);
  support::clickAt(b, Qt::LeftButton);
}

// A click near the row's left end: the list is wider than its window, so the
// middle of the whole row lies past the visible edge.
void clickRow(QTreeWidget* lv, QTreeWidgetItem* row) {
  ASSERT_TRUE(row);
  support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                   QPoint(20, lv->visualItemRect(row).center().y()));
}

// A click on the header section of column `c`.
void clickHeader(QTreeWidget* lv, int c) {
  QHeaderView* h = lv->header();
  const int x = h->sectionViewportPosition(c) + h->sectionSize(c) / 2;
  support::clickAt(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
}

QStringList column(QTreeWidget* lv, int c) {
  QStringList out;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(c);
  return out;
}

QTreeWidgetItem* rowNamed(QTreeWidget* lv, const QString& name, const QString& city) {
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    QTreeWidgetItem* r = lv->topLevelItem(i);
    if (r->text(fcName) == name && r->text(fcCity) == city) return r;
  }
  return nullptr;
}

// In the real program: the toolbar's "Расширенный поиск" on the event; a
// city typed in another letter case with a pattern character, a group chosen
// from its list, a header click sorting numbers as numbers, a row's marks,
// the export read back, a criterion cleared, and "Показать в соревновании"
// leading to the second of two namesakes in the main window.
TEST(SearchInTheProgram, ToolbarOpensTheSearchOfTheSelectedEvent) {
  resultstest::RussianNumbers ru;
  QString eventKey, secondFlow, secondKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"));
    eventKey = ev.key;
    auto day = ev.day(S("01"), {{"DATE_VALUE", S("12.05.2024")}});
    auto g1 = day.group(timed("Юниорки"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 12}});
    auto g2 = day.group(timed("Взрослые"), support::Sport::Rhythmic, {{"FLOW_AGE_FROM", 16}});
    auto f1 = g1.flow(S("Поток 1"));
    f1.girl(
        S("Анна"), 1,
        {{"GIRL_CITY", S("Омск")}, {"GIRL_DOB", S("2010")}, {"GIRL_RESULT", 9.5}, {"GIRL_POS", 2}});
    f1.girl(S("Вера"), 2, {{"GIRL_CITY", S("о%мск")}, {"GIRL_RESULT", 10.0}, {"GIRL_POS", 1}});
    f1.girl(S("Ёлка"), 3, {{"GIRL_CITY", S("ОМСК")}, {"GIRL_RESULT", 12.5}, {"GIRL_POS", 1001}});
    auto f2 = g2.flow(S("Поток 1"));
    secondFlow = f2.key;
    secondKey = f2.girl(S("Анна"), 4,
                        {{"GIRL_CITY", S("Омск")},
                         {"GIRL_DOB", S("2011")},
                         {"GIRL_RESULT", 8.0},
                         {"GIRL_POS", 1}})
                    .key;
    f2.girl(S("Галя"), 5, {{"GIRL_CITY", S("Тверь")}, {"GIRL_RESULT", 7.0}, {"GIRL_POS", 2}});
  });
  ASSERT_TRUE(p.started());
  Watchdog dog(12000);
  p.clickNode(eventKey);
  platform::clearOpenedDocuments();
  p.dialogs.answer(platform::Answer::Yes);  // "Выгрузить таблицу ... в Excel?"

  QString all, typed, literal, grouped, cleared, athlete, summary;
  QStringList byResult, byResultDown, byPlace;
  bool done = false;
  whenShown([] { return results::frmFind::current(); },
            [&] {
              auto* w = results::frmFind::current();
              QTreeWidget* lv = w->lvListView;
              all = w->Label1->text();
              // A city typed in capitals and Enter: the three spellings of Омск but
              // the one with "%".
              QLineEdit* city = w->Combo1[crCity]->lineEdit();
              city->selectAll();
              typeText(city, S("ОМСК"));
              QTest::keyClick(city, Qt::Key_Return);
              typed = w->Label1->text();
              clickHeader(lv, fcResult);
              byResult = column(lv, fcResult);
              clickHeader(lv, fcResult);
              byResultDown = column(lv, fcResult);
              clickHeader(lv, fcPos);
              byPlace = column(lv, fcPos);
              // "%" stands for itself.
              city->selectAll();
              typeText(city, S("О%МСК"));
              QTest::keyClick(city, Qt::Key_Return);
              literal = w->Label1->text();
              support::clickAt(w->Command4[crCity], Qt::LeftButton);
              // The group from its list.
              support::chooseItem(w->Combo1[crGroup], S("Взрослые"));
              grouped = w->Label1->text();
              support::chooseItem(w->Combo1[crGroup], allItem());
              cleared = w->Label1->text();
              // A row's judges' marks: the marks view opens over the search and closes.
              clickRow(lv, rowNamed(lv, S("Галя"), S("Тверь")));
              whenShown([] { return QApplication::activeModalWidget(); },
                        [&] {
                          auto* v = qobject_cast<results::frmResDetalies*>(
                              QApplication::activeModalWidget());
                          if (!v) return;
                          athlete = v->Label5->text();
                          support::clickAt(v->Command1[0], Qt::LeftButton);
                        });
              clickTool(w->Toolbar1, w->tlb[S("tlbTable")]);
              clickTool(w->Toolbar1, w->tlb[S("tlbExcel")]);
              summary = w->Label2->text();
              // The second Анна, to her place in the competition.
              for (int i = 0; i < lv->topLevelItemCount(); ++i)
                if (lv->topLevelItem(i)->text(fcKey) == secondKey)
                  clickRow(lv, lv->topLevelItem(i));
              clickTool(w->Toolbar1, w->tlb[S("tlbShow")]);
              done = true;
            });

  // On a 1366x768 screen the whole toolbar shows.
  p.main().resize(1366, 740);
  QCoreApplication::processEvents();
  QToolBar* bar = p.main().tbToolBar;
  QAction* find = nullptr;
  for (QAction* a : bar->actions())
    if (a->objectName() == QLatin1String("tlbExtFind")) find = a;
  ASSERT_TRUE(find);
  clickTool(bar, find);
  QElapsedTimer clock;
  clock.start();
  while ((!done || results::frmFind::current()) && clock.elapsed() < 15000) QTest::qWait(10);
  ASSERT_TRUE(done) << p.dialogs.messages().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(results::frmFind::current(), nullptr) << "showing in the competition closes it";

  EXPECT_EQ(all, S("5"));
  EXPECT_EQ(typed, S("3"));
  EXPECT_EQ(byResult, (QStringList{S("8,000"), S("9,500"), S("12,500")}));
  EXPECT_EQ(byResultDown, (QStringList{S("12,500"), S("9,500"), S("8,000")}));
  EXPECT_EQ(byPlace, (QStringList{S("1"), S("2"), S("ВК")}));
  EXPECT_EQ(literal, S("1"));
  EXPECT_EQ(grouped, S("2"));
  EXPECT_EQ(cleared, S("5"));
  EXPECT_EQ(athlete, S("Галя, Тверь"));
  // The export as shown: the whole list under its query line.
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  office::SheetReader r;
  ASSERT_TRUE(r.open(platform::openedDocuments().first()).message.isEmpty());
  EXPECT_EQ(r.text(1, 1, 1), summary);
  int rows = 0;
  while (!r.text(1, 3 + rows, 2).isEmpty()) ++rows;
  EXPECT_EQ(rows, 5);
  // The main window shows the second Анна's flow with her row selected.
  EXPECT_EQ(p.main().SelectedKey(), secondFlow);
  QTreeWidgetItem* row = p.main().listView()->currentItem();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(9), secondKey);
  p.close();
}

// In the real program: the results window's team mode, a double click on a
// city's team row opens the search for that city's team members only, in
// whatever letter case their city is written; both windows close with their
// exit buttons.
TEST(SearchInTheProgram, ATeamRowOfTheResultsOpensTheSearchForItsMembers) {
  resultstest::RussianNumbers ru;
  QString groupKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto g = b.event(S("Кубок")).day(S("01")).group(timed("Юниорки"));
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    auto girl = [&](const char* name, int n, const char* city, bool team) {
      f.girl(S(name), n,
             {{"GIRL_CITY", S(city)},
              {"GIRL_RESULT", 20.0 - n},
              {"GIRL_POS", n},
              {"GIRL_CHECKED", team}});
    };
    girl("Анна", 1, "Омск", true);
    girl("Вера", 2, "Омск", false);  // not in the team scoring
    girl("Галя", 3, "Тверь", true);
    girl("Дина", 4, "ОМСК", true);  // the same city in other letters
  });
  ASSERT_TRUE(p.started());
  Watchdog dog(12000);
  p.clickNode(groupKey);

  QStringList teams, found;
  QString city, summary;
  bool findShown = false, findClosed = false, done = false;
  whenShown([] { return results::frmResults::current(); },
            [&] {
              auto* r = results::frmResults::current();
              clickTool(r->Toolbar1, r->tlb[S("tlbTeam")]);
              QTreeWidget* lv = r->lvListView;
              teams = column(lv, results::colCity);
              QTreeWidgetItem* omsk = nullptr;
              for (int i = 0; i < lv->topLevelItemCount(); ++i)
                if (lv->topLevelItem(i)->text(results::colCity) == S("Омск"))
                  omsk = lv->topLevelItem(i);
              ASSERT_TRUE(omsk);
              whenShown([] { return results::frmFind::current(); },
                        [&] {
                          auto* w = results::frmFind::current();
                          findShown = true;
                          city = w->Combo1[crCity]->currentText();
                          summary = w->Label2->text();
                          found = column(w->lvListView, fcName);
                          clickTool(w->Toolbar1, w->tlb[S("tlbExit")]);
                          findClosed = true;
                        });
              support::doubleClickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                                     QPoint(20, lv->visualItemRect(omsk).center().y()));
            });
  // The results window closes once the search is over.
  whenShown([&]() -> QWidget* { return findClosed ? results::frmResults::current() : nullptr; },
            [&] {
              auto* r = results::frmResults::current();
              clickTool(r->Toolbar1, r->tlb[S("tlbExit")]);
              done = true;
            });
  QToolBar* bar = p.main().tbToolBar;
  QAction* open = nullptr;
  for (QAction* a : bar->actions())
    if (a->objectName() == QLatin1String("tlbResults")) open = a;
  ASSERT_TRUE(open);
  clickTool(bar, open);
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 15000) QTest::qWait(10);
  ASSERT_TRUE(done);
  ASSERT_TRUE(findShown);
  EXPECT_EQ(teams, (QStringList{S("Омск"), S("Тверь")}));
  EXPECT_EQ(city, S("Омск"));
  EXPECT_TRUE(summary.contains(S("спортсмен участвует в командном зачете"))) << summary;
  EXPECT_EQ(found, (QStringList{S("Анна"), S("Дина")}));
  EXPECT_EQ(results::frmFind::current(), nullptr);
  p.close();
}

}  // namespace
