/*
 * Runs the real program end to end: each test seeds a small competition tree, picks a subflow in
 * the main window and opens a participant card or the group builder by key, mouse, command or
 * menu. Opening a card does not return until the card is closed, so what happens on it is scripted
 * in a timer callback queued beforehand. That callback copies what it sees into captured locals,
 * and the test checks them once the opening call is back. The group builder opens only after its
 * command has returned, so it is polled for instead.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/frmlist.h"
#include "participants/frmgirl.h"
#include "realprogram.h"
#include "support/click.h"
#include "support/shots.h"
#include "support/typing.h"

using data::Table;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using support::typeText;

// In the real program: Enter on a row of the participant list
// opens the card on that entry, laid out for the group's discipline.
TEST(CardInTheProgram, EnterOnAnEntryOpensItsCard) {
  // Filled while the database is seeded and needed again to find the node in the tree, so it lives
  // outside the lambda.
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    // Rows are added from the top down, because each child is attached through the full key of a
    // parent that must already exist.
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    // These flow fields set the discipline that the card lays itself out for. The count of enabled
    // rows at the end depends on them.
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("Мужчины")},
                                     {"FLOW_MAN", true},
                                     {"FLOW_MAN_CAT", 1},
                                     {"FLOW_GROUP", 1}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    // The entry is stored as a group, which is why the title expected below says "Карточка
    // команды".
    data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                     {{"GIRL_NAME", S("Иванов - Петров")},
                      {"GIRL_CITY", S("Тверь")},
                      {"GIRL_START_N", 1},
                      {"GIRL_PERFORM", true},
                      {"GIRL_IS_GROUP", 1}});
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  // Exactly the one seeded entry must be listed, since the steps below take row 0 without looking
  // further.
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  QString title, name;
  // Starts at -1 so that a count that was never made cannot pass for a card with no open rows.
  int openRows = -1;
  bool seen = false;
  // Queued before the key press, because the press leads into the card and the test gets no turn
  // until the card closes. The shot fires once only: if events ran before the card existed, it
  // would be spent on a null card and `seen` would stay false.
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    // An assertion here would leave only the lambda, so a missing card is reported through `seen`,
    // which the test body asserts.
    if (!card) return;
    seen = true;
    title = card->windowTitle();
    name = card->Text1[1]->text();
    openRows = 0;
    // Each enabled field adds 1 and each disabled one 0, so the sum is the number of rows open for
    // input.
    for (QLineEdit* t : card->Text2) openRows += t->isEnabled();
    // Closing the card lets the key press that opened it return.
    card->close();
  });
  QTreeWidgetItem* row = lv->topLevelItem(0);
  lv->setCurrentItem(row);
  // In the row, within what the list shows of it.
  support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                   QPoint(lv->viewport()->width() / 2, lv->visualItemRect(row).center().y()));
  QTest::keyClick(lv, Qt::Key_Return);
  QCoreApplication::processEvents();
  // Checked first, since the title, name and count mean nothing if the callback found no card.
  ASSERT_TRUE(seen);
  EXPECT_EQ(title, S("Карточка команды Иванов - Петров"));
  EXPECT_EQ(name, S("Тверь"));
  EXPECT_EQ(openRows, 2) << "a men's mixed pair";
  p.close();
}

// A double click on an entry opens its card; what is typed there and saved
// with the save button reaches the database and the list, and the card
// closes without a question.
TEST(CardInTheProgram, DoubleClickOpensTheCardTypedChangesAreSaved) {
  QString flowKey, key;
  RealProgram p([&](data::Database& db) {
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Дети")},
                                     {"FLOW_V1", 1},
                                     {"FLOW_V2", 2},
                                     {"FLOW_V3", 6}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    // The key is kept to read this row back after the save. No city is seeded, so "Клин" can only
    // come from the typing.
    key = data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                           {{"GIRL_NAME", S("Анна")},
                            {"GIRL_DOB", "2014"},
                            {"GIRL_V1", 2},
                            {"GIRL_V2", 1},
                            {"GIRL_RESULT_V2", 8.35},
                            {"GIRL_POS_V2", 1},
                            {"GIRL_START_N", 1},
                            {"GIRL_PERFORM", true}})
              .key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  // `closed` is set inside the callback, where the card pointer is at hand, and checked after the
  // double click has returned.
  bool seen = false, closed = false;
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen = true;
    // Ticked only for the two pictures and cleared again before anything is typed or saved.
    card->Check5->setChecked(true);
    // The order 2, 0 leaves tab 0 in front for the typing that follows.
    for (int tab : {2, 0}) {
      card->SSTab1->setCurrentIndex(tab);
      support::shot(*card, QStringLiteral("frmGirl-program-tab%1").arg(tab));
    }
    card->Check5->setChecked(false);
    card->Text1[1]->setFocus();
    typeText(card->Text1[1], S("Клин"));
    // Save first, then close. With the change already stored, the second click must close the card
    // with no question, which the empty message list confirms below.
    support::clickAt(card->Command1[0], Qt::LeftButton);
    support::clickAt(card->Command1[1], Qt::LeftButton);
    closed = !card->isVisible();
  });
  // On the name: the row's own centre lies past the viewport's right edge
  // (34 columns), where the view takes no double click.
  QTreeWidgetItem* row = lv->topLevelItem(0);
  // The x is the left edge of column 0 plus half its width, so a column starting at 0 and 200 wide
  // gives 100. The y is the middle of the row.
  const QPoint at(lv->header()->sectionViewportPosition(0) + lv->header()->sectionSize(0) / 2,
                  lv->visualItemRect(row).center().y());
  // A list scrolled sideways could put the column outside the viewport, and the click would then
  // miss. Stopping here names the cause better than a card that did not open.
  ASSERT_TRUE(lv->viewport()->rect().contains(at));
  support::doubleClickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
  ASSERT_TRUE(seen) << "the double click opened no card";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(p.dialogs.messages().isEmpty()) << p.dialogs.messages().join('|').toStdString();
  // Read afresh from the database by key, so the check does not lean on what the card or the list
  // holds in memory.
  const auto r = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->text(fld::GIRL_CITY), S("Клин"));
  // Column 3 shows the city. The list has to pick up the change by itself, as the flow is not
  // selected again.
  EXPECT_EQ(lv->topLevelItem(0)->text(3), S("Клин"));
  p.close();
}

// A new entry of the selected flow: after the save the list shows it
// numbered and selected, the card stays open on it, and the flow's caption
// counts it.
TEST(CardInTheProgram, ANewEntryIsListedNumberedAndCounted) {
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Дети")}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    // One entry numbered 1 is already there, so the new one has to become number 2 of 2.
    data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                     {{"GIRL_NAME", S("Анна")}, {"GIRL_START_N", 1}, {"GIRL_PERFORM", true}});
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  bool seen = false, open = false;
  QString label, key;
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen = true;
    card->Text1[0]->setFocus();
    typeText(card->Text1[0], S("Дина"));
    card->Combo1[1]->setEditText(QStringLiteral("2015"));
    support::clickAt(card->Command1[0], Qt::LeftButton);
    // Visibility, position label and key are all read between the save and the close: before the
    // save the entry is not stored, and after the close the card no longer shows it.
    open = card->isVisible();
    label = card->Label13->text();
    key = card->EntryKey;
    support::clickAt(card->Command1[1], Qt::LeftButton);
  });
  // The command comes back only after the callback has closed the card, so its results can be
  // checked on the next line.
  core::commands().run(core::cmd::NewGirl);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(open) << "the save keeps the card open";
  EXPECT_EQ(label, S("2-я из 2"));
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  QTreeWidgetItem* sel = lv->currentItem();
  ASSERT_NE(sel, nullptr);
  // Column 9 carries the entry's key and column 6 its start number. Comparing with the card's
  // `EntryKey` proves that the selected row is the one just saved, not the seeded one.
  EXPECT_EQ(sel->text(9), key);
  EXPECT_EQ(sel->text(6), "2");
  // The caption ends with the number of entries: one seeded and one added give "(2)".
  EXPECT_TRUE(p.node(flowKey)->text(0).endsWith(QStringLiteral("(2)")))
      << p.node(flowKey)->text(0).toStdString();
  p.close();
}

// "Создать группу" in the File menu with a flow selected: once the
// command has returned, the builder opens for the day two levels up.
TEST(CardInTheProgram, TheFileMenuOpensTheBuilderForTheDayOfTheSelection) {
  // Both keys are needed: the subflow's to make the selection, the day's to compare with. The path
  // up is subflow, flow, day, hence two levels.
  QString flowKey, dayKey;
  RealProgram p([&](data::Database& db) {
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    dayKey = d.key;
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Дети")}});
    flowKey = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                               {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}})
                  .key;
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QAction* load = p.main().action(QStringLiteral("mnuFileLoad"));
  ASSERT_NE(load, nullptr);
  QString selected;
  int opened = 0;
  // A repeating timer, not a single shot: the builder appears at some later turn of the event
  // loop, and a single shot could fire too early and find nothing.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* w = core::Card::current<groups::frmList>()) {
      ++opened;
      // The selection is read while the builder is open. By then it must have moved from the
      // subflow to the day.
      selected = core::mainWindow()->SelectedKey();
      // Closed in the same tick, so that the next tick does not count the same window again.
      w->close();
    }
  });
  watch.start(10);
  load->trigger();
  EXPECT_EQ(opened, 0) << "not before the command has returned";
  // Waits in steps of 10 ms, at most 100 of them, so a builder that never opens fails the test
  // after about a second instead of hanging it.
  for (int i = 0; i < 100 && opened == 0; ++i) QTest::qWait(10);
  watch.stop();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(selected, dayKey);
  p.close();
}

// The card's arrows move the main list's selection and show its entry.
TEST(CardInTheProgram, TheArrowsStepThroughTheList) {
  QString flowKey;
  RealProgram p([&](data::Database& db) {
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Дети")}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    // Counts up with the names, so Анна, Вера and Дина get the start numbers 1, 2 and 3 and are
    // listed in that order.
    int n = 0;
    for (const char* name : {"Анна", "Вера", "Дина"})
      data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                       {{"GIRL_NAME", S(name)}, {"GIRL_START_N", ++n}, {"GIRL_PERFORM", true}});
  });
  ASSERT_TRUE(p.started());
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  // Needs no separate flag: if no card opens the list stays empty and the comparison at the end
  // fails.
  QStringList seen;
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen << card->Text1[0]->text() + QLatin1Char(' ') + card->Label13->text();
    // From entry 1 this arrow leads to Вера, 2 of 3, and the next one from there to Дина, 3 of 3.
    support::clickAt(card->Command3[1], Qt::LeftButton);
    seen << card->Text1[0]->text() + QLatin1Char(' ') + card->Label13->text();
    support::clickAt(card->Command3[3], Qt::LeftButton);
    seen << card->Text1[0]->text() + QLatin1Char(' ') + card->Label13->text();
    // Read with the card still open, to show that the main list moves along with the arrows and
    // not only at closing.
    seen << lv->currentItem()->text(0);
    support::clickAt(card->Command1[1], Qt::LeftButton);
  });
  lv->setCurrentItem(lv->topLevelItem(0));
  QTest::keyClick(lv, Qt::Key_Return);
  EXPECT_EQ(seen,
            (QStringList{S("Анна 1-я из 3"), S("Вера 2-я из 3"), S("Дина 3-я из 3"), S("Дина")}));
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(2)) << "the last entry shown stays selected";
  p.close();
}

}  // namespace
