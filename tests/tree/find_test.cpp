/*
 * Checks searching a competition for a participant by name, first through the plain functions and
 * then through the find bar. The first three tests fill a database of their own and call
 * findNames, findHits and firstNameContaining on it; the third also compares the name list with
 * the count shown in the tree. The FindBar tests wire real widgets to a bar in FindWidgets: a tree
 * node is selected, the combo box is filled with the names of its competition, and a text, a
 * button click or a chosen name then moves the tree selection.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/mainstate.h"
#include "fixture.h"
#include "tree/competitiontree.h"
#include "tree/find.h"
#include "tree/participantlist.h"

using namespace tree;
using data::Table;

namespace {

// Two competitions; "Иванова Анна" in three flows of the first, once in the second.
struct FindFixture : Fixture {
  data::NewRow ev, other, fl1, fl2, fl3, otherFlow, item;
  FindFixture() {
    ev = event(QStringLiteral("Кубок"));
    const auto d1 = day(ev, QStringLiteral("1-й день"));
    const auto d2 = day(ev, QStringLiteral("2-й день"));
    const auto g1 = rhythmic(d1, QStringLiteral("Группа А"));
    const auto g2 = rhythmic(d2, QStringLiteral("Группа Б"));
    fl1 = flow(g1, QStringLiteral("Поток 1"));
    fl2 = flow(g1, QStringLiteral("Поток 2"));
    fl3 = flow(g2, QStringLiteral("Поток 1"));
    // A node that is not a flow, hung under the second day's group, so that a test can start from
    // a place holding no entries itself.
    item = data::addTreeRow(*db, Table::SUBFLOWS, 'K', g2.fullKey, {{"SUB_BRAKE_TYPE", 2}});
    girl(fl1, QStringLiteral("Иванова Анна"), 1);
    girl(fl1, QStringLiteral("Белова-Иванова Ольга"), 2);
    girl(fl2, QStringLiteral("ИВАНОВА АННА"), 1);
    girl(fl3, QStringLiteral("Иванова Анна"), 1);
    // Quote marks and the SQL wildcards % and _ are part of this name; a search that pasted it
    // into a query or pattern unescaped would break or match too much.
    girl(fl3, QStringLiteral("O'Brien \"%_*\""), 2);
    other = event(QStringLiteral("Первенство"));
    otherFlow = flow(rhythmic(day(other, QStringLiteral("1-й день")), QStringLiteral("Г")),
                     QStringLiteral("П"));
    girl(otherFlow, QStringLiteral("Иванова Анна"), 1);
    girl(otherFlow, QStringLiteral("Яковлева Яна"), 2);
  }
};

TEST(Find, NamesAndHitsOfTheCompetition) {
  FindFixture f;
  const QStringList names = findNames(*f.db, f.ev.key);
  ASSERT_EQ(names.size(), 3);  // the two spellings of one name count once
  EXPECT_TRUE(names.contains(QStringLiteral("Белова-Иванова Ольга")));
  EXPECT_FALSE(names.contains(QStringLiteral("Яковлева Яна")));

  // The query matches whole names without regard to case, so the upper-case entry of fl2 counts
  // too. The keys come back in tree order.
  const auto hits = findHits(*f.db, f.ev.key, QStringLiteral("иванова анна"));
  EXPECT_EQ(hits, (std::vector<QString>{f.fl1.key, f.fl2.key, f.fl3.key}));
  EXPECT_EQ(findHits(*f.db, f.ev.key, QStringLiteral("O'Brien \"%_*\"")),
            std::vector<QString>{f.fl3.key});
  // As a wildcard this would hit three flows; taken literally it hits none.
  EXPECT_TRUE(findHits(*f.db, f.ev.key, QStringLiteral("Иванова%")).empty());

  // The earlier name contains it too.
  EXPECT_EQ(firstNameContaining(names, QStringLiteral("иВАНОВА")),
            names.indexOf(QStringLiteral("Белова-Иванова Ольга")));
  EXPECT_EQ(firstNameContaining(names, QStringLiteral("АННА")),
            names.indexOf(QStringLiteral("Иванова Анна")));
  EXPECT_EQ(firstNameContaining(names, QStringLiteral("ёж")), -1);
}

// Alphabetical, case ignored, Ё among the Е names: not by code point, where
// "Ё" comes before "А" and "ё" after "я".
TEST(Find, NamesAreInAlphabeticalOrder) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto fl = f.flow(f.rhythmic(f.day(ev, QStringLiteral("1-й день")), QStringLiteral("Г")),
                         QStringLiteral("П"));
  int n = 0;
  for (const char* name : {"Яковлева Яна", "ёлкина Ева", "Ельцова Инна", "Ёжикова Ия",
                           "Егорова Ада", "абрамова Ия", "Жукова Юна"})
    f.girl(fl, QString::fromUtf8(name), ++n);
  // With Ё read as Е the second letters decide: г, ж, л, л. Then "ёлк" precedes "Ельц" because к
  // comes before ь.
  EXPECT_EQ(findNames(*f.db, ev.key),
            (QStringList{QStringLiteral("абрамова Ия"), QStringLiteral("Егорова Ада"),
                         QStringLiteral("Ёжикова Ия"), QStringLiteral("ёлкина Ева"),
                         QStringLiteral("Ельцова Инна"), QStringLiteral("Жукова Юна"),
                         QStringLiteral("Яковлева Яна")}));
}

// Names another tool wrote as malformed UTF-8, a malformed byte standing for
// the character of its value: the name list offers each as the tree counts
// it, and the find finds every entry of it.
TEST(Find, MalformedNamesAreListedAndFoundAsTheTreeCountsThem) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto grp = f.rhythmic(f.day(ev, QStringLiteral("1-й день")), QStringLiteral("Группа"));
  const auto fl1 = f.flow(grp, QStringLiteral("Поток 1"));
  const auto fl2 = f.flow(grp, QStringLiteral("Поток 2"));
  const std::pair<const data::NewRow*, const char*> entries[] = {
      {&fl1, "C078"}, {&fl1, "C178"}, {&fl2, "C078"}, {&fl2, "C1816E6E61"}, {&fl2, "D0"}};
  int n = 0;
  for (const auto& [flow, hex] : entries) {
    // The row is created with a plain name and overwritten in SQL, since a QString cannot carry
    // malformed bytes to the database. The cast from a blob keeps the bytes as they are.
    const auto g = f.girl(*flow, QStringLiteral("x"), ++n);
    f.db->exec(QStringLiteral("UPDATE GIRLS SET GIRL_NAME = CAST(x'%1' AS TEXT) WHERE GIRL_ID = %2")
                   .arg(QLatin1String(hex))
                   .arg(g.id));
  }
  const QString ax = QStringLiteral("\u00C0x"), aacute = QStringLiteral("\u00C1x"),
                eth = QStringLiteral("\u00D0");
  EXPECT_EQ(findNames(*f.db, ev.key), (QStringList{QStringLiteral("Anna"), ax, aacute, eth}));
  // C078 was written to both flows, so this one name has two hits.
  EXPECT_EQ(findHits(*f.db, ev.key, ax), (std::vector<QString>{fl1.key, fl2.key}));
  EXPECT_EQ(findHits(*f.db, ev.key, aacute), std::vector<QString>{fl1.key});
  EXPECT_EQ(findHits(*f.db, ev.key, QStringLiteral("ANNA")), std::vector<QString>{fl2.key});
  EXPECT_EQ(findHits(*f.db, ev.key, eth.toLower()), std::vector<QString>{fl2.key});
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  CalcGirls(tv, *f.db);
  // Five entries but four different names: the count in the caption takes the two C078 entries as
  // one, just as the name list does.
  EXPECT_EQ(FindNode(tv, grp.key)->text(0), QStringLiteral("Группа (4)"));
}

// The bar keeps pointers to the widgets beside it. It is declared last and so destroyed first,
// while they still exist. The database is held by reference and must outlive this object.
struct FindWidgets {
  QTreeWidget tv, lv;
  QLineEdit text5;
  QComboBox combo1;
  QPushButton command2;
  core::MainState st;
  int clicks = 0, labels = 0;
  std::unique_ptr<FindBar> bar;
  FindWidgets(data::Database& db) {
    BuildTree(tv, db, 0, 1);
    BuildList(lv, st);
    FindBar::Hooks h;
    // Stands in for the main window's reaction to a selected node. The hook reads bar when it is
    // called, so it can be set up before the bar exists.
    h.nodeClick = [this, &db] {
      ++clicks;
      QTreeWidgetItem* n = tv.currentItem();
      FillTable(lv, db, nodeKey(n), nodeKey(n ? n->parent() : nullptr), st);
      bar->FillFindCombo();  // as the node click's title change does
    };
    h.fillLabels = [this] { ++labels; };
    bar = std::make_unique<FindBar>(
        &text5, &combo1, &command2, &tv, &lv, [&db]() -> data::Database& { return db; }, h);
  }
};

TEST(FindBar, StepsThroughTheFlowsAndStartsOver) {
  FindFixture f;
  FindWidgets w(*f.db);
  ASSERT_TRUE(SelectNode(w.tv, f.item.key));  // a schedule item: the names of its competition
  w.bar->FillFindCombo();
  EXPECT_EQ(w.combo1.count(), 3);

  // Setting the text is enough to pick the name in the combo box; no button has been pressed yet.
  w.text5.setText(QStringLiteral("анна"));
  EXPECT_EQ(w.combo1.currentText(), QStringLiteral("Иванова Анна"));
  EXPECT_NE(w.text5.palette().color(QPalette::Base), QColor::fromRgb(kNoMatchRgb));

  // The fourth click wraps from the last hit to the first. The first click goes to fl1 although
  // the selected item lies in the group of fl3, so stepping does not begin at the selected node.
  const QString expected[] = {f.fl1.key, f.fl2.key, f.fl3.key, f.fl1.key};
  for (const QString& key : expected) {
    w.command2.click();
    EXPECT_EQ(SelectedKey(w.tv), key);
    // The nodeClick hook refills the combo box at each step, and the chosen name has to survive
    // that.
    EXPECT_EQ(w.combo1.currentText(), QStringLiteral("Иванова Анна"));
    // Only rows of the exact spelling are selected in the list.
    const auto selected = w.lv.selectedItems();
    // In fl2 the name is in capitals: the tree search accepts it, but the row selection does not,
    // hence no selected row there.
    ASSERT_EQ(selected.size(), key == f.fl2.key ? 0 : 1) << key;
    if (!selected.isEmpty()) {
      EXPECT_EQ(selected.first()->text(0), QStringLiteral("Иванова Анна"));
    }
  }
  EXPECT_EQ(w.clicks, 4);
  EXPECT_EQ(w.labels, 4);
  EXPECT_TRUE(w.tv.currentItem()->font(0).bold());
}

TEST(FindBar, NoMatchTurnsTheBoxRedAndFindsNothing) {
  FindFixture f;
  FindWidgets w(*f.db);
  SelectNode(w.tv, f.fl3.key);
  w.bar->FillFindCombo();
  w.text5.setText(QStringLiteral("Жуков"));
  EXPECT_EQ(w.combo1.currentIndex(), -1);
  EXPECT_EQ(w.text5.palette().color(QPalette::Base), QColor::fromRgb(kNoMatchRgb));
  // Without a match the button must leave everything alone: no node click, and the selection stays
  // on fl3.
  w.command2.click();
  EXPECT_EQ(w.clicks, 0);
  EXPECT_EQ(SelectedKey(w.tv), f.fl3.key);
  w.text5.clear();
  EXPECT_NE(w.text5.palette().color(QPalette::Base), QColor::fromRgb(kNoMatchRgb));
}

TEST(FindBar, ChoosingANameFindsThatName) {
  FindFixture f;
  FindWidgets w(*f.db);
  SelectNode(w.tv, f.fl2.key);
  w.bar->FillFindCombo();
  // "Иванова" is also inside the earlier "Белова-Иванова Ольга".
  const int i = w.combo1.findText(QStringLiteral("Иванова Анна"));
  w.combo1.setCurrentIndex(i);
  // Called by hand because setting the index from code is not a user's choice. It copies the name
  // to the text box and goes straight to the first hit, fl1, though fl2 was selected.
  w.bar->Combo1_Click();
  EXPECT_EQ(w.text5.text(), QStringLiteral("Иванова Анна"));
  EXPECT_EQ(SelectedKey(w.tv), f.fl1.key);
  EXPECT_EQ(w.lv.selectedItems().first()->text(0), QStringLiteral("Иванова Анна"));
}

}  // namespace
