/*
 * Walks the medal window the way a user would, with mouse clicks sent to the menu bar, the lists
 * and the buttons. The callback given to whenShown is registered before the menu click and does
 * everything inside the window, copying what it sees into locals and then closing it. The test
 * body waits for that and checks the locals afterwards, so no expectation touches the window
 * itself.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "data/records.h"
#include "medals_fixture.h"
#include "realprogram.h"
#include "results/medals/windows.h"
#include "support/click.h"
#include "support/wait.h"

using medalstest::S;

namespace {

using support::whenShown;

// In the real program: "Статистика" -> "Медальный зачет" on a flow of the
// cup counts its medals; a click on Омск lists its winners, "Снять все
// отметки" takes them out of the count and into the file, "Выход" closes.
TEST(MedalsInTheProgram, MenuOpensTheMedalTableOfTheSelectedEvent) {
  QString flowKey, annaKey;
  // The builder and the cup live only inside this lambda, so the two keys needed later are copied
  // out.
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    medalstest::Cup cup(b);
    flowKey = cup.f2.key;
    annaKey = cup.anna1.key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);

  QStringList rows, winners;
  QString omskTotal, ticked;
  bool closed = false;
  whenShown([] { return results::medals::frmMedals::current(); },
            [&] {
              auto* w = results::medals::frmMedals::current();
              for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
                rows << w->ListView1->topLevelItem(i)->text(0);
              // Index 1 is Омск because the unnamed row comes first in the expected order.
              QTreeWidgetItem* omsk = w->ListView1->topLevelItem(1);
              support::clickAt(w->ListView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                               w->ListView1->visualItemRect(omsk).center());
              for (int i = 0; i < w->ListView2->topLevelItemCount(); ++i)
                winners << w->ListView2->topLevelItem(i)->text(0);
              support::clickAt(w->Command2[1], Qt::LeftButton);
              // The row is fetched again rather than read through omsk, so the check does not
              // depend on the old item surviving the unticking.
              omskTotal = w->ListView1->topLevelItem(1)->text(4);
              ticked = w->Text2->text();
              support::clickAt(w->Toolbar1->widgetForAction(w->tlbExit), Qt::LeftButton);
              closed = true;
            });

  QMenuBar* bar = p.main().menuBar();
  QAction* stats = nullptr;
  // Menu captions may carry a mnemonic "&", which would defeat a plain comparison.
  for (QAction* a : bar->actions())
    if (a->text().remove(QLatin1Char('&')) == S("Статистика")) stats = a;
  ASSERT_TRUE(stats);
  support::clickAt(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(stats).center());
  QMenu* menu = stats->menu();
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String("mnuMedal")) item = a;
  ASSERT_TRUE(item);
  support::clickAt(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
  QElapsedTimer clock;
  // qWait keeps events running while waiting; after 10 seconds the loop gives up and the assertion
  // fails.
  clock.start();
  while (!closed && clock.elapsed() < 10000) QTest::qWait(10);
  ASSERT_TRUE(closed);
  EXPECT_EQ(rows, (QStringList{S("[Не заполнено]"), S("Омск"), S("Тверь")}));
  EXPECT_EQ(winners, (QStringList{S("Анна"), S("Вера"), S("Олимп-команда")}));
  EXPECT_EQ(omskTotal, S(""));
  EXPECT_EQ(ticked, S("0"));
  EXPECT_FALSE(core::db()
                   .first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, annaKey))
                   ->yes("GIRL_MEDAL"));
}

}  // namespace
