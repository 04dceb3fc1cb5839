/*
 * Drives the running program with real mouse clicks and checks what the tree, the message boxes
 * and the database then hold. A test seeds its database in the lambda given to RealProgram, picks
 * commands through popupItem, and queues its answers in p.dialogs before the click that raises the
 * question. One test makes a final through its window, with a timer working that window while
 * popupItem is still running. The other makes, remakes and deletes a results section, and measures
 * each step against row counts taken before the first.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/itemroles.h"
#include "core/popuphost.h"
#include "data/records.h"
#include "finals/frmmakefinal.h"
#include "platform/clock.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/printers.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A right click on the node and a click on the popup item `name`.
void popupItem(RealProgram& p, const QString& key, const char* name) {
  p.clickNode(key, Qt::RightButton);
  QAction* a = core::popupHost()->item(QString::fromLatin1(name));
  // A failed ASSERT returns from this helper alone, which is why it returns void; the calling test
  // goes on with its next line.
  ASSERT_TRUE(a) << name;
  // An action can belong to several menus, so the visible one among its associated objects is
  // taken: only there does the click below meet an item on the screen.
  QMenu* menu = nullptr;
  for (QObject* o : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o); m && m->isVisible()) menu = m;
  ASSERT_TRUE(menu) << "no popup shows " << name;
  ASSERT_TRUE(a->isVisible() && a->isEnabled()) << name;
  // actionGeometry() is in the menu's own coordinates, so the click goes to the menu at the centre
  // of the item's rectangle.
  support::clickAt(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
  QCoreApplication::processEvents();
}

// Finds the results section: the key of the event's first child whose key ends in "V". The text is
// empty when the event has no such child or is itself missing from the tree, which the loop's
// condition covers.
QString sectionOf(RealProgram& p, const QString& eventKey) {
  QTreeWidgetItem* ev = p.node(eventKey);
  for (int i = 0; ev && i < ev->childCount(); ++i) {
    const QString k = ev->child(i)->data(0, core::kNodeKeyRole).toString();
    if (k.endsWith(QLatin1Char('V'))) return k;
  }
  return QString();
}

// In the real program: the event's popup item opens the final-making window;
// a click on "Создать соревнование" makes the final, which the tree shows
// open down to its group.
TEST(FinalsInTheProgram, AFinalMadeWithRealClicksAppearsInTheTree) {
  // Filled in by the seeding lambda, which holds it by reference, so it is declared before the
  // program.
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
  // The window has to be found and used before popupItem returns, so a timer looks through the
  // top-level widgets every 10 ms. It is started ahead of the click that opens the window.
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [&shown, t] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<finals::frmMakeFinal*>(w); f && f->isVisible()) {
        // Stopped before the click, so that no later tick can find the window still visible and
        // press the button again.
        t->stop();
        shown = true;
        // With EVENT_PARENT "0" the second option is off and Text2 reads "-Все-". A source with
        // "1" has that option checked and an "8" there, as window_test.cpp checks.
        EXPECT_FALSE(f->Option1[1]->isEnabled());
        EXPECT_EQ(f->Text2->text(), S("-Все-"));
        // The event begins and ends on 01.03.2024; the date offered is the day after.
        EXPECT_EQ(f->DTPicker1->date(), QDate(2024, 3, 2));
        support::clickAt(f->Command1[0], Qt::LeftButton);
        return;
      }
  });
  t->start();
  // Queued now because the success message comes up while popupItem is still running.
  p.dialogs.answer(platform::Answer::Ok);
  popupItem(p, eventKey, "mnuMakeFinal");
  // The timer has no parent, so it is deleted by hand. This also ends the polling if the window
  // never appeared, as the handler writes to a local of this test.
  delete t;
  ASSERT_TRUE(shown);
  ASSERT_FALSE(p.dialogs.shown().empty());
  EXPECT_EQ(p.dialogs.shown().back().text, S("Соревнование \"Кубок\" создано успешно."));
  // The final's key is read from the tree's current item, so the test also requires the program to
  // have moved the selection off the source event.
  const QString finalKey =
      p.main().tvTreeView->currentItem()
          ? p.main().tvTreeView->currentItem()->data(0, core::kNodeKeyRole).toString()
          : QString();
  ASSERT_NE(finalKey, eventKey);
  QTreeWidgetItem* ev = p.node(finalKey);
  ASSERT_TRUE(ev);
  // Each child count is asserted before child(0) is used, since child() gives null for an index
  // that is not there.
  ASSERT_EQ(ev->childCount(), 1);
  EXPECT_TRUE(ev->isExpanded());
  ASSERT_EQ(ev->child(0)->childCount(), 1);
  EXPECT_TRUE(ev->child(0)->child(0)->text(0).contains(S("4 вида")));
}

// In the real program, through the tree's popups: "Распределить по
// категориям" on a day makes the results section with a group per class and
// grade, "Перераспределить" on the section makes it afresh, and "Удалить
// Итоги" removes it with everything beneath it.
TEST(FinalsInTheProgram, ClassifyReclassifyAndDeleteTheResultsSection) {
  // The clock in another year: the competition's year decides the classes.
  platform::setToday(QDate(2031, 6, 1));
  // Puts the clock back even when an ASSERT leaves the test early. Declared before the program, it
  // is destroyed after it, so the program spends its whole life in 2031.
  struct Back {
    ~Back() { platform::setToday(std::nullopt); }
  } back;
  QString eventKey, day2Key;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    auto ev = b.event(S("Кубок"), {{"EVENT_PARENT", S("0")},
                                   {"EVENT_START", S("01.03.2024")},
                                   {"EVENT_END", S("02.03.2024")}});
    eventKey = ev.key;
    ev.day(S("1-й день"), {{"DATE_VALUE", S("01.03.2024")}, {"DATE_N", 1}});
    auto d2 =
        ev.day(S("2-й день"), {{"DATE_VALUE", S("02.03.2024")}, {"DATE_N", 2}, {"DATE_ART", true}});
    day2Key = d2.key;
    auto f = d2.group(S("09:00-10:00 Группа: Команда"), support::Sport::Artistic,
                      {{"FLOW_ART_AGE_NUMBER", 11}})
                 .flow(S("П1"));
    // Ages come from the years alone: 2024 - 2014 = 10, 2024 - 2010 = 14 (the 13-15 class) and
    // 2024 - 2012 = 12 (the 12-13 class). Counted from the 2031 clock they would be 17, 21 and 19,
    // and the class names checked below would not come out.
    auto girl = [&](const char* name, const char* dob, const char* grade, bool boy, int n) {
      f.girl(S(name), n,
             {{"GIRL_DOB", S(dob)}, {"GIRL_CATEGORY", S(grade)}, {"GIRL_ART_BOY", boy}});
    };
    // Competition year 2024: Девушки (10 лет) КМС twice, Юниорки МС,
    // Юноши 2ю; Дина's grade fits no group.
    girl("Анна", "2014", "КМС", false, 1);
    // The grade in small letters must join "КМС": these two girls share one group, so four placed
    // entries make three groups.
    girl("Ева", "2014", "кмс", false, 2);
    girl("Галя", "2010", "МС", false, 3);
    girl("Борис", "2012", "2ю", true, 4);
    girl("Дина", "2014", "б/р", false, 5);
  });
  ASSERT_TRUE(p.started());
  data::Database& db = core::db();
  // Taken after the seeding and before the first command; every later count is stated relative to
  // these.
  const qint64 flows = db.count(data::Table::FLOWS), girls = db.count(data::Table::GIRLS);

  p.clickNode(day2Key);
  p.dialogs.answer(platform::Answer::Yes);
  popupItem(p, day2Key, "mnuCalcRes");
  // The question comes first and the report of those left out comes last, so at least two messages
  // are needed before either is read.
  ASSERT_GE(p.dialogs.messages().size(), 2);
  EXPECT_EQ(p.dialogs.messages()[0], S("Распределить по категориям всех участников соревнования?"));
  EXPECT_TRUE(p.dialogs.messages().last().contains(S("Дина, 2014, б/р")));
  const QString first = sectionOf(p, eventKey);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(p.node(first)->childCount(), 3);  // a group per class and grade
  QStringList groups;
  for (int i = 0; i < p.node(first)->childCount(); ++i) groups << p.node(first)->child(i)->text(0);
  // Joined into one text, so the checks below do not depend on the order of the groups.
  const QString all = groups.join('|');
  for (const char* c : {"Девушки (10 лет)", "Юниорки (13-15 лет)", "Юноши (12-13 лет)"})
    EXPECT_TRUE(all.contains(S(c))) << c << " in " << all.toStdString();
  EXPECT_EQ(db.count(data::Table::FLOWS), flows + 3);
  // The placed entries are added as new rows beside the originals: four of the five, without Дина.
  EXPECT_EQ(db.count(data::Table::GIRLS), girls + 4);

  // Drops the earlier messages, so that messages()[0] below is the new question.
  p.dialogs.clear();
  p.clickNode(first);
  p.dialogs.answer(platform::Answer::Yes);
  popupItem(p, first, "mnuReculcRes");
  ASSERT_FALSE(p.dialogs.messages().isEmpty());
  EXPECT_EQ(p.dialogs.messages()[0],
            S("Перераспределить по категориям всех участников соревнования?"));
  const QString second = sectionOf(p, eventKey);
  // A new key shows that the section was built again and not updated in place; the old key must no
  // longer lead to a node.
  EXPECT_NE(second, first);
  EXPECT_FALSE(p.node(first));
  // Had the old section stayed, the count would be flows + 6.
  EXPECT_EQ(db.count(data::Table::FLOWS), flows + 3) << "the old section is gone";
  EXPECT_EQ(db.count(data::Table::GIRLS), girls + 4);

  // "No" keeps the section; "Yes" removes its whole branch.
  p.dialogs.clear();
  p.clickNode(second);
  p.dialogs.answer(platform::Answer::No);
  popupItem(p, second, "mnuDelRes");
  // The whole list is compared, so after "No" not one further message may follow the question.
  EXPECT_EQ(p.dialogs.messages(), QStringList{S("Удалить итоги соревнований?")});
  EXPECT_TRUE(p.node(second));
  p.dialogs.answer(platform::Answer::Yes);
  popupItem(p, second, "mnuDelRes");
  EXPECT_FALSE(p.node(second));
  EXPECT_TRUE(sectionOf(p, eventKey).isEmpty());
  EXPECT_EQ(db.count(data::Table::FLOWS), flows);
  // The one row left is the seeded "П1"; those of the section went with it.
  EXPECT_EQ(db.count(data::Table::SUBFLOWS), 1);
  EXPECT_EQ(db.count(data::Table::GIRLS), girls);
  // With its node gone, the selection has to fall back to the event above it.
  EXPECT_EQ(p.main().SelectedKey(), eventKey);
}

}  // namespace
