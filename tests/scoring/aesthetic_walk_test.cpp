/*
 * Plays one judging session through the main window over a seeded database and compares the cells,
 * the list and the stored rows. The seeding callback hands the row keys out through captured
 * strings, and the local helpers then find rows by key and cells by object name. The steps build
 * on each other: selecting must first leave the file unchanged, the typed marks then give totals
 * and places, and the later reselecting and deviation steps need those marks in place.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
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
#include "support/layoutcheck.h"
#include "support/printers.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using data::Table;
using support::Sport;

// The real program: an aesthetic group clicked in the tree, a team clicked
// in the list, marks typed into the panel with real keys. The team's and
// its final entry's rows hold the result; selecting alone writes nothing.
TEST(AestheticWalk, MarksTypedInTheRealProgramAreStoredAndRanked) {
  // The seeding callback fills these by reference, so they have to exist before the program object
  // is built.
  QString group, star, wave, starFinal;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
    const data::FieldValues teams{{"FLOW_GROUP", 1}};
    const auto g = day.group(QStringLiteral("Эстетика"), Sport::Aesthetic, teams);
    const auto f = day.group(QStringLiteral("Финал"), Sport::Aesthetic, teams);
    // Both entries of the team share name, city and coach; the results typed for one are expected
    // in the other as well.
    const data::FieldValues who{{"GIRL_CITY", QStringLiteral("Вельск")},
                                {"GIRL_COACH", QStringLiteral("Петрова")}};
    const auto flow = g.flow(QStringLiteral("Поток 1"));
    star = flow.girl(QStringLiteral("Звезда"), 1, who).key;
    // The result and first place given beforehand let the test see this team pushed down to
    // second, as 30 is below 48.85.
    wave = flow.girl(QStringLiteral("Волна"), 2, {{"GIRL_RESULT", 30.0}, {"GIRL_POS", 1}}).key;
    starFinal = f.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Звезда"), 1, who).key;
    group = g.key;
  });
  ASSERT_TRUE(p.started());
  QWidget& w = p.main();
  w.resize(1366, 740);
  p.main().action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  p.clickNode(group);
  QTreeWidget* lv = p.main().lvListView;
  ASSERT_EQ(lv->topLevelItemCount(), 2);
  // Looking the row up by key keeps the click right whatever the order of the list. The x is the
  // middle of the viewport, so it is on screen even if the row is wider. An ASSERT inside a lambda
  // leaves only the lambda.
  auto clickRow = [&](const QString& key) {
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      if (lv->topLevelItem(i)->text(tree::colKey) == key) {
        const QRect r = lv->visualItemRect(lv->topLevelItem(i));
        support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                         QPoint(lv->viewport()->width() / 2, r.center().y()));
        QCoreApplication::processEvents();
      }
    ASSERT_EQ(lv->currentItem()->text(tree::colKey), key);
  };
  auto cell = [&](const char* array, int i) {
    return w.findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  };
  auto fileBytes = [&] {
    QFile f(QDir(p.dataDir()).filePath(QStringLiteral("VelskoDB.mdb")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // Taken after the group is opened, so the comparison below covers the row clicks alone.
  const QByteArray bytes = fileBytes();
  clickRow(star);
  clickRow(wave);
  clickRow(star);
  EXPECT_EQ(fileBytes(), bytes);
  EXPECT_EQ(core::db().count(Table::RES), 0);

  // Clicks into a cell and types, Enter after each mark.
  auto type = [&](const char* array, int i, const char* marks) {
    // The click gives the cell the focus as a user would, and events are processed after Return so
    // that its effects are in place before the next mark.
    QLineEdit* c = cell(array, i);
    ASSERT_TRUE(c && c->isVisible()) << array << i;
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, QString::fromLatin1(marks));
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  // Preliminary: TV (8.5 + 8.7) / 2 = 8.6; AV 4.6, AVB 4.3; EX 9.05 less 0.1.
  type("Text12", 0, "85");
  // Return has moved the focus on to the next cell of the same array.
  EXPECT_EQ(QApplication::focusWidget(), cell("Text12", 1));
  type("Text12", 1, "87");
  type("Text13", 0, "45");
  type("Text13", 1, "47");
  // These average 4.3 and the pair before them 4.6; together they are the 8.9 in the preliminary
  // total.
  type("Text26", 0, "44");
  type("Text26", 1, "42");
  type("Text14", 0, "9");
  type("Text14", 1, "91");
  // The leading zero makes this 0.1, so 9.05 becomes 8.95.
  type("Text14", 4, "01");
  // Final: TV four marks, 8.8 and 9.0 drop: (8.9 + 8.9) / 2; AV 4.5; EX 9.
  type("Text16", 0, "88");
  type("Text16", 1, "89");
  type("Text16", 2, "9");
  type("Text16", 3, "89");
  type("Text17", 0, "45");
  type("Text17", 1, "45");
  type("Text18", 0, "9");
  type("Text18", 1, "9");
  support::shot(w, QStringLiteral("aesthetic_marks"));

  // Totals may carry the regional comma; turning it into a point lets one expected text serve
  // under either sign.
  auto shown = [&](const char* array, int i) {
    return platform::commaToDot(cell(array, i)->text());
  };
  EXPECT_EQ(shown("Text14", 6), QStringLiteral("8.950"));
  EXPECT_EQ(shown("Text15", 0), QStringLiteral("26.450"));  // 8.6 + 8.9 + 8.95
  EXPECT_EQ(shown("Text15", 5), QStringLiteral("22.400"));  // 8.9 + 4.5 + 9
  EXPECT_EQ(shown("Text15", 2), QStringLiteral("48.850"));
  EXPECT_TRUE(cell("Text16", 0)->font().strikeOut());
  EXPECT_TRUE(cell("Text16", 2)->font().strikeOut());
  EXPECT_FALSE(cell("Text16", 1)->font().strikeOut());
  for (const QString& key : {star, starFinal}) {
    const auto g = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->real(fld::GIRL_RESULT), 48.85, 1e-9) << key;
    EXPECT_NEAR(g->real(fld::GIRL_RESULT_EST_FINAL), 22.4, 1e-9) << key;
    EXPECT_EQ(g->integer(fld::GIRL_POS), 1) << key;
    const auto r = core::db().first(Table::RES, data::Where::eq(fld::RES_PARENT, key));
    ASSERT_TRUE(r) << key;
    EXPECT_NEAR(r->real(fld::RES_EST_EX_P), 0.1, 1e-9);
    // The third final mark was dropped from the average, but it is stored all the same.
    EXPECT_NEAR(r->real(fld::RES_EST_TV3_F), 9.0, 1e-9);
  }
  QTreeWidgetItem* first = lv->currentItem();
  EXPECT_EQ(first->text(tree::colPos), QStringLiteral("1"));
  EXPECT_EQ(platform::commaToDot(first->text(tree::colEstFinal)), QStringLiteral("22.400"));
  EXPECT_EQ(cell("Text15", 3)->text(), QStringLiteral("1"));
  const auto other = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, wave));
  EXPECT_EQ(other->integer(fld::GIRL_POS), 2);

  // Back and forth: the stored marks are shown again.
  clickRow(wave);
  // This team has no marks, so the cells must be emptied rather than keep those of the team shown
  // before.
  EXPECT_EQ(cell("Text16", 0)->text(), QString());
  clickRow(star);
  EXPECT_EQ(cell("Text16", 0)->text(), QStringLiteral("8.800"));
  EXPECT_EQ(shown("Text15", 2), QStringLiteral("48.850"));

  // Marks too far apart, reported (the switch is ticked on a fresh
  // install): the note and the red cells show.
  auto* check2 = w.findChild<QCheckBox*>(QStringLiteral("Check2"));
  ASSERT_TRUE(check2 && check2->isVisible());
  EXPECT_TRUE(check2->isChecked());
  // 4.0 and 4.6 lie 0.6 apart, which is enough to be reported.
  type("Text27", 0, "40");
  type("Text27", 1, "46");
  QLineEdit* note = w.findChild<QLineEdit*>(QStringLiteral("Text19(0)"));
  ASSERT_TRUE(note);
  EXPECT_TRUE(support::seenAtItsPlace(note));
  EXPECT_EQ(cell("Text27", 0)->palette().color(QPalette::Base), QColor(255, 0, 0));
  clickRow(wave);
  EXPECT_FALSE(note->isVisible());
  // Nothing is typed here, so the note has to come from the stored marks.
  clickRow(star);
  EXPECT_TRUE(support::seenAtItsPlace(note)) << "loaded";
  support::shot(w, QStringLiteral("aesthetic_deviation"));
}
