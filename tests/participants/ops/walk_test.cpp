/*
 * Drives the whole program through tree clicks and the list's popup, then compares the database,
 * the list, the title, the tooltip and the dialogs shown. Each test hands RealProgram a callback
 * that fills the database and saves the row keys it will need, then opens a flow by clicking its
 * node. Modal windows are operated from a polling timer started before the menu click. The last
 * two tests plant a database trigger that refuses one follow-up write, and expect the delete or
 * paste to leave the stored rows unchanged.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/card.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "participants/frmgirl.h"
#include "participants/ops/frmchange.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

using data::Table;

namespace {

// The literals in this file hold Cyrillic text as UTF-8 bytes, so they are decoded explicitly
// before they are compared with widget or database text.
QString S(const char* s) { return QString::fromUtf8(s); }

struct Keys {
  QString flowA, flowB, beta;
};

// Rows are made from the top down, because each call needs the fullKey of the row above it. The
// plain key is what the tests use to click nodes and find rows. All three entries share one club,
// which the rename test relies on for its count.
Keys fill(data::Database& db) {
  Keys k;
  const auto ev =
      data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
  const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                  {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
  auto group = [&](const char* name) {
    const auto g =
        data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                         {{"FLOW_FULLNAME", S(name)}, {"FLOW_GROUP", 0}, {"FLOW_VERT", 0}});
    return data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                            {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
  };
  const auto a = group("Юниорки");
  const auto b = group("Сеньорки");
  k.flowA = a.key;
  k.flowB = b.key;
  auto girl = [&](const data::NewRow& f, const char* name, int n) {
    return data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                            {{"GIRL_NAME", S(name)},
                             {"GIRL_TEAM", S("Олимп")},
                             {"GIRL_START_N", n},
                             {"GIRL_PERFORM", true}})
        .key;
  };
  girl(a, "Анна", 1);
  k.beta = girl(a, "Бета", 2);
  girl(b, "Вера", 1);
  return k;
}

// Looks at top-level rows only and returns the first match, or null when the name is not in the
// list.
QTreeWidgetItem* rowNamed(QTreeWidget* lv, const QString& name) {
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (lv->topLevelItem(i)->text(tree::colName) == name) return lv->topLevelItem(i);
  return nullptr;
}

// In the real program: copy an entry from the list's popup, click another
// group's flow, paste it there from the popup.
TEST(EntryOpsInTheProgram, CopyAnEntryAndPasteItIntoAnotherGroup) {
  // The keys are declared before the program because the callback writes into them by reference.
  Keys k;
  RealProgram p([&](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* lv = core::mainWindow()->listView();

  p.clickNode(k.flowA);
  // Анна and Бета; this also proves that the click opened the intended flow before a row is looked
  // up by name.
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Бета")), QStringLiteral("mnuCopyGirl")));

  p.clickNode(k.flowB);
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), QStringLiteral("mnuPasteGirl")));

  ASSERT_EQ(lv->topLevelItemCount(), 2);
  QTreeWidgetItem* copy = rowNamed(lv, S("Бета"));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->isSelected());
  // A copy is a new row with its own key, so the two lookups below can tell the source from the
  // copy by key although their names are equal.
  EXPECT_NE(copy->text(tree::colKey), k.beta);
  data::Database& db = core::db();
  EXPECT_EQ(db.first(Table::GIRLS, data::keyIs(Table::GIRLS, k.beta))->text("GIRL_PARENT"), k.flowA)
      << "the source stays";
  EXPECT_EQ(db.first(Table::GIRLS, data::keyIs(Table::GIRLS, copy->text(tree::colKey)))
                ->text("GIRL_PARENT"),
            k.flowB);
  EXPECT_TRUE(p.dialogs.messages().isEmpty()) << p.dialogs.messages().join('|').toStdString();
  p.close();
}

// In the real program: the club rename opened from the list's popup.
TEST(EntryOpsInTheProgram, RenameAClubFromThePopup) {
  Keys k;
  RealProgram p([&](data::Database& db) { k = fill(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* lv = core::mainWindow()->listView();
  p.clickNode(k.flowA);
  // Stays false if the window does not appear, so a menu entry that does nothing cannot pass for a
  // rename.
  bool seen = false;
  // The window opens modally from the menu: act once it is up.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = core::Card::current<participants::frmChange>();
    if (!w || !w->isVisible()) return;
    // Stopped before the click, since the click may open a dialog whose event loop would let
    // another tick run this handler again.
    poll.stop();
    // The window is looked up by its base type, so the object name is what shows that the club
    // variant was opened.
    seen = w->objectName() == QLatin1String("frmChangeClub");
    w->Text1[1]->setText(S("Сокол"));
    support::clickAt(w->Command1[0], Qt::LeftButton);
  });
  // Has to run before the menu click, which does not return while the modal window is open.
  poll.start(10);
  ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), QStringLiteral("mnuChangeClub")));
  EXPECT_TRUE(seen);
  // Three, not two: Вера belongs to the other group but has the same club, and the rename covers
  // her as well.
  EXPECT_EQ(p.dialogs.messages(), QStringList{S("Выполнено замен - 3")});
  // The second row is checked because the menu was opened on the first: rows other than the
  // clicked one must be refreshed too.
  EXPECT_EQ(lv->topLevelItem(1)->text(tree::colTeam), S("Сокол"));
  p.close();
}

// The list's tooltip window: its text, or empty when there is none.
QString listTip() {
  // The label is found by object name among all top-level widgets, which include hidden ones, so
  // the text returned says nothing about whether the tooltip is on screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<QLabel*>(w); l && l->objectName() == QLatin1String("cToolTip"))
      return l->text();
  return QString();
}

// In the real program: the list's tooltip and title follow what the card
// saved, what the delete removed and what the paste added, with the times
// the schedule gave the group and flow afterwards.
TEST(EntryOpsInTheProgram, TooltipAndTitleFollowTheCardTheDeleteAndThePaste) {
  // Only the keys leave the callback, because the builder and its nodes are local to it.
  QString from, to;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto ev =
        b.event(S("Кубок"), {{"EVENT_START", S("10.05.2015")}, {"EVENT_END", S("10.05.2015")}});
    const auto d = ev.day(S("1-й день"), {{"DATE_VALUE", S("10.05.2015")},
                                          {"DATE_HOUR_FROM", S("09")},
                                          {"DATE_MIN_FROM", S("00")},
                                          {"DATE_HOUR_TO", S("09")},
                                          {"DATE_MIN_TO", S("00")}});
    auto group = [&](const char* name) {
      // Both groups start with the same empty span of 09:00 to 09:00. Any other time seen later
      // must therefore come from the program's own scheduling, at 600 seconds an entry.
      return d.group(S(name), support::Sport::Rhythmic,
                     {{"FLOW_FULLNAME", S("09:00-09:00 Группа: ") + S(name)},
                      {"FLOW_HOUR_FROM", S("09")},
                      {"FLOW_MIN_FROM", S("00")},
                      {"FLOW_HOUR_TO", S("09")},
                      {"FLOW_MIN_TO", S("00")},
                      {"FLOW_EX", 1},
                      {"FLOW_SEC", 600},
                      {"FLOW_DATE", QString()}});
    };
    const auto a = group("Юниорки").flow(S("Поток 1"), {{"SUBFLOW_FULLNAME", S("Поток 1")}});
    const auto t = group("Сеньорки").flow(S("Поток 1"), {{"SUBFLOW_FULLNAME", S("Поток 1")}});
    a.girl(S("Анна"), 1, {{"GIRL_DOB", S("2010")}, {"GIRL_COACH", S("Петрова")}});
    a.girl(S("Бета"), 2, {{"GIRL_DOB", S("2011")}, {"GIRL_COACH", S("Смирнова")}});
    t.girl(S("Вера"), 1);
    from = a.key;
    to = t.key;
  });
  ASSERT_TRUE(p.started());
  QTreeWidget* lv = core::mainWindow()->listView();
  p.clickNode(from);
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  QTreeWidgetItem* anna = rowNamed(lv, S("Анна"));
  // The click is aimed at the middle height of Анна's row, since the tooltip is expected to
  // describe the row under it.
  support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                   QPoint(lv->viewport()->width() / 2, lv->visualItemRect(anna).center().y()));
  EXPECT_TRUE(listTip().contains(S("Петрова"))) << listTip().toStdString();

  // The card changes the coach and saves.
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card || !card->isVisible()) return;
    // Stopping first keeps a later tick from pressing the card's buttons a second time while the
    // two clicks below are being handled.
    poll.stop();
    seen = true;
    // As typed: the box's own edit signal marks the card changed.
    card->Text1[3]->setText(S("Иванова"));
    emit card->Text1[3]->textEdited(card->Text1[3]->text());
    support::clickAt(card->Command1[0], Qt::LeftButton);
    support::clickAt(card->Command1[1], Qt::LeftButton);
  });
  poll.start(10);
  ASSERT_TRUE(clickListMenu(lv, anna, QStringLiteral("mnuEditGirl")));
  ASSERT_TRUE(seen);
  // Reading the stored row separates a real save from a change that reached only the tooltip.
  EXPECT_EQ(core::db()
                .first(Table::GIRLS, data::keyIs(Table::GIRLS, anna->text(tree::colKey)))
                ->text(fld::GIRL_COACH),
            S("Иванова"));
  EXPECT_TRUE(listTip().contains(S("Иванова"))) << listTip().toStdString();
  // The old name must be gone as well, which rules out a tooltip that merely had the new text
  // added.
  EXPECT_FALSE(listTip().contains(S("Петрова"))) << listTip().toStdString();

  // Анна copied for the paste below; Бета deleted: the tooltip no longer shows her.
  ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Анна")), QStringLiteral("mnuCopyGirl")));
  // Queued before the click, because the question comes up while the menu command is still
  // running.
  p.dialogs.answer(platform::Answer::Yes);
  ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Бета")), QStringLiteral("mnuDelGirl")));
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  EXPECT_FALSE(listTip().contains(S("Бета"))) << listTip().toStdString();

  // Pasted into the other group: its flow and group now end later, and the
  // list's title names them with their new times.
  p.clickNode(to);
  // Read before the paste so that both states can be compared. The delete has already moved this
  // group: Анна takes 09:00 to 09:10, so Вера runs from 09:10 to 09:20.
  const QString title = p.label(QStringLiteral("lblTitle(1)"));
  ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), QStringLiteral("mnuPasteGirl")));
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  QTreeWidgetItem* flow = p.node(to);
  // The expected title is put together from the tree's own labels, which proves that title and
  // tree agree. The literal times checked below prove that the labels themselves are right.
  const QString now =
      S("Список спортсменов: ") + tree::nodeTag(flow->parent()) + S(" \\ ") + tree::nodeTag(flow);
  EXPECT_EQ(p.label(QStringLiteral("lblTitle(1)")), now);
  // Ten minutes an entry, the first group's one entry before it.
  EXPECT_TRUE(title.contains(S("09:10-09:20 Группа: Сеньорки"))) << title.toStdString();
  EXPECT_TRUE(now.contains(S("09:10-09:30 Группа: Сеньорки"))) << now.toStdString();
  p.close();
}

// A judged group with rotation and places (Анна, Бета, Вера: places 2, 1,
// 3) and a second group after it on the same day (Галя), so that every
// follow-up of a delete or a cut changes the file: start numbers, rotation,
// the day's times and the places.
struct Judged {
  // Unlike the copy test, these tests need every entry's key, because a delete or a cut changes
  // rows other than the one acted on.
  QString flowA, flowB, anna, beta, vera, galya;
};

// The stored values already agree with each other, so a difference after an action comes from that
// action. The first group lasts 3 entries * 2 apparatus * 300 seconds = 30 minutes, 10:00 to
// 10:30. The second lasts 1 * 1 * 300 seconds = 5 minutes, 10:30 to 10:35.
Judged fillJudged(data::Database& db) {
  Judged k;
  const auto ev =
      data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
  const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                  {{"DATE_NAME", S("1-й день")},
                                   {"DATE_N", 1},
                                   {"DATE_VALUE", "05.03.2026"},
                                   {"DATE_HOUR_FROM", "10"},
                                   {"DATE_MIN_FROM", "00"}});
  auto group = [&](const char* name, int from, int to, data::FieldValues more) {
    // Times are passed as minutes since midnight and stored as two-digit hour and minute texts:
    // 635 becomes "10" and "35".
    auto hh = [](int m) { return QStringLiteral("%1").arg(m / 60, 2, 10, QLatin1Char('0')); };
    auto mm = [](int m) { return QStringLiteral("%1").arg(m % 60, 2, 10, QLatin1Char('0')); };
    // The shared fields are appended to the caller's own; the list is taken by value, so this
    // changes only the local copy.
    more.insert(more.end(), {{"FLOW_FULLNAME", S(name)},
                             {"FLOW_HOUR_FROM", hh(from)},
                             {"FLOW_MIN_FROM", mm(from)},
                             {"FLOW_HOUR_TO", hh(to)},
                             {"FLOW_MIN_TO", mm(to)},
                             {"FLOW_GROUP", 0},
                             {"FLOW_SEC", 300}});
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey, more);
    return data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                            {{"SUBFLOW_NAME", S("Поток 1")},
                             {"SUBFLOW_FULLNAME", S("Поток 1")},
                             {"SUBFLOW_HOUR_FROM", hh(from)},
                             {"SUBFLOW_MIN_FROM", mm(from)},
                             {"SUBFLOW_HOUR_TO", hh(to)},
                             {"SUBFLOW_MIN_TO", mm(to)}});
  };
  const auto a = group("10:00-10:30 Группа: Юниорки", 600, 630,
                       {{"FLOW_VERT", 1}, {"FLOW_EX", 2}, {"FLOW_V1", 1}, {"FLOW_V2", 2}});
  const auto b =
      group("10:30-10:35 Группа: Сеньорки", 630, 635, {{"FLOW_VERT", 0}, {"FLOW_EX", 1}});
  k.flowA = a.key;
  k.flowB = b.key;
  auto girl = [&](const data::NewRow& f, const char* name, int n, double result, int pos, int v1,
                  int v2) {
    return data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                            {{"GIRL_NAME", S(name)},
                             {"GIRL_START_N", n},
                             {"GIRL_PERFORM", true},
                             {"GIRL_RESULT", result},
                             {"GIRL_POS", pos},
                             {"GIRL_V1", v1},
                             {"GIRL_V2", v2}})
        .key;
  };
  // The slots follow the order 1 2 with a shift of one per performer: 1 2, then 2 1, then 1 2
  // again. The places follow the results 12, 10 and 8.
  k.anna = girl(a, "Анна", 1, 10.0, 2, 1, 2);
  k.beta = girl(a, "Бета", 2, 12.0, 1, 2, 1);
  k.vera = girl(a, "Вера", 3, 8.0, 3, 1, 2);
  k.galya = girl(b, "Галя", 1, 9.0, 1, -1, -1);
  return k;
}

// The key must belong to a stored entry, because the result is dereferenced without a check. A row
// expected to be gone is therefore looked up with first() directly.
data::Row entry(const QString& key) {
  return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
}

// A write of the follow-up refused; the rows of the action itself pass.
struct Refusal {
  const char* what;
  const char* trigger;  // after "CREATE TEMP TRIGGER refuse BEFORE "
};
// One case for each follow-up step. The condition on the start number refuses ordinary numbers
// such as 1 or 2 but lets 999 and above be written. The other three fire whenever an update names
// the column, even if the value stays the same.
const Refusal kRefusals[] = {
    {"start numbers", "UPDATE OF GIRL_START_N ON GIRLS WHEN new.GIRL_START_N < 999"},
    {"rotation", "UPDATE OF GIRL_V1 ON GIRLS"},
    {"schedule", "UPDATE OF SUBFLOW_HOUR_TO ON SUBFLOWS"},
    {"places", "UPDATE OF GIRL_POS ON GIRLS"},
};

// A copy of four tables taken at one moment. Comparing two copies also finds changes in rows and
// columns that the tests do not name.
struct FileState {
  std::vector<std::vector<QVariantList>> tables;
  explicit FileState(data::Database& db) {
    for (Table t : {Table::FLOWS, Table::SUBFLOWS, Table::GIRLS, Table::RES})
      tables.push_back(support::snapshot(db, t));
  }
  bool operator==(const FileState&) const = default;
};

// RAISE(ABORT) undoes only the statement that hit the trigger and leaves an open transaction
// standing, so earlier writes of the same action vanish only if the program rolls them back. A
// temporary trigger belongs to one connection, so it is made on the one the program itself uses.
// The name is fixed, so it must be dropped before the next call.
void refuse(const Refusal& r) {
  core::db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %1 BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END")
                      .arg(QLatin1String(r.trigger)));
}

// In the real program: a delete whose follow-up fails at any step leaves the
// file as it was and the list as the file has it; without a failure every
// follow-up is stored with the rows.
TEST(EntryOpsInTheProgram, ADeleteIsStoredWithItsFollowUpOrNotAtAll) {
  Judged k;
  RealProgram p([&](data::Database& db) { k = fillJudged(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* lv = core::mainWindow()->listView();
  p.clickNode(k.flowA);
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    refuse(r);
    const FileState before(core::db());
    // Clearing on each pass makes the message count below apply to this attempt alone.
    p.dialogs.clear();
    p.dialogs.answer(platform::Answer::Yes);  // delete for good
    ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Бета")), QStringLiteral("mnuDelGirl")));
    EXPECT_TRUE(FileState(core::db()) == before);
    // The first message is the question before the delete and the second reports the refusal.
    ASSERT_EQ(p.dialogs.messages().size(), 2);
    EXPECT_TRUE(p.dialogs.messages()[1].contains(S("База данных отклонила изменение записи")))
        << p.dialogs.messages()[1].toStdString();
    EXPECT_EQ(lv->topLevelItemCount(), 3) << "the list shows the file";
    // Frees the trigger's name for the next pass and, after the last one, lets the real delete go
    // through.
    core::db().exec(QStringLiteral("DROP TRIGGER refuse"));
  }
  p.dialogs.clear();
  p.dialogs.answer(platform::Answer::Yes);
  ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Бета")), QStringLiteral("mnuDelGirl")));
  // Only the question remains; a second message would mean that a step failed.
  EXPECT_EQ(p.dialogs.messages().size(), 1) << p.dialogs.messages().join('|').toStdString();
  EXPECT_FALSE(core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, k.beta)));
  const data::Row vera = entry(k.vera);
  // Вера was third. With Бета gone she is second, so her slots shift by one and begin with 2, and
  // her result of 8 now ranks behind Анна's 10.
  EXPECT_EQ(vera.integer("GIRL_START_N"), 2);
  EXPECT_EQ(vera.integer("GIRL_V1"), 2) << "the second performer starts on the second apparatus";
  EXPECT_EQ(vera.integer("GIRL_POS"), 2);
  EXPECT_EQ(entry(k.anna).integer("GIRL_POS"), 1);
  const auto a = core::db().first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, k.flowA));
  // Two entries are left: 2 * 2 * 300 seconds is 20 minutes after 10:00.
  EXPECT_EQ(a->text("SUBFLOW_HOUR_TO") + ":" + a->text("SUBFLOW_MIN_TO"), "10:20");
  EXPECT_EQ(lv->topLevelItemCount(), 2);
  p.close();
}

// In the real program: a cut into another group is stored with the follow-up
// of both groups, or not at all; the recording stays for another try.
TEST(EntryOpsInTheProgram, ACutIsStoredWithItsFollowUpOrNotAtAll) {
  Judged k;
  RealProgram p([&](data::Database& db) { k = fillJudged(db); });
  ASSERT_TRUE(p.started());
  QTreeWidget* lv = core::mainWindow()->listView();
  p.clickNode(k.flowA);
  // The cut is made once, before the loop, so each paste below depends on what this command
  // recorded.
  ASSERT_TRUE(clickListMenu(lv, rowNamed(lv, S("Анна")), QStringLiteral("mnuCutGirl")));
  p.clickNode(k.flowB);
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    refuse(r);
    const FileState before(core::db());
    p.dialogs.clear();
    ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), QStringLiteral("mnuPasteGirl")));
    EXPECT_TRUE(FileState(core::db()) == before);
    // A paste asks no question, so the refusal is the only message, at index 0.
    ASSERT_EQ(p.dialogs.messages().size(), 1);
    EXPECT_TRUE(p.dialogs.messages()[0].contains(S("База данных отклонила изменение записи")));
    EXPECT_EQ(lv->topLevelItemCount(), 1) << "the list shows the file";
    core::db().exec(QStringLiteral("DROP TRIGGER refuse"));
  }
  p.dialogs.clear();
  ASSERT_TRUE(clickListMenu(lv, lv->topLevelItem(0), QStringLiteral("mnuPasteGirl")));
  EXPECT_TRUE(p.dialogs.messages().isEmpty()) << p.dialogs.messages().join('|').toStdString();
  // A cut entry keeps its key, unlike a copied one, so the old key finds it under its new parent.
  const data::Row anna = entry(k.anna);
  EXPECT_EQ(anna.text("GIRL_PARENT"), k.flowB);
  EXPECT_EQ(anna.integer("GIRL_START_N"), 2);
  // Places are worked out again in the target group: Анна's 10 beats Галя's 9, which pushes Галя
  // from first to second.
  EXPECT_EQ(anna.integer("GIRL_POS"), 1);
  EXPECT_EQ(entry(k.galya).integer("GIRL_POS"), 2);
  EXPECT_EQ(entry(k.beta).integer("GIRL_START_N"), 1);
  EXPECT_EQ(entry(k.vera).integer("GIRL_START_N"), 2);
  EXPECT_EQ(entry(k.vera).integer("GIRL_V1"), 2) << "the source group's rotation follows";
  const auto b = core::db().first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, k.flowB));
  // The second group moves and grows. The first now ends at 10:20, and two entries of 300 seconds
  // on one apparatus take it to 10:30.
  EXPECT_EQ(b->text("SUBFLOW_HOUR_FROM") + ":" + b->text("SUBFLOW_MIN_FROM"), "10:20");
  EXPECT_EQ(b->text("SUBFLOW_HOUR_TO") + ":" + b->text("SUBFLOW_MIN_TO"), "10:30");
  EXPECT_EQ(lv->topLevelItemCount(), 2);
  p.close();
}

}  // namespace
