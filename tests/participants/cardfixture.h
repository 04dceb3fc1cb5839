/*
 * Shared setup for the card tests: an in-code competition, a tree and a list standing in for the
 * main window. A test adds groups and flows under day, calls listRow() if it needs an existing
 * entry, then hands the result of open() to the card. The context points at the fixture's own
 * widgets and state, so the card must not outlive the fixture.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "data/database.h"
#include "participants/frmgirl.h"
#include "platform/dialogs.h"
#include "schedule/host.h"
#include "support/builder.h"
#include "support/typing.h"
#include "tree/competitiontree.h"

namespace cardtest {

inline QString S(const char* s) { return QString::fromUtf8(s); }

using support::typeText;

// A competition on its own database with the tree built, and a stand-in
// participant list whose selected row the card reads.
struct Card : ::testing::Test {
  // Declared before ev and day, which are initialised from it in declaration order.
  support::Builder b;
  support::Node ev = b.event(S("Кубок"));
  support::Node day = ev.day(S("1-й день"), {{"DATE_VALUE", "10.05.2026"}});
  core::MainState st;
  QTreeWidget tv, lv;
  platform::ScriptedDialogs dialogs;

  void SetUp() override {
    // The switch is shared by the whole process, so a previous test may have left it on.
    participants::showRes() = 0;
    // listRow() writes up to column 25.
    lv.setColumnCount(26);
  }
  core::Context open(const QString& nodeKey, const core::Discipline& d, bool add) {
    tv.clear();
    // Built anew on each call, so nodes added since the last one can be selected.
    tree::BuildTree(tv, b.database(), 0, 2);
    EXPECT_TRUE(tree::SelectNode(tv, nodeKey));
    st.setDiscipline(d);
    st.AddGirl = add;
    core::Context c = schedule::bareContext(tv, b.database(), st);
    c.lv = &lv;
    return c;
  }
  core::Discipline discOf(const support::Node& group) {
    return core::Discipline::fromFlow(
        *b.database().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, group.key)));
  }
  // The list row of an entry, selected.
  void listRow(const support::Node& girl, const support::Node& flow) {
    const data::Row r = girl.row();
    auto* it = new QTreeWidgetItem(&lv);
    it->setText(0, r.text("GIRL_NAME"));
    it->setText(1, r.text("GIRL_DOB"));
    it->setText(3, r.text("GIRL_CITY"));
    it->setText(4, r.text("GIRL_TEAM"));
    it->setText(5, r.text("GIRL_COACH"));
    // Column 9 carries the entry's key and column 25 its flow's key.
    it->setText(9, girl.key);
    it->setText(24, S("Поток 1"));
    it->setText(25, flow.key);
    lv.setCurrentItem(it);
  }
  static QStringList slotTexts(const participants::frmGirl& c) {
    QStringList t;
    for (QComboBox* box : c.ImageCombo1) t << box->currentText();
    return t;
  }
};

}  // namespace cardtest
