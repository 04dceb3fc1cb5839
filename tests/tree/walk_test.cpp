// The find bar of the real program on names another SQLite tool wrote as
// malformed UTF-8.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "data/records.h"
#include "realprogram.h"
#include "support/click.h"
#include "support/printers.h"
#include "support/typing.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

using data::Table;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using support::typeText;

// Builds the tree with broken names, then drives the find bar by typing and clicking, so the
// search, the list and the selection are all checked on the same rows.
TEST(FindInTheProgram, AMalformedNameIsFoundInEachOfItsFlows) {
  QString groupKey, flows[2];
  RealProgram p([&](data::Database& db) {
    const auto ev =
        data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_FULLNAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g =
        data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey, {{"FLOW_FULLNAME", S("Группа")}});
    groupKey = g.key;
    // "Àx" twice and "Áx" once, as another tool wrote them: the first byte
    // alone, without the byte that should follow it.
    const char* names[2][2] = {{"C078", "C178"}, {"C078", nullptr}};
    for (int i = 0; i < 2; ++i) {
      const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                      {{"SUBFLOW_NAME", QString::number(i + 1)},
                                       {"SUBFLOW_FULLNAME", S("Поток %1").arg(i + 1)}});
      flows[i] = f.key;
      // A null entry ends a flow's names early: flow 1 gets two participants and flow 2 gets one,
      // three rows in all.
      for (int k = 0; k < 2 && names[i][k]; ++k) {
        const auto girl = data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                                           {{"GIRL_START_N", k + 1}, {"GIRL_PERFORM", true}});
        // The name goes in as raw bytes because a QString could not carry a lone lead byte through
        // addTreeRow. SQLite's CAST from a blob to TEXT keeps the bytes as they are, without
        // checking them.
        db.exec(
            QStringLiteral("UPDATE GIRLS SET GIRL_NAME = CAST(x'%1' AS TEXT) WHERE GIRL_ID = %2")
                .arg(QLatin1String(names[i][k]))
                .arg(girl.id));
      }
    }
  });
  ASSERT_TRUE(p.started());
  app::frmMain& w = p.main();
  // The 2 matches the group's two flows, not its three participants.
  EXPECT_EQ(p.node(groupKey)->text(0), S("Группа (2)"));
  // Start from the second flow, so that the first find below has to change the selection.
  p.clickNode(flows[1]);

  auto* text5 = w.findChild<QLineEdit*>(QStringLiteral("Text5"));
  auto* combo1 = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
  auto* command2 = w.findChild<QToolButton*>(QStringLiteral("Command2"));
  ASSERT_TRUE(text5 && combo1 && command2);
  support::clickAt(text5, Qt::LeftButton);
  typeText(text5, S("àx"));
  // Three rows match but they hold two distinct names, so equal names share one entry. The
  // lower-case "à" finds both "Àx" and "Áx".
  EXPECT_EQ(combo1->count(), 2);
  EXPECT_EQ(combo1->currentText(), S("Àx"));
  // The third press wraps round to the first flow. In that flow "Áx" is listed too, yet the one
  // selected row must be "Àx".
  for (const QString& flow : {flows[0], flows[1], flows[0]}) {
    support::clickAt(command2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree::SelectedKey(*w.tvTreeView), flow);
    const auto selected = w.lvListView->selectedItems();
    ASSERT_EQ(selected.size(), 1) << flow;
    EXPECT_EQ(selected.first()->text(tree::colName), S("Àx"));
  }
}

}  // namespace
