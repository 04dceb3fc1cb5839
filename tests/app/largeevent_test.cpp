#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/card.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "data/records.h"
#include "participants/frmgirl.h"
#include "realprogram.h"
#include "support/click.h"
#include "support/printers.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

using data::Table;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int kGroups = 100;
constexpr int kEntries = 10000;
constexpr int kAthletes = 2500;

// An event of 10,000 entries over four days: group g (one flow) on day
// g % 4 + 1. Entry i is in the flow of group i % 100 with start number
// i / 100 + 1 and is athlete i % 2500, so each athlete has four entries in
// one flow, the last three spelt in capitals.
struct Large {
  QString event;
  QStringList days, groups, flows, entries;
};

QString athleteName(int n, bool capitals) {
  return (capitals ? S("УЧАСТНИЦА ") : S("Участница ")) +
         QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

Large fillLarge(data::Database& db) {
  Large l;
  data::Transaction tx(db);
  const auto ev =
      data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Большой кубок")}});
  l.event = ev.key;
  std::vector<data::NewRow> days, flows;
  for (int d = 1; d <= 4; ++d) {
    days.push_back(data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("%1-й день").arg(d)}, {"DATE_N", d}}));
    l.days << days.back().key;
  }
  for (int g = 0; g < kGroups; ++g) {
    const auto grp =
        data::addTreeRow(db, Table::FLOWS, 'F', days[size_t(g % 4)].fullKey,
                         {{"FLOW_FULLNAME", S("Группа %1").arg(g, 3, 10, QLatin1Char('0'))},
                          {"FLOW_GROUP", 0},
                          {"FLOW_OFP", false},
                          {"FLOW_EST", false}});
    l.groups << grp.key;
    flows.push_back(
        data::addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                         {{"SUBFLOW_NAME", S("1")}, {"SUBFLOW_FULLNAME", S("Поток 1")}}));
    l.flows << flows.back().key;
  }
  for (int i = 0; i < kEntries; ++i) {
    const int n = i % kAthletes;
    const auto e = data::addTreeRow(db, Table::GIRLS, 'G', flows[size_t(i % kGroups)].fullKey,
                                    {{"GIRL_NAME", athleteName(n, i >= kAthletes)},
                                     {"GIRL_DOB", QString::number(2010 + n % 5)},
                                     {"GIRL_CITY", S("Город %1").arg(n % 40)},
                                     {"GIRL_TEAM", S("Клуб %1").arg(n % 50)},
                                     {"GIRL_START_N", i / kGroups + 1},
                                     {"GIRL_IS_GROUP", 0},
                                     {"GIRL_PERFORM", true}});
    l.entries << e.key;
  }
  tx.commit();
  return l;
}

// The caption a counted node shows: its name and its distinct athletes.
QString counted(const QString& name, int athletes) {
  return name + QStringLiteral(" (%1)").arg(athletes);
}

// The tree of the event as captions, depth first, children in their order.
QStringList shownTree(QTreeWidget* tv) {
  QStringList out;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
    out << QString(depth, QLatin1Char(' ')) + n->text(0);
    for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
  };
  for (int i = 0; i < tv->topLevelItemCount(); ++i) walk(tv->topLevelItem(i), 0);
  return out;
}

// Runs `f` on the entry card once its deferred opening has shown it.
void whenCardOpens(std::function<void(participants::frmGirl&)> f) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [f, poll] {
    auto* w = core::Card::current<participants::frmGirl>();
    if (w && w->isVisible())
      f(*w);
    else
      QTimer::singleShot(20, *poll);
  };
  QTimer::singleShot(20, *poll);
}

// The start shows every node with its count and the competition's empty
// list; the first flow clicked shows its 100 entries in start order; the
// find box, whose names are read only when it is used, finds the last
// athlete and jumps to her flow.
TEST(LargeEvent, TreeFirstListAndFindAfterTheStart) {
  Large l;
  RealProgram rp([&l](data::Database& db) { l = fillLarge(db); });
  ASSERT_TRUE(rp.started());
  app::frmMain& w = rp.main();

  // Each flow (and its group) holds athletes f, f + 100, ... f + 2400: 25;
  // the 25 groups of a day share none of them: 625; the event 2500.
  QStringList expected{counted(S("Большой кубок"), kAthletes)};
  for (int d = 0; d < 4; ++d) {
    expected << QStringLiteral(" ") + counted(S("%1-й день").arg(d + 1), 25 * 25);
    for (int g = d; g < kGroups; g += 4) {
      expected << QStringLiteral("  ") +
                      counted(S("Группа %1").arg(g, 3, 10, QLatin1Char('0')), 25);
      expected << QStringLiteral("   ") + counted(S("Поток 1"), 25);
    }
  }
  EXPECT_EQ(shownTree(w.tvTreeView), expected);
  EXPECT_EQ(tree::SelectedKey(*w.tvTreeView), l.event);
  EXPECT_EQ(w.lvListView->topLevelItemCount(), 0);
  EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("Picture39"))->isVisibleTo(&w));

  rp.clickNode(l.flows[0]);
  ASSERT_EQ(w.lvListView->topLevelItemCount(), kEntries / kGroups);
  for (int k = 0; k < kEntries / kGroups; ++k) {
    const QTreeWidgetItem* row = w.lvListView->topLevelItem(k);
    const int i = k * kGroups;
    EXPECT_EQ(row->text(tree::colKey), l.entries[i]) << k;
    EXPECT_EQ(row->text(tree::colName), athleteName(i % kAthletes, i >= kAthletes)) << k;
    EXPECT_EQ(row->text(tree::colStartN), QString::number(k + 1)) << k;
  }

  // Typed into the find box: one name per athlete, whatever its spellings.
  auto* text5 = w.findChild<QLineEdit*>(QStringLiteral("Text5"));
  auto* combo1 = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
  QTest::keyClicks(text5, QStringLiteral("2499"));
  EXPECT_EQ(combo1->count(), kAthletes);
  EXPECT_EQ(combo1->currentText().toCaseFolded(), S("участница 2499"));
  support::clickAt(w.findChild<QToolButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(tree::SelectedKey(*w.tvTreeView), l.flows[(kAthletes - 1) % kGroups]);
  ASSERT_FALSE(w.lvListView->selectedItems().isEmpty());
  EXPECT_EQ(w.lvListView->selectedItems().first()->text(tree::colName).toCaseFolded(),
            S("участница 2499"));
}

// The entry card's type-ahead offers an athlete of the event, and adding her
// again is warned about.
TEST(LargeEvent, CardTypeAheadAndSameAthleteWarning) {
  Large l;
  RealProgram rp([&l](data::Database& db) { l = fillLarge(db); });
  ASSERT_TRUE(rp.started());
  rp.clickNode(l.flows[7]);
  bool done = false;
  whenCardOpens([&](participants::frmGirl& card) {
    card.Check4->setChecked(true);
    card.Text1[0]->setText(S("участница 24"));
    QTest::keyClick(card.Text1[0], '9');
    // The first of "...2490" in name order; her city and club come with her.
    EXPECT_EQ(card.Text1[0]->text().toCaseFolded(), S("участница 2490"));
    EXPECT_EQ(card.Text1[1]->text(), S("Город 10"));
    EXPECT_EQ(card.Text1[2]->text(), S("Клуб 40"));
    rp.dialogs.answer(platform::Answer::No);  // not added again
    card.Command1_Click(0);
    rp.dialogs.answer(platform::Answer::No);  // the changes not saved
    card.close();
    done = true;
  });
  core::commands().run(core::cmd::NewGirl);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done && !core::Card::current<participants::frmGirl>(); },
                              10000));
  const QStringList shown = rp.dialogs.messages();
  EXPECT_TRUE(shown.contains(S("Участник ") + S("Участница 2490") +
                             S(" уже есть в соревновании. Продолжить?")) ||
              shown.contains(S("Участник ") + S("УЧАСТНИЦА 2490") +
                             S(" уже есть в соревновании. Продолжить?")))
      << shown.join('|').toStdString();
  EXPECT_EQ(core::db().count(Table::GIRLS), kEntries);
}

}  // namespace
