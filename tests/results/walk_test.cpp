/*
 * Drives the real program with synthetic mouse clicks, from the main window into the results
 * window and back, against a small database built in each test. Each test registers a callback for
 * the moment the results window appears, then clicks the menu or toolbar entry that opens it. The
 * callback does the work inside the window and copies what it saw into local variables. The test
 * body waits on a flag set at the callback's end and then compares those variables, the main
 * window's state or the written workbook. Registration has to come before the click that opens a
 * window.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/popuphost.h"
#include "data/records.h"
#include "documents/dialogs/frmdocformat.h"
#include "fixture.h"
#include "office/sheetreader.h"
#include "realprogram.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/listrows.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/wait.h"

using resultstest::S;
using resultstest::timed;

namespace {

// Menu entries are not widgets of their own, so the click goes to the centre of the entry's
// rectangle, given in the coordinates of the host. The events are processed before returning, so
// that callers can test at once whether a menu has opened.
void clickAction(QWidget* host, const QRect& geometry) {
  support::clickAt(host, Qt::LeftButton, Qt::NoModifier, geometry.center());
  QCoreApplication::processEvents();
}

// The assertion leaves this helper alone, not the calling test: without a widget for the action,
// the failure is recorded, no click is made and the caller carries on.
void clickTool(QToolBar* bar, QAction* a) {
  QWidget* b = bar->widgetForAction(a);
  ASSERT_TRUE(b);
  support::clickAt(b, Qt::LeftButton);
}

using support::whenShown;

// The shown headers of `list` whose whole text neither fits the section
// nor is the tooltip the header shows for it.
QStringList headersCut(const QTreeWidget& list) {
  QStringList out;
  const QHeaderView* h = list.header();
  for (int k = 0; k < list.columnCount(); ++k) {
    if (list.isColumnHidden(k)) continue;
    const QString text = list.headerItem()->text(k);
    // The section's margins and the sort arrow's room.
    const bool fits = h->fontMetrics().horizontalAdvance(text) + 24 <= h->sectionSize(k);
    // A narrow header is accepted when its tooltip repeats the full text. For example, a text 60
    // pixels wide needs a section of at least 84, and below that the tooltip has to match exactly.
    if (!fits && list.model()->headerData(k, Qt::Horizontal, Qt::ToolTipRole) != text) out << text;
  }
  return out;
}

// In the real program: the menu "Статистика" -> "Результаты" opens the
// results of the selected group; a row opens its marks, the team button
// shows the cities, "Выход" closes and stores the team options.
TEST(ResultsInTheProgram, MenuOpensTheResultsOfTheSelectedGroup) {
  resultstest::RussianNumbers ru;
  // Filled by reference from the builder lambda, so they must be declared before the program
  // object that runs it.
  QString groupKey, eventKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"));
    eventKey = ev.key;
    auto g = ev.day(S("01"), {{"DATE_VALUE", S("12.05.2024")}}).group(timed("Юниорки"));
    groupKey = g.key;
    auto f = g.flow(S("Поток 1"));
    f.girl(S("Анна"), 1,
           {{"GIRL_CITY", S("Омск")},
            {"GIRL_DOB", S("2010")},
            {"GIRL_RESULT", 18.5},
            {"GIRL_POS", 1},
            {"GIRL_CHECKED", true}});
    f.girl(S("Вера"), 2,
           {{"GIRL_CITY", S("Тверь")},
            {"GIRL_RESULT", 17.25},
            {"GIRL_POS", 2},
            {"GIRL_CHECKED", true}});
  });
  ASSERT_TRUE(p.started());
  p.clickNode(groupKey);

  // The window is gone by the time of the checks, so its texts are copied out here. The flags
  // start at the opposite of what is expected, findOn at true and the others at false, so a
  // callback that never ran cannot pass.
  QStringList names, cities, totals;
  QString heading, athlete;
  QStringList cutHeaders;
  bool closed = false, popupShown = false, detailsOn = false, findOn = true, picture = false;
  bool optionsShown = false;
  QTemporaryDir dir;
  const QString protocol = dir.filePath(S("Командный.xlsx"));
  whenShown(
      [] { return results::frmResults::current(); },
      [&] {
        auto* w = results::frmResults::current();
        heading = w->Label2->text();
        for (int i = 0; i < w->lvListView->topLevelItemCount(); ++i)
          names << w->lvListView->topLevelItem(i)->text(results::colName);
        // A click on Вера's row and the toolbar's marks button.
        QTreeWidgetItem* vera = w->lvListView->topLevelItem(1);
        support::clickAt(w->lvListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                         w->lvListView->visualItemRect(vera).center());
        // The marks window is modal, so its callback has to be in place before the tool button is
        // clicked. It reads the athlete and a picture, then presses the button that lets the walk
        // go on.
        whenShown([] { return QApplication::activeModalWidget(); },
                  [&] {
                    auto* v =
                        qobject_cast<results::frmResDetalies*>(QApplication::activeModalWidget());
                    // With a different modal widget the callback gives up, athlete stays empty and
                    // the comparison after the walk fails.
                    if (!v) return;
                    athlete = v->Label5->text();
                    picture = !v->Picture2[1]->pixmap().isNull();
                    support::clickAt(v->Command1[0], Qt::LeftButton);
                  });
        clickTool(w->Toolbar1, w->tlb[S("tlbTable")]);
        cutHeaders << headersCut(*w->lvListView) << headersCut(*w->ListView1);
        // A right click on the list pops up the host's menu for one entry.
        support::clickAt(w->lvListView->viewport(), Qt::RightButton, Qt::NoModifier,
                         w->lvListView->visualItemRect(vera).center());
        QMenu* popup = core::popupHost()->popup(8);
        popupShown = popup->isVisible();
        detailsOn = core::popupHost()->item(S("mnuDetalies"))->isEnabled();
        findOn = core::popupHost()->item(S("mnuFind"))->isEnabled();
        // An open Qt popup takes the mouse input, so it is hidden before the next toolbar click.
        popup->hide();
        // The same list widget now holds one row per city. Each city has one athlete, so the team
        // totals equal the personal results, 18.5 and 17.25.
        clickTool(w->Toolbar1, w->tlb[S("tlbTeam")]);
        cutHeaders << headersCut(*w->lvListView);
        for (int i = 0; i < w->lvListView->topLevelItemCount(); ++i) {
          cities << w->lvListView->topLevelItem(i)->text(results::colCity);
          totals << w->lvListView->topLevelItem(i)->text(results::colResult);
        }
        // The team protocol asks the program's options dialog: Ukrainian.
        whenShown([] { return QApplication::activeModalWidget(); },
                  [&] {
                    auto* d =
                        qobject_cast<documents::frmDocFormat*>(QApplication::activeModalWidget());
                    if (!d) return;
                    optionsShown = d->Frame2->isVisible() && !d->Frame4->isVisible();
                    d->Combo1->setCurrentIndex(1);
                    support::clickAt(d->Command1[0], Qt::LeftButton);
                  });
        // The path is queued before the click because the file question comes up while the click
        // is being handled.
        p.dialogs.answerFile(protocol);
        clickTool(w->Toolbar1, w->tlb[S("tlbSvod")]);
        clickTool(w->Toolbar1, w->tlb[S("tlbExit")]);
        // Set as the last step, so the wait below ends after the whole walk and not at the first
        // sign of the window.
        closed = true;
      });

  QMenuBar* bar = p.main().menuBar();
  QAction* stats = nullptr;
  // The ampersand that marks the keyboard shortcut is stripped before the title is compared.
  for (QAction* a : bar->actions())
    if (a->text().remove(QLatin1Char('&')) == S("Статистика")) stats = a;
  ASSERT_TRUE(stats);
  clickAction(bar, bar->actionGeometry(stats));
  QMenu* menu = stats->menu();
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String("mnuFileResults")) item = a;
  ASSERT_TRUE(item);
  clickAction(menu, menu->actionGeometry(item));
  QElapsedTimer clock;
  clock.start();
  while (!closed && clock.elapsed() < 10000) QTest::qWait(10);
  ASSERT_TRUE(closed);
  EXPECT_EQ(names, (QStringList{S("Анна"), S("Вера")}));
  EXPECT_EQ(heading, S("Результаты в личном зачете по группе ") + timed("Юниорки") +
                         S(", 12.05.2024, все виды"));
  EXPECT_EQ(athlete, S("Вера, Тверь"));
  EXPECT_EQ(cutHeaders, QStringList());
  EXPECT_TRUE(picture) << "the apparatus pictures of the popup host";
  EXPECT_TRUE(popupShown);
  EXPECT_TRUE(detailsOn);
  EXPECT_FALSE(findOn) << "the team composition belongs to team mode";
  EXPECT_EQ(cities, (QStringList{S("Омск"), S("Тверь")}));
  // Totals are padded with blanks on the left to seven characters, so the leading space belongs to
  // the expected text.
  EXPECT_EQ(totals, (QStringList{S(" 18,500"), S(" 17,250")}));
  EXPECT_TRUE(optionsShown) << "format and language";
  office::SheetReader r;
  ASSERT_TRUE(r.open(protocol).message.isEmpty());
  // The arguments are sheet, row and column, counted from 1. The Ukrainian title proves that the
  // index picked in the options dialog reached the document.
  EXPECT_EQ(r.text(1, 3, 1), S("Підсумковий протокол"));
  EXPECT_EQ(r.text(1, 5, 2), S("Омск"));
  EXPECT_EQ(results::frmResults::current(), nullptr);
  p.close();
  // The application object outlives this test, so the language picked in the dialog is put back
  // for the tests that follow.
  core::app().DocLanguage = 0;
}

// In the real program: the toolbar's "Результаты" on a day, a click on the
// second of two athletes of one name and "В соревновании" lead to her own
// flow and row in the main window.
TEST(ResultsInTheProgram, ShowInCompetitionLeadsToTheEntryOfTheRowClicked) {
  resultstest::RussianNumbers ru;
  QString dayKey, secondFlow, secondKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"));
    auto day = ev.day(S("01"), {{"DATE_VALUE", S("12.05.2024")}});
    dayKey = day.key;
    auto g = day.group(timed("Юниорки"));
    // Both athletes share a name, so a lookup by name could land on this one. City, flow and key
    // are what tell them apart.
    g.flow(S("Поток 1")).girl(S("Анна"), 1, {{"GIRL_CITY", S("Омск")}, {"GIRL_RESULT", 18.5}});
    auto f2 = g.flow(S("Поток 2"));
    secondFlow = f2.key;
    secondKey = f2.girl(S("Анна"), 2, {{"GIRL_CITY", S("Тверь")}, {"GIRL_RESULT", 17.0}}).key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(dayKey);
  bool done = false;
  whenShown([] { return results::frmResults::current(); },
            [&] {
              auto* w = results::frmResults::current();
              QTreeWidget* lv = w->lvListView;
              QTreeWidgetItem* tver = nullptr;
              for (int i = 0; i < lv->topLevelItemCount(); ++i)
                if (lv->topLevelItem(i)->text(results::colCity) == S("Тверь"))
                  tver = lv->topLevelItem(i);
              if (tver)
                support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                                 lv->visualItemRect(tver).center());
              clickTool(w->Toolbar1, w->tlb[S("tlbShow")]);
              done = true;
            });
  QToolBar* bar = p.main().tbToolBar;
  // This variable shares its name with the namespace. The name before :: is looked up among
  // namespaces and types, so results::frmResults in the wait below still resolves.
  QAction* results = nullptr;
  for (QAction* a : bar->actions())
    if (a->objectName() == QLatin1String("tlbResults")) results = a;
  ASSERT_TRUE(results);
  clickTool(bar, results);
  // Two conditions end the wait: the callback has finished and the results window no longer
  // exists. The flag alone could be set while the window is still closing.
  QElapsedTimer clock;
  clock.start();
  while ((!done || results::frmResults::current()) && clock.elapsed() < 10000) QTest::qWait(10);
  ASSERT_TRUE(done);
  EXPECT_EQ(p.main().SelectedKey(), secondFlow);
  QTreeWidgetItem* row = p.main().listView()->currentItem();
  ASSERT_TRUE(row);
  // Column 9 of the main list holds the entry's key, which separates the two namesakes where the
  // name column could not.
  EXPECT_EQ(row->text(9), secondKey);
  p.close();
}

}  // namespace
