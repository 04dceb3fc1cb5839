#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "app/startup.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "tree/participantlist.h"

namespace {

// Left-clicks the row's text without letting the window process anything
// after it.
void clickAt(QTreeWidget* view, QTreeWidgetItem* it) {
  ASSERT_TRUE(it);
  view->scrollToItem(it);
  const QRect r = view->visualItemRect(it);
  support::clickAt(
      view->viewport(), Qt::LeftButton, Qt::NoModifier,
      QPoint(qMin(r.right() - 2, r.left() + view->iconSize().width() + 12), r.center().y()));
}

// The first column of the first row of `sql` on the data file, through a
// connection of its own, as another tool would run it.
QString plain(const QString& sql) {
  const QString path =
      QDir(qEnvironmentVariable("TARVEX_DATA_DIR")).filePath(QStringLiteral("VelskoDB.mdb"));
  sqlite3* h = nullptr;
  QString out;
  if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(h);
  return out;
}

QTreeWidgetItem* listRow(QTreeWidget* lv, const QString& key) {
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (lv->topLevelItem(i)->text(tree::colKey) == key) return lv->topLevelItem(i);
  return nullptr;
}

}  // namespace

// The check of the folded names, the tree's counts and the score panel come
// after the window's first paint. A group and an entry clicked before that,
// or after it, give the same window: the counts in the tree and the title, a
// folded name another tool emptied put right, and once judging is on the
// entry's lines, the cells laid out inside the panel, the board switch
// available.
TEST(StartPanel, ClicksBeforeOrAfterTheFirstPaintShowTheEntry) {
  for (RealProgram::Start start : {RealProgram::Start::Shown, RealProgram::Start::Whole}) {
    const bool early = start == RealProgram::Start::Shown;
    SCOPED_TRACE(early ? "clicked before the first paint" : "clicked after the start");
    QString group, anna;
    RealProgram p(
        [&](data::Database& db) {
          support::Builder b(db);
          const auto q = b.event(QStringLiteral("Кубок"))
                             .day(QStringLiteral("1-й день"))
                             .group(QStringLiteral("Юниорки"), support::Sport::Rhythmic,
                                    {{"FLOW_DATE", QStringLiteral("12.03.2026")}});
          const auto f = q.flow(QStringLiteral("Поток 1"));
          anna = f.girl(QStringLiteral("Анна"), 1,
                        {{"GIRL_DOB", QStringLiteral("2010")},
                         {"GIRL_CITY", QStringLiteral("Вельск")}})
                     .key;
          f.girl(QStringLiteral("Вера"), 2);
          group = q.key;
          // Another tool emptied her folded name.
          plain(QStringLiteral("UPDATE GIRLS SET GIRL_NAME_FOLD = '' WHERE GIRL_KEY = '%1'")
                    .arg(anna));
        },
        {}, {}, start);
    ASSERT_TRUE(p.started());
    app::frmMain& w = p.main();
    EXPECT_EQ(app::startPending(), early);
    clickAt(w.tvTreeView, p.node(group));
    ASSERT_EQ(w.lvListView->topLevelItemCount(), 2);
    clickAt(w.lvListView, listRow(w.lvListView, anna));
    ASSERT_EQ(w.lvListView->currentItem(), listRow(w.lvListView, anna));
    // Nothing processed yet: the panel is still to be built.
    EXPECT_EQ(app::startPending(), early);
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::startPending(); }, 5000));
    // The counts of athletes came after the first paint; the title that
    // names the event shows them as well.
    QString event;
    for (QTreeWidgetItem* n = p.node(group); n; n = n->parent()) event = n->text(0);
    EXPECT_EQ(event, QStringLiteral("Кубок (2)"));
    EXPECT_EQ(p.label(QStringLiteral("lblTitle(0)")), QStringLiteral("Кубок (2)"));
    // The start put the folded name right.
    EXPECT_EQ(
        plain(QStringLiteral("SELECT GIRL_NAME_FOLD FROM GIRLS WHERE GIRL_KEY = '%1'").arg(anna)),
        QStringLiteral("анна"));
    w.action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();

    QWidget* panel = w.findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isEnabled());
    auto* head = w.findChild<QLabel*>(QStringLiteral("Label6(1)"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->text(), QStringLiteral("Анна, 2010 г.р. , Вельск"));
    auto* date = w.findChild<QLabel*>(QStringLiteral("Label6(0)"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), QStringLiteral("Дата: 12.03.2026, Юниорки"));
    QLineEdit* d1 = w.findChild<QLineEdit*>(QStringLiteral("Text1(5)"));
    ASSERT_TRUE(d1);
    EXPECT_TRUE(d1->isVisible());
    const QRect cell(d1->mapTo(panel, QPoint(0, 0)), d1->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), panel->size()).contains(cell));
    auto* boards = w.findChild<QCheckBox*>(QStringLiteral("Check5"));
    ASSERT_TRUE(boards);
    EXPECT_TRUE(boards->isEnabled());
  }
}
