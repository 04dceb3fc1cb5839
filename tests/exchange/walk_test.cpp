#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

#include <QLabel>
#include <QScreen>
#include "app/frmmain.h"
#include "core/app.h"
#include "core/readbook.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "exchange/format.h"
#include "exchange/frmeventload.h"
#include "exchange/frmeventunload.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/escape.h"
#include "support/filledevent.h"
#include "support/layoutcheck.h"
#include "support/printers.h"
#include "support/wait.h"
#include "support/zipfile.h"

// In the real program: a group selected in the tree, "Выгрузить
// соревнование" from the menu, "Выгрузить" clicked in the window; the
// event's workbook lies in the data folder.
TEST(EventUnloadProgram, MenuExportsTheSelectedEvent) {
  QString groupKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(QStringLiteral("Кубок города"));
    auto g = ev.day(QStringLiteral("1-й день")).group(QStringLiteral("Юниорки"));
    g.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Анна"), 1);
    groupKey = g.key;
    b.event(QStringLiteral("Другое"));
  });
  ASSERT_TRUE(p.started());
  p.clickNode(groupKey);
  p.dialogs.answer(platform::Answer::No);  // do not open the file
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<exchange::frmEventUnload*>(QApplication::activeModalWidget());
    if (!w) return;
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Кубок города"));
    support::clickAt(w->Command1[0], Qt::LeftButton);
    clicked = true;
  });
  p.main().action(QStringLiteral("mnuUnloadEvent"))->trigger();
  ASSERT_TRUE(clicked);
  const QString file = QDir(p.dataDir()).filePath(QStringLiteral("Кубок города.xlsx"));
  office::SheetReader r;
  ASSERT_EQ(r.open(file).message, QString());
  EXPECT_EQ(r.sheetCount(), 9);
  EXPECT_EQ(r.text(6, 2, 1 + data::tableDef(data::Table::GIRLS).indexOf(fld::GIRL_NAME)),
            QStringLiteral("Анна"));
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_TRUE(
      p.dialogs.messages().last().startsWith(QStringLiteral("Выгрузка успешно завершена.")));
}

// In the real program: "Загрузить соревнование" from the menu, the exported
// workbook chosen and "Загрузить" clicked; the tree shows the second event
// selected, its day open down to the group.
TEST(EventLoadProgram, MenuLoadsAWorkbookAsANewEvent) {
  QString eventKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(QStringLiteral("Кубок города"));
    ev.day(QStringLiteral("1-й день"))
        .group(QStringLiteral("Юниорки"))
        .flow(QStringLiteral("Поток 1"))
        .girl(QStringLiteral("Анна"), 1);
    eventKey = ev.key;
  });
  ASSERT_TRUE(p.started());
  const QString file = QDir(p.dataDir()).filePath(QStringLiteral("Кубок.xlsx"));
  {
    office::Workbook wb;
    exchange::writeEvent(core::db(), eventKey, wb);
    ASSERT_TRUE(wb.save(file));
  }
  p.dialogs.answerFile(file);
  bool clicked = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<exchange::frmEventLoad*>(QApplication::activeModalWidget());
    if (!w) return;
    support::clickAt(w->Command2, Qt::LeftButton);
    support::clickAt(w->Command1[0], Qt::LeftButton);
    clicked = true;
  });
  p.main().action(QStringLiteral("mnuLoadEvent"))->trigger();
  ASSERT_TRUE(clicked);
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_EQ(p.dialogs.messages().last(),
            QStringLiteral("Загрузка соревнования 'Кубок города' успешно завершена."));
  EXPECT_EQ(core::db().count(data::Table::EVENTS), 2);
  const QString selected = p.main().SelectedKey();
  EXPECT_NE(selected, eventKey);
  QTreeWidgetItem* node = p.node(selected);
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->text(0).startsWith(QStringLiteral("Кубок города")));
  ASSERT_EQ(node->childCount(), 1);
  EXPECT_TRUE(node->isExpanded());
  EXPECT_TRUE(node->child(0)->isExpanded());
  EXPECT_EQ(node->child(0)->child(0)->childCount(), 1);
}

// In the real program: "Загрузить соревнование" from the menu, an event's
// workbook that takes seconds to read chosen. An Escape pressed and held
// right after the choice, which reads nothing, closes nothing. Then
// "Загрузить" clicked and Escape pressed in the window the user is in:
// right after the click, later before the read shows its window, and as it
// shows (the load window, now blocked, still has the focus), and while the
// rows are written (to the window that has the focus, or takes it: the load
// window, or the step's window once it shows). Each time the load stops,
// says so and writes nothing, and the window stays open (not timed: a busy
// machine stretches how long that takes). Clicked once more without a stop,
// the load writes the event.
TEST(EventLoadProgram, EscapeAsTheReadStartsStopsTheLoad) {
  QString source;
  RealProgram p([&](data::Database& db) { source = support::addFilledEvent(db, 8000); });
  ASSERT_TRUE(p.started());
  const QString file = QDir(p.dataDir()).filePath(QStringLiteral("Большое.xlsx"));
  {
    office::Workbook wb;
    exchange::writeEvent(core::db(), source, wb);
    ASSERT_TRUE(wb.save(file));
  }
  const QString stopped =
      QStringLiteral("Загрузка соревнования прервана. В базу данных ничего не записано.");
  const struct {
    const char* what;
    int afterMs;  // -1: as the read window shows
  } rounds[] = {{"at once", 0}, {"after 50 ms", 50}, {"after 300 ms", 300}, {"as it shows", -1}};
  const auto walk = [&](exchange::frmEventLoad& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    p.dialogs.answerFile(file);
    support::clickAt(w.Command2, Qt::LeftButton);
    // Held down from just after the choice: a press, its repeats, the release.
    QWindow* win = QGuiApplication::focusWindow();
    ASSERT_EQ(win, w.windowHandle());
    QTest::simulateEvent(win, true, Qt::Key_Escape, Qt::NoModifier, QString(), false);
    for (int i = 0; i < 3; ++i) {
      QTest::qWait(30);
      QTest::simulateEvent(win, true, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    }
    QTest::simulateEvent(win, false, Qt::Key_Escape, Qt::NoModifier, QString(), false);
    QTest::qWait(50);
    ASSERT_TRUE(w.isVisible());
    support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
    for (const auto& round : rounds) {
      SCOPED_TRACE(round.what);
      const qsizetype said = p.dialogs.messages().size();
      QPointer<QWindow> focused;
      bool pressed = false;
      const auto press = [&] {
        focused = QGuiApplication::focusWindow();
        pressed = true;
        QTest::keyClick(focused, Qt::Key_Escape);
      };
      std::unique_ptr<support::AsShown> asShown;
      if (round.afterMs >= 0)
        QTimer::singleShot(round.afterMs, press);
      else
        asShown = std::make_unique<support::AsShown>(QStringLiteral("ReadProgress"), press);
      support::clickAt(w.Command1[0], Qt::LeftButton);
      ASSERT_TRUE(pressed);
      EXPECT_EQ(focused, w.windowHandle());
      ASSERT_EQ(p.dialogs.messages().size(), said + 1);
      EXPECT_EQ(p.dialogs.messages().last(), stopped);
      EXPECT_EQ(core::db().count(data::Table::EVENTS), 1);
      QTest::qWait(50);
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.Command1[0]->isEnabled());
    }
    {
      SCOPED_TRACE("while the rows are written");
      const qsizetype said = p.dialogs.messages().size();
      bool pressed = false;
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (pressed || !w.Frame3->title().startsWith(QStringLiteral("Загрузка таблицы"))) return;
        pressed = true;
        support::sendEscape(&w, true);
        support::sendEscape(&w, false);
      });
      watch.start(5);
      support::clickAt(w.Command1[0], Qt::LeftButton);
      watch.stop();
      ASSERT_TRUE(pressed);
      ASSERT_EQ(p.dialogs.messages().size(), said + 1);
      EXPECT_EQ(p.dialogs.messages().last(), stopped);
      EXPECT_EQ(core::db().count(data::Table::EVENTS), 1);
      EXPECT_EQ(core::db().count(data::Table::GIRLS), 8000);
      QTest::qWait(50);
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.Command1[0]->isEnabled());
      support::waitUntil([] { return !core::escapeHeldBack(); }, 5000);
    }
    support::clickAt(w.Command1[0], Qt::LeftButton);
  };
  exchange::frmEventLoad* w = nullptr;
  bool walked = false;
  support::whenShown(
      [&]() -> QWidget* {
        return w = dynamic_cast<exchange::frmEventLoad*>(QApplication::activeModalWidget());
      },
      [&] {
        walk(*w);
        walked = true;
      });
  ASSERT_TRUE(p.clickMenuItem(QStringLiteral("Администрирование"), QStringLiteral("mnuLoadEvent")));
  ASSERT_TRUE(walked);
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_EQ(p.dialogs.messages().last(),
            QStringLiteral("Загрузка соревнования 'Кубок города' успешно завершена."));
  EXPECT_EQ(core::db().count(data::Table::EVENTS), 2);
  EXPECT_EQ(core::db().count(data::Table::GIRLS), 2 * 8000);
  QElapsedTimer clock;
  clock.start();
  while (core::stoppedReadsRunning() > 0 && clock.elapsed() < 10000) QTest::qWait(10);
}

// In the real program: the export of 12,000 records; while the closing
// question is open the window keeps the width it opened with and each of
// its progress labels, found at its place, shows its whole text.
TEST(EventUnloadProgram, WindowKeepsItsWidthAndShowsTheWholeLine) {
  RealProgram p([&](data::Database& db) {
    data::Transaction tx(db);
    const auto ev = data::addTreeRow(db, data::Table::EVENTS, u'R', QString(),
                                     {{fld::EVENT_FULLNAME, QStringLiteral("Кубок города")}});
    const auto day = data::addTreeRow(db, data::Table::DATES, u'D', ev.fullKey, {});
    const auto grp = data::addTreeRow(db, data::Table::FLOWS, u'F', day.fullKey, {});
    const auto flow = data::addTreeRow(db, data::Table::SUBFLOWS, u'S', grp.fullKey, {});
    for (int i = 0; i < 11996; ++i)
      data::addTreeRow(db, data::Table::GIRLS, u'G', flow.fullKey,
                       {{fld::GIRL_NAME, QStringLiteral("Участница %1").arg(i)}});
    tx.commit();
  });
  ASSERT_TRUE(p.started());
  p.clickNode(core::db().first(data::Table::EVENTS)->text(fld::EVENT_KEY));
  p.dialogs.answer(platform::Answer::No);  // do not open the file
  p.dialogs.holdOpen(200);
  int opened = 0;
  bool looked = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<exchange::frmEventUnload*>(QApplication::activeModalWidget());
    if (!w) return;
    opened = w->width();
    // Looked at while the question is open, over the finished window.
    auto* poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, w, [&, w, poll] {
      if (p.dialogs.openNow() == 0) return;
      poll->stop();
      looked = true;
      EXPECT_EQ(w->width(), opened);
      EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("Выгружено 12000 записей из 12000"));
      for (QLabel* l : w->Label1) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QPoint centre = l->mapToGlobal(l->rect().center());
        EXPECT_EQ(QApplication::widgetAt(centre), l);
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
      }
      EXPECT_EQ(support::cutTexts(*w), QStringList());
      EXPECT_EQ(support::outside(*w, w->screen()->availableGeometry()), QStringList());
    });
    poll->start(10);
    support::clickAt(w->Command1[0], Qt::LeftButton);
  });
  p.main().action(QStringLiteral("mnuUnloadEvent"))->trigger();
  EXPECT_TRUE(looked);
  EXPECT_GT(opened, 0);
}
