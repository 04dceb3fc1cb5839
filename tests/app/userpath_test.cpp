/*
 * Drives the whole program as a user would and checks what its window, settings and dialogs then
 * show. RealProgram can take a callback that fills the database and another that writes settings;
 * a test asserts started(), then clicks nodes or changes widgets and reads the result. Row keys
 * leave the fill callback through variables captured by reference, so those are declared before
 * the program. Settings are read back only after close(), with the store pointed at the program's
 * own file again.
 */
#include <gtest/gtest.h>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include "app/frmmain.h"
#include "app/frmscreen.h"
#include "core/mainstate.h"
#include "data/records.h"
#include "event/frmevent.h"
#include "platform/settings.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

using data::Table;

namespace {

// Keys of the rows fillCompetition adds, by which a test finds their tree nodes. days[0] equals
// day1, and days[i] belongs to the day numbered i + 1.
struct Keys {
  QString event, day1, men, rhythmic;
  QStringList days;
};

// One competition of eleven days; on the first day a men's group and a
// rhythmic one, named in mixed case, one gymnast each.
Keys fillCompetition(data::Database& db) {
  Keys k;
  const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                   {{"EVENT_FULLNAME", QStringLiteral("Кубок")}});
  k.event = ev.key;
  data::NewRow first;
  // Two-digit numbers are needed to tell number order from text order: as text, "10-й день" sorts
  // before "2-й день".
  for (int n = 1; n <= 11; ++n) {
    const auto d =
        data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                         {{"DATE_NAME", QStringLiteral("%1-й день").arg(n)}, {"DATE_N", n}});
    // The whole row is kept, not just its key, because the groups are attached through its
    // fullKey.
    if (n == 1) first = d;
    k.days << d.key;
  }
  k.day1 = first.key;
  // Adds a chain of group, flow and gymnast, each row placed under the fullKey of the one before.
  // The fields come by value, so the two appended here stay out of the caller's list. The gymnast
  // is named after the group, as in "мужчины 1".
  auto group = [&](const QString& name, data::FieldValues f) {
    f.emplace_back("FLOW_FULLNAME", name);
    f.emplace_back("FLOW_GROUP", 0);
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', first.fullKey, f);
    const auto fl = data::addTreeRow(
        db, Table::SUBFLOWS, 'S', g.fullKey,
        {{"SUBFLOW_NAME", QStringLiteral("1")}, {"SUBFLOW_FULLNAME", QStringLiteral("Поток 1")}});
    data::addTreeRow(
        db, Table::GIRLS, 'G', fl.fullKey,
        {{"GIRL_NAME", name + QStringLiteral(" 1")}, {"GIRL_START_N", 1}, {"GIRL_PERFORM", true}});
    return g.key;
  };
  // Added rhythmic first: raw text order would keep "Х" before "м".
  k.rhythmic = group(QStringLiteral("Художественная"), {{"FLOW_MAN", false}});
  k.men = group(QStringLiteral("мужчины"), {{"FLOW_MAN", true}, {"FLOW_MAN_CAT", 0}});
  return k;
}

// QImage equality needs equal formats and sizes, so this and picture() both render at 16 by 16 and
// convert to ARGB32. The row must exist, since topLevelItem returns null past the end; callers
// assert the row count first.
QImage rowPicture(QTreeWidget* lv, int row) {
  return lv->topLevelItem(row)->icon(0).pixmap(16, 16).toImage().convertToFormat(
      QImage::Format_ARGB32);
}

QImage picture(int number) {
  return tree::listIcon(number).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Loops because closing one popup can leave another active, such as a menu beneath its submenu.
// Events are processed afterwards so that whatever the closing queued is done before the next
// check.
void dismissPopup() {
  // The user leaves the node's menu with Esc.
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  QCoreApplication::processEvents();
}

}  // namespace

// Left-click A, right-click B, left-click B: the list follows B, its title
// and its rows' pictures; at start the tree has the order of every rebuild.
TEST(UserPath, ClicksOnTreeNodesFillTheListForTheNodeClicked) {
  Keys k;
  RealProgram p([&](data::Database& db) { k = fillCompetition(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* tv = p.main().tvTreeView;
  QTreeWidget* lv = p.main().listView();

  // Days by their number, groups by their name whatever the case.
  QTreeWidgetItem* ev = p.node(k.event);
  ASSERT_NE(ev, nullptr);
  ASSERT_EQ(ev->childCount(), 11);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(tree::nodeKey(ev->child(i)), k.days[i]) << "position " << i;
  QTreeWidgetItem* day = p.node(k.day1);
  ASSERT_EQ(day->childCount(), 2);
  EXPECT_EQ(tree::nodeKey(day->child(0)), k.men);
  EXPECT_EQ(tree::nodeKey(day->child(1)), k.rhythmic);
  // Sorts a tree that should already be in order. Position 1 is the telling one: sorted as text,
  // day 10 would take it from day 2.
  tree::SortTree(*tv);
  EXPECT_EQ(tree::nodeKey(ev->child(1)), k.days[1]) << "a rebuild's sort changes nothing";
  EXPECT_EQ(tree::nodeKey(day->child(0)), k.men);
  // Children of a collapsed node have no place on screen, so the day is opened before its groups
  // are clicked.
  day->setExpanded(true);

  // Men's category 0 rows show picture 42, rhythmic individual rows picture 1.
  ASSERT_NE(picture(42), picture(1));
  p.clickNode(k.men);
  ASSERT_EQ(tv->currentItem(), p.node(k.men));
  EXPECT_TRUE(p.label(QStringLiteral("lblTitle(1)")).contains(QStringLiteral("мужчины")));
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  EXPECT_EQ(rowPicture(lv, 0), picture(42));
  // MAN belongs to the program's global state; it is checked here as true so that the false at the
  // end of the test proves a change.
  EXPECT_TRUE(core::state().MAN);

  p.clickNode(k.rhythmic, Qt::RightButton);
  dismissPopup();
  EXPECT_EQ(tv->currentItem(), p.node(k.rhythmic)) << "the right button picks the menu's node";

  // The right click already made this node current, so this click changes no current item. Title,
  // row and picture must still be those of the rhythmic group.
  p.clickNode(k.rhythmic);
  EXPECT_TRUE(p.label(QStringLiteral("lblTitle(1)")).contains(QStringLiteral("Художественная")))
      << p.label(QStringLiteral("lblTitle(1)")).toStdString();
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  EXPECT_EQ(rowPicture(lv, 0), picture(1));
  EXPECT_FALSE(core::state().MAN) << "the discipline follows the node clicked";
}

// A run that changes nothing writes back the twips it read, defaults and
// values off the pixel grid alike; a width the user changed is written anew.
TEST(UserPath, AnUntouchedWindowWritesBackTheTwipsItRead) {
  // The 34 column widths in twips, at 15 to the pixel. Many are not whole pixels: 800 is 53.33
  // pixels, so a width recomputed from 53 pixels would come back as 795.
  const QString defaults = QStringLiteral(
      "2000|600|800|1500|1300|1300|400|700|700|0|700|700|700|700|700|700|700|2000|2000|2000|2000|"
      "2000|2000|2000|900|0|1400|1400|1400|1400|1400|1400|1400|1400");
  {
    // The size as stored: a first start fits the default size to the screen.
    RealProgram p({}, {}, [] {
      // 19200 twips are 1280 pixels and 10665 are 711, both whole.
      platform::settings::write(QStringLiteral("MainWidth"), QStringLiteral("19200"));
      platform::settings::write(QStringLiteral("MainHeight"), QStringLiteral("10665"));
    });
    ASSERT_TRUE(p.started());
    p.close();
    // The store is shared by the process, so it is pointed at the file of the run just closed
    // before anything is read.
    platform::settings::setStoreFile(p.settingsFile());
    // 1000 twips lie between 66 pixels (990) and 67 (1005), so this value survives only if the
    // twips read are kept and not derived from the window's position.
    EXPECT_EQ(platform::settings::read(QStringLiteral("MainLeft"), QString()),
              QStringLiteral("1000"));
    EXPECT_EQ(platform::settings::read(QStringLiteral("MainTop"), QString()),
              QStringLiteral("1000"));
    EXPECT_EQ(platform::settings::read(QStringLiteral("MainWidth"), QString()),
              QStringLiteral("19200"));
    EXPECT_EQ(platform::settings::read(QStringLiteral("MainHeight"), QString()),
              QStringLiteral("10665"));
    EXPECT_EQ(platform::settings::read(QStringLiteral("imgSplitterLeft"), QString()),
              QStringLiteral("5000"));
    EXPECT_EQ(platform::settings::read(QStringLiteral("ColWidth"), QString()), defaults);
  }
  QString changed = defaults;
  // Swaps the leading "2000" for 2222, which is 148.13 pixels and so also off the grid. The other
  // 33 widths stay as they were.
  changed.replace(0, 4, QStringLiteral("2222"));
  RealProgram p({}, {}, [&] {
    platform::settings::write(QStringLiteral("MainLeft"), QStringLiteral("1234"));
    platform::settings::write(QStringLiteral("MainWidth"), QStringLiteral("19200"));
    platform::settings::write(QStringLiteral("ColWidth"), changed);
  });
  ASSERT_TRUE(p.started());
  // The user widens the name column to 150 pixels.
  const int name = 0;
  // Only this section is resized; the checks below rely on its neighbours keeping their stored
  // twips.
  p.main().listView()->header()->resizeSection(name, 150);
  p.close();
  platform::settings::setStoreFile(p.settingsFile());
  EXPECT_EQ(platform::settings::read(QStringLiteral("MainLeft"), QString()),
            QStringLiteral("1234"));
  const QStringList widths =
      platform::settings::read(QStringLiteral("ColWidth"), QString()).split(QLatin1Char('|'));
  // Must hold before the list is indexed, as an index past the end is not allowed.
  ASSERT_EQ(widths.size(), 34);
  EXPECT_EQ(widths[0], QStringLiteral("2250")) << "150 pixels of 15 twips";
  EXPECT_EQ(widths[1], QStringLiteral("600"));
  // The unchanged 800 shows that one resized column does not cause the others to be recomputed
  // from pixels.
  EXPECT_EQ(widths[2], QStringLiteral("800"));
}

// "Линии связи" draws the connecting lines beside the nodes; off, the
// branch column is empty.
TEST(UserPath, TreeLinesFollowTheViewSetting) {
  Keys k;
  RealProgram p([&](data::Database& db) { k = fillCompetition(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* tv = p.main().tvTreeView;
  tv->expandAll();
  // The fifth day has no groups under it, so no expander arrow can be drawn in its row and be
  // counted as line.
  QTreeWidgetItem* day = p.node(k.days[4]);
  // Drawn pixels left of the fifth day's text, where its line runs.
  auto branchInk = [&] {
    // Lets a pending repaint or style change take effect before the picture is taken.
    QCoreApplication::processEvents();
    const QImage img = tv->viewport()->grab().toImage();
    const QRect r = tv->visualItemRect(day);
    // A pixel counts as ink when it differs from the palette's base colour, which relies on the
    // row having a plain base background.
    const QRgb base = tv->palette().color(QPalette::Base).rgb();
    int ink = 0;
    for (int x = 0; x < r.left(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y) ink += img.pixel(x, y) != base;
    return ink;
  };
  // The lines must be on at the start, or the count taken next would be no reference for the later
  // ones.
  ASSERT_EQ(core::state().lin, 1);
  const int with = branchInk();
  EXPECT_GT(with, 3);
  // The settings window is built but not shown; toggling its check box has to reach the tree at
  // once, with no confirmation.
  app::frmScreen w(p.main());
  w.Check1->setChecked(false);
  EXPECT_EQ(branchInk(), 0);
  w.Check1->setChecked(true);
  EXPECT_EQ(branchInk(), with);
}

// At 900 pixels the toolbar's buttons keep clear of the move buttons and a
// long competition name leaves the version in the status bar.
TEST(UserPath, NarrowWindowKeepsToolbarAndStatusBarReadable) {
  RealProgram p(
      [](data::Database& db) {
        // The phrase has 36 characters with its trailing space, so six copies make a name of 216.
        data::addTreeRow(
            db, Table::EVENTS, 'R', QString(),
            {{"EVENT_FULLNAME", QStringLiteral("Кубок")},
             {"EVENT_NAME",
              QString(QStringLiteral("Очень длинное название соревнования ")).repeated(6)}});
      },
      {}, [] { platform::settings::write(QStringLiteral("MainWidth"), QStringLiteral("13500")); });
  ASSERT_TRUE(p.started());
  app::frmMain& m = p.main();
  // 13500 twips at 15 to the pixel. A window held wider by some minimum size would make the
  // overlap checks below prove nothing.
  ASSERT_EQ(m.width(), 900);
  QToolBar* bar = m.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList over;
  for (const char* n : {"Command4(0)", "Command4(1)"}) {
    QWidget* move = m.findChild<QWidget*>(QString::fromLatin1(n));
    ASSERT_NE(move, nullptr);
    // Both rectangles are expressed in the toolbar's coordinates so they can be compared; mapTo
    // requires the toolbar to be an ancestor of the widget.
    const QRect mr(move->mapTo(bar, QPoint()), move->size());
    for (QAction* a : bar->actions()) {
      // An action may have no widget, and one that does not fit is hidden, so null and invisible
      // widgets are skipped. Texts of overlapping actions are collected so that a failure names
      // them.
      QWidget* w = bar->widgetForAction(a);
      if (w && w != move && w->isVisible() &&
          QRect(w->mapTo(bar, QPoint()), w->size()).intersects(mr))
        over << a->text();
    }
  }
  EXPECT_TRUE(over.isEmpty()) << over.join(QStringLiteral(", ")).toStdString();

  QLabel* version = nullptr;
  for (QLabel* l : m.statusBar()->findChildren<QLabel*>())
    if (l->text().startsWith(QStringLiteral("Версия "))) version = l;
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->isVisible());
  // Maps the label's right edge into the window, where it may be at most 900.
  EXPECT_LE(version->mapTo(&m, QPoint(version->width(), 0)).x(), m.width());
}

namespace {

// Qt's own dialogs speak the program's language, whatever the machine's.
TEST(UserPath, QtsOwnDialogsAreRussian) {
  RealProgram p;
  ASSERT_TRUE(p.started());
  QFileDialog open(&p.main(), QString(), p.dataDir());
  // Qt's own dialog is required: a native one would hold no QDialogButtonBox and would take its
  // words from the system.
  open.setOption(QFileDialog::DontUseNativeDialog);
  open.setAcceptMode(QFileDialog::AcceptOpen);
  EXPECT_EQ(open.windowTitle(), QStringLiteral("Открыть"));
  auto* box = open.findChild<QDialogButtonBox*>();
  ASSERT_TRUE(box);
  // The ampersand marks the keyboard shortcut and is removed so that only the visible word is
  // compared.
  EXPECT_EQ(box->button(QDialogButtonBox::Open)->text().remove('&'), QStringLiteral("Открыть"));
  EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
  // The kind of a folder in its list.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(p.dataDir())), QStringLiteral("Папка"));

  // Standard buttons get their texts on construction, so the box is never shown and needs no
  // answer.
  QMessageBox ask(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(ask.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Да"));
  EXPECT_EQ(ask.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Нет"));
}

}  // namespace

// The event card corrected and saved: the status line at once names the
// event as saved, before any other node is chosen.
TEST(UserPath, StatusLineShowsTheEventAsSavedFromItsCard) {
  QString eventKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(QStringLiteral("Кубок"), {{"EVENT_CITY", QStringLiteral("Тверь")},
                                                {"EVENT_PLACE", QStringLiteral("Дворец спорта")}});
    ev.day(QStringLiteral("1-й день"));
    eventKey = ev.key;
  });
  ASSERT_TRUE(p.started());
  auto* status = p.main().findChild<QLabel*>(QStringLiteral("sbDatabase"));
  ASSERT_NE(status, nullptr);
  p.clickNode(eventKey);
  // Confirms the old city and place are displayed first, so the later text can only come from the
  // save.
  ASSERT_TRUE(status->text().endsWith(QStringLiteral(", Тверь, Дворец спорта")))
      << status->text().toStdString();

  bool saved = false;
  // The card is modal and can hold up the code that opened it, so a timer started beforehand works
  // it from inside the event loop.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* card = dynamic_cast<event::frmEvent*>(QApplication::activeModalWidget());
    if (!card || !card->isVisible()) return;
    // Stopped before the clicks so that a tick during them cannot enter this code again. A stopped
    // timer also tells the test that the card was found.
    poll.stop();
    card->Combo1->setEditText(QStringLiteral("Казань"));
    card->Combo2->setEditText(QStringLiteral("Арена"));
    support::clickAt(card->Command1[0]);
    // Read between the two clicks, while the card is still at hand, to catch a status line that is
    // refreshed only later.
    saved = status->text().contains(QStringLiteral(", Казань, Арена"));
    support::clickAt(card->Command1[1]);
  });
  poll.start();
  p.clickNode(eventKey, Qt::RightButton);
  ASSERT_TRUE(RealProgram::clickPopupItem(QStringLiteral("mnuEventEdit")));
  // Waits up to 200 rounds of 20 ms, about four seconds, keeping events running meanwhile.
  for (int i = 0; i < 200 && poll.isActive(); ++i) QTest::qWait(20);
  ASSERT_FALSE(poll.isActive()) << "the card did not open";
  EXPECT_TRUE(saved) << "right after the save: " << status->text().toStdString();
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("Кубок ")) &&
              status->text().contains(QStringLiteral(", Казань, Арена")))
      << status->text().toStdString();
  EXPECT_TRUE(p.dialogs.messages().isEmpty()) << p.dialogs.messages().join('|').toStdString();
}
