#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "realprogram.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

using data::Table;
using support::Sport;

namespace {

// A group of two flows, one entry each... and a second entry in the first
// flow; beside it a men's group with one entry.
struct Buttons : ::testing::Test {
  QString event, emptyDay, group, flow1, flow2, men, anna, vera, oleg, ofp, olga, inna;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto ev = b.event(QStringLiteral("Кубок"));
      const auto day = ev.day(QStringLiteral("1-й день"));
      emptyDay = ev.day(QStringLiteral("2-й день")).key;
      event = ev.key;
      const auto g = day.group(QStringLiteral("Юниорки"), Sport::Rhythmic,
                               {{"FLOW_DATE", QStringLiteral("12.03.2026")}});
      const auto f1 = g.flow(QStringLiteral("Поток 1"));
      const auto f2 = g.flow(QStringLiteral("Поток 2"));
      anna = f1.girl(QStringLiteral("Анна"), 1, {{"GIRL_V1", 1}}).key;
      vera = f1.girl(QStringLiteral("Вера"), 2, {{"GIRL_V1", 1}}).key;
      f2.girl(QStringLiteral("Дарья"), 3);
      // The men judge the day before.
      const auto m = day.group(QStringLiteral("Юноши"), Sport::Men,
                               {{"FLOW_DATE", QStringLiteral("11.03.2026")}});
      oleg =
          m.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Олег"), 1, {{"GIRL_V1", 1}}).key;
      // Fitness tests the day after.
      const auto o = day.group(QStringLiteral("ОФП"), Sport::Fitness,
                               {{"FLOW_DATE", QStringLiteral("13.03.2026")}, {"FLOW_OFP_N", 3}});
      const auto of = o.flow(QStringLiteral("Поток 1"));
      olga = of.girl(QStringLiteral("Ольга"), 1, {{"GIRL_RESULT_OFP1", 6.0}}).key;
      inna = of.girl(QStringLiteral("Инна"), 2, {{"GIRL_RESULT_OFP1", 7.0}}).key;
      ofp = o.key;
      group = g.key;
      flow1 = f1.key;
      flow2 = f2.key;
      men = m.key;
    });
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  QTreeWidget* list() { return p->main().lvListView; }
  QString selectedNode() {
    QTreeWidgetItem* n = p->main().treeView()->currentItem();
    return n ? tree::nodeKey(n) : QString();
  }
  QString currentEntry() {
    QTreeWidgetItem* r = list()->currentItem();
    return r ? r->text(tree::colKey) : QString();
  }
  void press(int i) {
    auto* b = p->main().findChild<QPushButton*>(QStringLiteral("Command1(%1)").arg(i));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible());
    support::clickAt(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  QLineEdit* cell(const char* array, int i) {
    return p->main().findChild<QLineEdit*>(
        QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  // A click on the row; with Ctrl selected rows are added or taken away.
  void pressRow(const QString& key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (list()->topLevelItem(i)->text(tree::colKey) == key) {
        const QRect r = list()->visualItemRect(list()->topLevelItem(i));
        support::clickAt(list()->viewport(), Qt::LeftButton, m,
                         QPoint(list()->viewport()->width() / 2, r.center().y()));
        QCoreApplication::processEvents();
      }
  }
  void clickRow(const QString& key) {
    pressRow(key);
    ASSERT_EQ(currentEntry(), key);
  }
  void ctrlClickRow(const QString& key) { pressRow(key, Qt::ControlModifier); }
  void type(const char* array, int i, const char* text) {
    QLineEdit* c = cell(array, i);
    ASSERT_TRUE(c && c->isEnabled());
    support::clickAt(c, Qt::LeftButton);
    QTest::keyClicks(c, QString::fromLatin1(text));
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // The rope row of the entry shown, typed with real keys: two D, two A and
  // two E judges and a penalty (one A and one E judge give no score).
  void judgeRope() {
    for (auto [array, i, text] : {std::tuple{"Text1", 5, "45"},
                                  {"Text1", 6, "43"},
                                  {"Text8", 5, "03"},
                                  {"Text8", 6, "04"},
                                  {"Text2", 5, "05"},
                                  {"Text2", 6, "05"},
                                  {"Text6", 1, "03"}})
      type(array, i, text);
  }
  QString shownKey() { return scoring::ScorePanel::get()->ShownKey; }
  QString headLine() { return find<QLabel>(QStringLiteral("Label6(1)"))->text(); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return p->main().findChild<T*>(name);
  }
  // Right-clicks `opener`, then clicks the item in the popup that opens.
  void popupItem(QWidget* opener, const char* item) {
    ASSERT_TRUE(opener);
    support::clickAt(opener, Qt::RightButton, Qt::NoModifier, opener->rect().center());
    QCoreApplication::processEvents();
    QAction* a = core::popupHost()->item(QString::fromLatin1(item));
    ASSERT_TRUE(a) << item;
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(m) << item;
    ASSERT_TRUE(m->actions().contains(a)) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    support::clickAt(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
    QCoreApplication::processEvents();
  }
  // The column captions of the rhythmic panel open the all-marks popup.
  void allMarks(const char* item) { popupItem(find(QStringLiteral("Label3(12)")), item); }
  double stored(const QString& key) {
    const auto g = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
    return g ? g->real(fld::GIRL_RESULT) : -1;
  }
};

}  // namespace

TEST_F(Buttons, FlowAndParticipantButtonsStopAtTheEnds) {
  p->clickNode(flow1);
  ASSERT_EQ(selectedNode(), flow1);
  press(0);  // the first flow has no previous flow
  EXPECT_EQ(selectedNode(), flow1);
  press(1);
  EXPECT_EQ(selectedNode(), flow2);
  press(1);  // nor the last a next one
  EXPECT_EQ(selectedNode(), flow2);
  press(0);
  EXPECT_EQ(selectedNode(), flow1);

  clickRow(anna);
  press(2);
  EXPECT_EQ(currentEntry(), anna);
  press(3);
  EXPECT_EQ(currentEntry(), vera);
  EXPECT_EQ(list()->selectedItems().size(), 1);
  auto* line = p->main().findChild<QLabel*>(QStringLiteral("Label6(1)"));
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("Вера"))) << line->text().toStdString();
  press(3);
  EXPECT_EQ(currentEntry(), vera);
  support::shot(p->main(), QStringLiteral("panel_buttons"));
}

TEST_F(Buttons, AllMarksCopiedToAnotherEntryButNotToAMensGroup) {
  platform::ScriptedDialogs dialogs;
  p->clickNode(group);
  clickRow(anna);
  judgeRope();
  // D 4.5 + 4.3, A 10 - 0.35, E 10 - 0.5, less the 0.3 penalty.
  const double annas = stored(anna);
  ASSERT_NEAR(annas, 27.65, 1e-6);
  EXPECT_EQ(stored(vera), 0);

  allMarks("mnuCopyAllMarks");
  clickRow(vera);
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
  allMarks("mnuPasteAllMarks");
  EXPECT_EQ(cell("Text1", 5)->text(), QStringLiteral("4.50"));
  EXPECT_DOUBLE_EQ(stored(vera), annas);
  support::shot(p->main(), QStringLiteral("panel_pasted"));
  // Pasted once through the menu.
  EXPECT_FALSE(core::popupHost()->item(QStringLiteral("mnuPasteAllMarks"))->isEnabled());

  // Copied again, offered to a men's group: refused, nothing written.
  allMarks("mnuCopyAllMarks");
  p->clickNode(men);
  clickRow(oleg);
  dialogs.clear();
  const auto res = support::snapshot(core::db(), Table::RES);
  const auto girls = support::snapshot(core::db(), Table::GIRLS);
  allMarks("mnuPasteAllMarks");
  EXPECT_EQ(support::snapshot(core::db(), Table::RES), res);
  EXPECT_EQ(support::snapshot(core::db(), Table::GIRLS), girls);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("другой дисциплины")));
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
  EXPECT_EQ(stored(oleg), 0);

  // Deleting Vera's marks through the button: "Да" empties every row.
  p->clickNode(group);
  clickRow(vera);
  dialogs.answer(platform::Answer::Yes);
  auto place = [](const QString& key) {
    return core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key))->value(fld::GIRL_POS);
  };
  EXPECT_EQ(place(vera).toInt(), 1);  // level with Anna
  press(7);
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
  EXPECT_EQ(stored(vera), 0);
  // Ranked again: Anna alone in first place.
  EXPECT_EQ(place(anna).toInt(), 1);
  EXPECT_NE(place(vera).toInt(), 1);
}

TEST_F(Buttons, CoversOpenTheFirstGroupOfTheSection) {
  p->clickNode(event);
  QWidget* cover = find(QStringLiteral("Picture5"));
  ASSERT_TRUE(cover);
  ASSERT_TRUE(cover->isVisible());
  support::shot(p->main(), QStringLiteral("panel_covers"));
  // The hint on the cover does what the cover does.
  support::clickAt(find(QStringLiteral("Label9")), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(selectedNode(), men);  // judged the day before
  EXPECT_FALSE(cover->isVisible());
  EXPECT_EQ(currentEntry(), oleg);

  p->clickNode(emptyDay);
  p->dialogs.clear();
  support::clickAt(find(QStringLiteral("Picture39")), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(p->dialogs.messages(),
            QStringList{QStringLiteral("В указанном разделе группы не найдены!")});
  EXPECT_EQ(selectedNode(), emptyDay);
}

TEST_F(Buttons, RowsChosenByKeysPicturesAndLabels) {
  p->clickNode(flow1);
  clickRow(anna);
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  ASSERT_TRUE(panel);
  auto current = [&] { return find<QLabel>(QStringLiteral("Label38"))->text(); };
  // The arrow keys on the panel itself: no row above the first.
  QWidget* p1 = find(QStringLiteral("Picture1"));
  support::clickAt(find(QStringLiteral("Picture7(0)")), Qt::LeftButton);
  EXPECT_EQ(panel->MarkIndex, 0);
  p1->setFocus();
  QTest::keyClick(p1, Qt::Key_Up);
  EXPECT_EQ(panel->MarkIndex, 0);
  QTest::keyClick(p1, Qt::Key_Down);
  EXPECT_EQ(panel->MarkIndex, 1);
  EXPECT_EQ(current(), QStringLiteral("Скакалка"));
  // A row's place label makes the row current; the total is no row.
  support::clickAt(find(QStringLiteral("Label4(5)")), Qt::LeftButton);
  EXPECT_EQ(panel->SMarkIndex, 2);
  support::clickAt(find(QStringLiteral("Label4(14)")), Qt::LeftButton);
  EXPECT_EQ(panel->MarkIndex, 7);
  EXPECT_EQ(panel->SMarkIndex, 2);
  // The row picture's popup: the row becomes current, its picture is copied.
  QGuiApplication::clipboard()->clear();
  popupItem(find(QStringLiteral("Picture7(3)")), "mnuCopyApp");
  EXPECT_EQ(panel->SMarkIndex, 3);
  EXPECT_EQ(panel->musIndex, 3);
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
  // The strip's popup on the first apparatus icon, as it opens.
  support::clickAt(find(QStringLiteral("Picture11(0)")), Qt::RightButton);
  if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    support::shot(*m, QStringLiteral("strip_popup"));
    m->close();
  }
  // Rhythmic gymnastics has its score sheet.
  EXPECT_TRUE(find(QStringLiteral("Command1(6)"))->isEnabled());
}

// With two rows selected the panel keeps the entry it showed, and every
// deletion question names that entry, whose marks are the ones that go.
TEST_F(Buttons, DeleteQuestionsNameTheEntryShown) {
  platform::ScriptedDialogs dialogs;
  p->clickNode(group);
  clickRow(anna);
  judgeRope();
  ASSERT_NEAR(stored(anna), 27.65, 1e-6);
  clickRow(vera);
  judgeRope();
  const double veras = stored(vera);
  ASSERT_NEAR(veras, 27.65, 1e-6);
  clickRow(anna);
  ctrlClickRow(vera);  // both selected, Vera the current row
  ASSERT_EQ(list()->selectedItems().size(), 2);
  EXPECT_EQ(shownKey(), anna);
  EXPECT_TRUE(headLine().startsWith(QStringLiteral("Анна")));

  dialogs.clear();
  dialogs.answer(platform::Answer::No);
  allMarks("mnuDelAllMarks");
  EXPECT_EQ(dialogs.messages(), QStringList(QStringLiteral("Удалить все оценки спортсмена Анна?")));

  // The rhythmic question names the current apparatus too: Anna's first
  // apparatus, the rope.
  dialogs.clear();
  dialogs.answer(platform::Answer::Yes);
  press(7);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0],
            QStringLiteral("Вы хотите удалить все результаты \"Анна\" или только выделенный вид "
                           "(Скакалка)?\r('Да' - все, 'Нет' - выделенный вид) "));
  EXPECT_EQ(stored(anna), 0);
  EXPECT_DOUBLE_EQ(stored(vera), veras);

  // Fitness tests, two rows selected: the question names the entry shown;
  // No keeps its results.
  p->clickNode(ofp);
  clickRow(olga);
  ctrlClickRow(inna);
  dialogs.clear();
  dialogs.answer(platform::Answer::No);
  press(7);
  EXPECT_EQ(dialogs.messages(),
            QStringList(QStringLiteral("Вы хотите удалить все результаты по ОФП спортмена "
                                       "\"Ольга\"?")));
  EXPECT_EQ(cell("Text11", 0)->text().toDouble(), 6.0);
}

// A Ctrl+click that takes the current row out of the selection moves the
// panel to the row still selected; taking the last one out leaves nothing
// loaded, so no mark can go anywhere.
TEST_F(Buttons, LoadFollowsTheSelection) {
  platform::ScriptedDialogs dialogs;
  p->clickNode(group);
  clickRow(anna);
  ctrlClickRow(vera);
  ASSERT_EQ(shownKey(), anna);  // two selected: the panel keeps Anna
  ctrlClickRow(vera);           // Vera, the current row, out again
  ASSERT_EQ(list()->selectedItems().size(), 1);
  ASSERT_EQ(list()->selectedItems()[0]->text(tree::colKey), anna);
  EXPECT_EQ(shownKey(), anna);
  EXPECT_EQ(currentEntry(), anna);
  EXPECT_TRUE(headLine().startsWith(QStringLiteral("Анна")));
  judgeRope();
  EXPECT_NEAR(stored(anna), 27.65, 1e-6);
  EXPECT_EQ(stored(vera), 0);

  // Anna out as well: nothing selected, nothing loaded.
  const auto girls = support::snapshot(core::db(), Table::GIRLS);
  const auto res = support::snapshot(core::db(), Table::RES);
  ctrlClickRow(anna);
  ASSERT_TRUE(list()->selectedItems().isEmpty());
  EXPECT_EQ(shownKey(), QString());
  EXPECT_EQ(headLine(), QString());
  EXPECT_FALSE(find(QStringLiteral("Picture1"))->isEnabled());
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
  dialogs.clear();
  press(7);
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(support::snapshot(core::db(), Table::GIRLS), girls);
  EXPECT_EQ(support::snapshot(core::db(), Table::RES), res);
}
