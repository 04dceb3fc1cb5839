#pragma once

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QTreeWidget>
#include <QWidget>

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/records.h"
#include "participants/ops/entryops.h"
#include "platform/dialogs.h"
#include "schedule/host.h"
#include "support/builder.h"
#include "support/printers.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

inline QString S(const char* s) { return QString::fromUtf8(s); }

// A competition on bare widgets: the tree, the participant list, a Check3
// box, and stand-ins for the start numbers and places that log what ran.
// The stand-in numbering renumbers the selected node's group by flow key,
// then old number, as the program's numbering does.
class OpsTest : public ::testing::Test {
 protected:
  support::Builder b;
  data::Database& db = b.database();
  core::MainState st;
  QWidget owner;
  QTreeWidget* tv = new QTreeWidget(&owner);
  QTreeWidget* lv = new QTreeWidget(&owner);
  QCheckBox* check3 = new QCheckBox(&owner);
  platform::ScriptedDialogs dialogs;
  QStringList log;
  core::Context c;

  void SetUp() override {
    check3->setObjectName(QStringLiteral("Check3"));
    namespace cmd = core::cmd;
    core::commands().set(cmd::CalcNumbers, [this] {
      const QString g = tree::groupKeyOf(tree::SelectedKey(*tv), parentKey());
      log << QStringLiteral("numbers ") + g;
      const QString full = data::fullKeyOfNode(db, g);
      int n = 1;
      for (const data::Row& r :
           db.select(data::Table::GIRLS, data::branchOf(data::Table::GIRLS, full),
                     QStringLiteral("GIRL_PARENT, GIRL_START_N")))
        db.update(data::Table::GIRLS, r.id(), {{"GIRL_START_N", n++}});
    });
    core::commands().set(cmd::CalcPosition,
                         [this] { log << QStringLiteral("places ") + st.FlowKey; });
    core::commands().set(cmd::SetGirlToolTip, [this] { log << QStringLiteral("tooltip"); });
  }
  void TearDown() override {
    namespace cmd = core::cmd;
    for (const char* n : {cmd::CalcNumbers, cmd::CalcPosition, cmd::SetGirlToolTip})
      core::commands().remove(QString::fromLatin1(n));
  }

  QString parentKey() const {
    QTreeWidgetItem* n = tv->currentItem();
    return n ? tree::nodeKey(n->parent()) : QString();
  }
  // Builds the tree and the list's columns; call once the rows are in.
  void show() {
    tree::BuildTree(*tv, db, 0, 1);
    tree::BuildList(*lv, st);
    c = schedule::bareContext(*tv, db, st);
    c.lv = lv;
    c.owner = &owner;
    c.fillTable = [this] { tree::FillTable(*lv, db, tree::SelectedKey(*tv), parentKey(), st); };
    c.timeControll = [this] { log << QStringLiteral("time"); };
    c.fillLabels = [this] { log << QStringLiteral("labels"); };
    c.fillFindCombo = [this] { log << QStringLiteral("find"); };
    c.calcGirls = [this] { log << QStringLiteral("captions"); };
  }
  // Selects a node and fills the list as the node click does.
  void select(const QString& key) {
    ASSERT_TRUE(tree::SelectNode(*tv, key)) << key.toStdString();
    if (const auto g =
            db.first(data::Table::FLOWS,
                     data::keyIs(data::Table::FLOWS, tree::groupKeyOf(key, parentKey()))))
      st.setDiscipline(core::Discipline::fromFlow(*g));
    c.fillTable();
  }
  // Selects the list rows of these entry keys (the first one current).
  void selectRows(const QStringList& keys) {
    lv->clearSelection();
    bool first = true;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* r = lv->topLevelItem(i); keys.contains(r->text(tree::colKey))) {
        if (first) lv->setCurrentItem(r);
        r->setSelected(true);
        first = false;
      }
  }
  QStringList listKeys() const {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      out << lv->topLevelItem(i)->text(tree::colKey);
    return out;
  }
  QStringList selectedKeys() const {
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      if (lv->topLevelItem(i)->isSelected()) out << lv->topLevelItem(i)->text(tree::colKey);
    return out;
  }
  data::Row girl(const QString& key) { return b.row(data::Table::GIRLS, key); }
  // Entry keys of a group or flow with their start numbers, by number.
  QStringList numbered(const QString& fullKey) {
    QStringList out;
    for (const data::Row& r :
         db.select(data::Table::GIRLS, data::branchOf(data::Table::GIRLS, fullKey),
                   QStringLiteral("GIRL_START_N")))
      out << r.text("GIRL_NAME") + QLatin1Char('=') + QString::number(r.integer("GIRL_START_N"));
    return out;
  }
  std::array<int, 6> apparatusOf(const QString& key) {
    const data::Row r = girl(key);
    std::array<int, 6> a{};
    for (int i = 0; i < 6; ++i) {
      const QString f = QStringLiteral("GIRL_V%1").arg(i + 1);
      a[size_t(i)] = r.isNull(f) ? -99 : int(r.integer(f));
    }
    return a;
  }
};
