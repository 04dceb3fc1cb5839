#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "data/records.h"
#include "finals/frmmakefinal.h"
#include "realprogram.h"
#include "support/builder.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// In the real program: the event's popup item opens the final-making window;
// a click on "Создать соревнование" makes the final, which the tree shows
// open down to its group.
TEST(FinalsInTheProgram, AFinalMadeWithRealClicksAppearsInTheTree) {
  QString eventKey;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("01.03.2024")}});
    eventKey = ev.key;
    auto f = ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}})
                 .group(S("09:00-10:00 Группа: 2012 г.р., КМС, 4 вида"), support::Sport::Rhythmic,
                        {{"FLOW_STEP_NUM", 7},
                         {"FLOW_V1", 2},
                         {"FLOW_V2", 3},
                         {"FLOW_V3", 4},
                         {"FLOW_V4", 5},
                         {"FLOW_V5", -1},
                         {"FLOW_V6", -1}})
                 .flow(S("Поток 1"));
    f.girl(S("Анна"), 1, {{"GIRL_POS", 2}, {"GIRL_DOB", S("2012")}});
    f.girl(S("Вера"), 2, {{"GIRL_POS", 1}, {"GIRL_DOB", S("2012")}});
  });
  ASSERT_TRUE(p.started());
  p.clickNode(eventKey);
  bool shown = false;
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [&shown, t] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<finals::frmMakeFinal*>(w); f && f->isVisible()) {
        t->stop();
        shown = true;
        EXPECT_FALSE(f->Option1[1]->isEnabled());
        EXPECT_EQ(f->Text2->text(), S("-Все-"));
        EXPECT_EQ(f->DTPicker1->date(), QDate(2024, 3, 2));
        QTest::mouseClick(f->Command1[0], Qt::LeftButton);
        return;
      }
  });
  t->start();
  p.dialogs.answer(platform::Answer::Ok);
  core::commands().run(core::cmd::frmMain_mnuMakeFinal_Click);
  delete t;
  ASSERT_TRUE(shown);
  ASSERT_FALSE(p.dialogs.shown().empty());
  EXPECT_EQ(p.dialogs.shown().back().text, S("Соревнование \"Кубок\" создано успешно."));
  const QString finalKey =
      p.main().tvTreeView->currentItem()
          ? p.main().tvTreeView->currentItem()->data(0, core::kNodeKeyRole).toString()
          : QString();
  ASSERT_NE(finalKey, eventKey);
  QTreeWidgetItem* ev = p.node(finalKey);
  ASSERT_TRUE(ev);
  ASSERT_EQ(ev->childCount(), 1);
  EXPECT_TRUE(ev->isExpanded());
  ASSERT_EQ(ev->child(0)->childCount(), 1);
  EXPECT_TRUE(ev->child(0)->child(0)->text(0).contains(S("4 вида")));
}

}  // namespace
