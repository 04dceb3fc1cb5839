/*
 * Drives the whole program through one judging session and checks that widgets and database agree.
 * A builder callback fills the database; the lambdas then find cells and rows by name or key,
 * click and type into them, and read the stored rows back. Marks flow from the cells to round sum,
 * total, result and place, and on to the list. The steps depend on one another: later checks rely
 * on the marks and the switch set earlier.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/numbers.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using data::Table;
using support::Sport;

// The real program: a kata group with a final clicked, an entry clicked,
// marks typed with real clicks and keys; the sums, places and the same
// person's entry in another kata group follow.
TEST(KataProgram, MarksTypedIntoTheKataPanel) {
  // The callback below fills these by reference; the clicks and lookups need the keys after its
  // builder is gone.
  QString group, other, ivan, petr, ivanAgain;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
    const auto g =
        day.group(QStringLiteral("Ката"), Sport::Kata,
                  {{"FLOW_KAT_EX", 3}, {"FLOW_KAT_KATA_NAME3", QStringLiteral("Бассай")}});
    const auto o = day.group(QStringLiteral("Ката ДЮСШ"), Sport::Kata, {{"FLOW_KAT_EX", 2}});
    // Name, birth date and city repeat in both groups, so the entry in the other group counts as
    // the same person.
    const data::FieldValues who{{"GIRL_DOB", QStringLiteral("2011")},
                                {"GIRL_CITY", QStringLiteral("Вельск")}};
    const auto flow = g.flow(QStringLiteral("Поток 1"));
    ivan = flow.girl(QStringLiteral("Иван"), 1, who).key;
    petr = flow.girl(QStringLiteral("Пётр"), 2).key;
    ivanAgain = o.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Иван"), 1, who).key;
    group = g.key;
    other = o.key;
  });
  ASSERT_TRUE(p.started());
  QWidget& w = p.main();
  w.resize(1366, 740);
  p.main().action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  p.clickNode(group);
  QTreeWidget* list = p.main().lvListView;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Cells are found by an object name built from row and index, such as Text23(5); an unknown name
  // gives null.
  auto cell = [&](const char* array, int i) {
    return w.findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  };
  // A lookup by key keeps the checks independent of row order; null means the key is not listed.
  auto rowOf = [&](const QString& key) -> QTreeWidgetItem* {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(tree::colKey) == key) return list->topLevelItem(i);
    return nullptr;
  };
  auto clickRow = [&](const QString& key) {
    // The y comes from the row but the x from the viewport, since a row can be wider than its
    // visible part.
    const QRect r = list->visualItemRect(rowOf(key));
    support::clickAt(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(list->viewport()->width() / 2, r.center().y()));
    QCoreApplication::processEvents();
  };
  auto type = [&](const char* array, int i, const QString& text) {
    QLineEdit* c = cell(array, i);
    // A failed ASSERT leaves just this lambda, before a null or disabled cell is touched.
    ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << array << i;
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, text);
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  auto girl = [&](const QString& key) {
    return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  };
  ASSERT_TRUE(w.findChild<QWidget*>(QStringLiteral("Picture33"))->isVisible());

  clickRow(ivan);
  const QStringList r1{QStringLiteral("85"), QStringLiteral("8"), QStringLiteral("85"),
                       QStringLiteral("8"), QStringLiteral("82")};
  // Typed 85, 8, 85, 8, 82 become 8.5, 8.0, 8.5, 8.0, 8.2; the later 8.5 and the later 8.0 drop
  // out, and 8.5 + 8.0 + 8.2 = 24.7.
  for (int k = 0; k < 5; ++k) type("Text23", k, r1[k]);
  for (int k = 0; k < 3; ++k) type("Text24", k, QStringLiteral("8,4"));
  for (int k = 0; k < 5; ++k) type("Text25", k, QStringLiteral("9"));
  support::shot(w, QStringLiteral("kata_marks"));
  // Sums follow the user's decimal sign, so a comma is turned into a point before comparing.
  auto dot = [](QLineEdit* c) { return platform::commaToDot(c->text()); };
  EXPECT_EQ(dot(cell("Text23", 5)), QStringLiteral("24.7"));
  EXPECT_TRUE(cell("Text23", 2)->font().strikeOut());
  EXPECT_TRUE(cell("Text23", 3)->font().strikeOut());
  EXPECT_EQ(dot(cell("Text24", 5)), QStringLiteral("25.2"));
  EXPECT_EQ(dot(cell("Text23", 6)), QStringLiteral("49.9"));
  // Five equal marks lose cells 0 and 1, which leaves 3 x 9.0 = 27.0; the dropped cells stored
  // below are therefore 0 and 1.
  EXPECT_EQ(dot(cell("Text25", 5)), QStringLiteral("27.0"));
  EXPECT_TRUE(cell("Text25", 0)->font().strikeOut());
  EXPECT_TRUE(cell("Text25", 1)->font().strikeOut());
  EXPECT_EQ(cell("Text23", 7)->text(), QStringLiteral("1"));
  EXPECT_EQ(cell("Text25", 7)->text(), QStringLiteral("1"));
  const data::Row i = girl(ivan);
  // With three rounds the final alone is the result; 24.7 + 25.2 = 49.9 stays in its own field.
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_RESULT), 27.0);
  EXPECT_DOUBLE_EQ(i.real(fld::GIRL_KAT_1_2_RES), 49.9);
  EXPECT_EQ(i.integer(fld::GIRL_KAT_F_MIN_N), 0);
  EXPECT_EQ(i.integer(fld::GIRL_KAT_F_MAX_N), 1);
  EXPECT_EQ(i.integer(fld::GIRL_POS), 1);
  EXPECT_EQ(platform::commaToDot(rowOf(ivan)->text(tree::colResult)), QStringLiteral("27.0"));
  EXPECT_EQ(rowOf(ivan)->text(tree::colKatFPos), QStringLiteral("1"));
  // The same person in the two-round group: its result is rounds 1 and 2.
  const data::Row again = girl(ivanAgain);
  EXPECT_DOUBLE_EQ(again.real(fld::GIRL_RESULT), 49.9);
  EXPECT_EQ(again.integer(fld::GIRL_POS), 1);

  // The tie-break box of the final, clicked: stored at once.
  auto* flag = w.findChild<QCheckBox*>(QStringLiteral("Check4(1)"));
  support::clickAt(flag, Qt::LeftButton, Qt::NoModifier, flag->rect().center());
  EXPECT_EQ(girl(ivan).integer(fld::GIRL_KAT_FLAG2), 1);

  // Another entry and back: the marks come back, nothing is written.
  const auto before = support::snapshot(core::db(), Table::GIRLS);
  clickRow(petr);
  EXPECT_TRUE(cell("Text23", 0)->text().isEmpty());
  EXPECT_FALSE(flag->isChecked());
  clickRow(ivan);
  EXPECT_EQ(cell("Text23", 0)->text(), QStringLiteral("8.5"));
  EXPECT_TRUE(flag->isChecked());
  EXPECT_TRUE(cell("Text23", 3)->font().strikeOut());
  // The round captions name the katas of the group shown, although the last
  // save ranked the other group last.
  auto* finalCaption = w.findChild<QWidget*>(QStringLiteral("Label23(3)"));
  EXPECT_EQ(finalCaption->toolTip(), QStringLiteral("Ката: Бассай"));
  EXPECT_EQ(support::describeDiff(core::db(), Table::GIRLS, before,
                                  support::snapshot(core::db(), Table::GIRLS)),
            QString());

  // A two-round group: its final row is disabled.
  p.clickNode(other);
  support::shot(w, QStringLiteral("kata_two_rounds"));
  EXPECT_FALSE(cell("Text25", 0)->isEnabled());
  EXPECT_TRUE(cell("Text24", 0)->isEnabled());
}
