/*
 * Drives the running program as a user would, with clicks in the tree and the list and key presses
 * in the mark cells, then checks the screen and the database. The fixture fills a database with
 * two groups, starts the program on it and keeps the record keys. A test clicks a group, clicks an
 * entry to load it, and types marks while Enter carries the focus onward. Totals, places and list
 * rows are then compared with the stored records, so typing, computing, saving and ranking are
 * checked as one chain.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/numbers.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/layoutcheck.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using data::Table;
using support::Sport;

namespace {

// An aerobics group and a fitness-test group of two entries each.
struct SmallPanelsProgram : ::testing::Test {
  // Record keys, set while the fill runs. The tests use them to find tree nodes, list rows and
  // stored records.
  QString aer, ofp, anna, vera, olga, inna;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    const RealProgram::Fill fill = [this](data::Database& db) {
      support::Builder b(db);
      const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
      const auto a = day.group(QStringLiteral("Аэробика"), Sport::Aerobics,
                               {{"FLOW_AER_CAT", 0}, {"FLOW_AER_SEX", 1}, {"FLOW_AER_DD_K", 2.0}});
      const auto af = a.flow(QStringLiteral("Поток 1"));
      anna = af.girl(QStringLiteral("Анна"), 1, {{"GIRL_AER", true}}).key;
      // Vera arrives with 19.0 and first place, the total that Anna's typed marks are ranked
      // against. Anna has no marks yet.
      vera = af.girl(QStringLiteral("Вера"), 2,
                     {{"GIRL_AER", true}, {"GIRL_RESULT", 19.0}, {"GIRL_POS", 1}})
                 .key;
      const auto o = day.group(QStringLiteral("ОФП"), Sport::Fitness, {{"FLOW_OFP_N", 3}});
      const auto of = o.flow(QStringLiteral("Поток 1"));
      // Olga has one stored mark and no total, so a loaded cell can be seen before it is
      // overwritten. Inna's 20.0 is the total to beat.
      olga = of.girl(QStringLiteral("Ольга"), 1, {{"GIRL_RESULT_OFP1", 6.0}}).key;
      inna = of.girl(QStringLiteral("Инна"), 2, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", 1}}).key;
      aer = a.key;
      ofp = o.key;
    };
    // The spread switch starts clear: the walks tick it themselves.
    p = std::make_unique<RealProgram>(fill, QStringList(),
                                      [] { core::keys::write(core::keys::DifControl, 0); });
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
    // program that did not start.
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    // Start is triggered before a group is chosen. The rule note test triggers it twice more to
    // get the opposite order.
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  QWidget& w() { return p->main(); }
  // Joins array and index into an object name such as "Text20(0)". The result is null when no such
  // cell exists, so callers that dereference it must name a real one.
  QLineEdit* cell(const char* array, int i) {
    return w().findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  // For computed scores, which follow the regional decimal sign: "18,750" becomes "18.750". Typed
  // marks carry a point and are compared through text() directly.
  QString shown(const char* array, int i) { return platform::commaToDot(cell(array, i)->text()); }
  QTreeWidget* list() { return p->main().lvListView; }
  void clickRow(const QString& key) {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* it = list()->topLevelItem(i); it->text(tree::colKey) == key) {
        const QRect r = list()->visualItemRect(it);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the tree widget. The row supplies the height, the viewport its middle.
        support::clickAt(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                         QPoint(list()->viewport()->width() / 2, r.center().y()));
        QCoreApplication::processEvents();
        // Proves that the click selected the wanted row; otherwise the marks typed next would
        // belong to another entry.
        ASSERT_EQ(list()->currentItem(), it);
        return;
      }
    FAIL() << "no row " << key.toStdString();
  }
  // Clicks into the cell, then types each mark and Enter after it.
  void typeFrom(QLineEdit* c, const QStringList& marks) {
    ASSERT_TRUE(c && c->isVisible());
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    for (const QString& m : marks) {
      // The focus widget is asked for again before each mark, so the marks follow wherever Enter
      // leads, and a wrong jump shows up as a mark in the wrong cell. An empty string types
      // nothing and just presses Enter, which steps over a cell.
      auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(now);
      QTest::keyClicks(now, m);
      QTest::keyClick(now, Qt::Key_Return);
      QCoreApplication::processEvents();
    }
  }
  QByteArray fileBytes() {
    QFile f(QDir(p->dataDir()).filePath(QStringLiteral("VelskoDB.mdb")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Queries the record by its key again, so the value comes from the database and not from the
  // cells. The key must exist, as the result is dereferenced unchecked.
  double stored(const QString& key, const char* f) {
    return core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key))->real(f);
  }
  qint64 place(const QString& key) {
    return core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key))->integer(fld::GIRL_POS);
  }
};

}  // namespace

TEST_F(SmallPanelsProgram, AerobicsMarksTypedWithRealKeys) {
  p->clickNode(aer);
  ASSERT_TRUE(w().findChild<QWidget*>(QStringLiteral("Picture32"))->isVisible());
  // Taken after the group is shown, so the comparison covers the row clicks alone.
  const QByteArray bytes = fileBytes();
  clickRow(vera);
  // Anna is clicked last because the typing below goes to the entry loaded last.
  clickRow(anna);
  EXPECT_EQ(fileBytes(), bytes);  // selecting entries writes nothing
  // E 8.2 8.4 8.0 9.0, A of six, D1D2 7.2, penalties 0.5 and 1.
  typeFrom(cell("Text20", 0),
           {QStringLiteral("82"), QStringLiteral("84"), QStringLiteral("80"), QStringLiteral("90"),
            QString(), QString(), QStringLiteral("80"), QStringLiteral("85"), QStringLiteral("83"),
            QStringLiteral("86"), QStringLiteral("81"), QStringLiteral("84"), QStringLiteral("72"),
            QStringLiteral("05"), QString(), QStringLiteral("1")});
  support::shot(w(), QStringLiteral("aerobics_typed"));
  EXPECT_TRUE(cell("Text20", 0)->hasFocus());  // Enter after L went back to E1
  EXPECT_EQ(cell("Text20", 7)->text(), QStringLiteral("0.5"));
  EXPECT_EQ(cell("Text20", 9)->text(), QStringLiteral("1.0"));
  // The lowest and the highest of the four E marks drop out: without 8.0 and 9.0, (8.2 + 8.4) / 2
  // = 8.3.
  EXPECT_EQ(shown("Text20", 6), QStringLiteral("8.300"));
  // The middle two of six A marks count: 8.0 8.1 8.3 8.4 8.5 8.6 gives (8.3 + 8.4) / 2 = 8.35.
  EXPECT_EQ(shown("Text21", 6), QStringLiteral("8.350"));
  // D1D2 divided by the group's FLOW_AER_DD_K: 7.2 / 2.0 = 3.6.
  EXPECT_EQ(shown("Text22", 6), QStringLiteral("3.600"));
  // 8.3 + 8.35 + 3.6 less the penalties 0.5 + 1.0.
  EXPECT_EQ(shown("Text20", 11), QStringLiteral("18.750"));
  EXPECT_DOUBLE_EQ(stored(anna, fld::GIRL_RESULT), 18.75);
  EXPECT_DOUBLE_EQ(stored(anna, fld::GIRL_RESULT_AER_A4), 8.6);
  EXPECT_DOUBLE_EQ(stored(anna, fld::GIRL_PENALTY_AER_L), 1.0);
  // 18.75 stays below Vera's 19.0.
  EXPECT_EQ(place(anna), 2);
  EXPECT_EQ(cell("Text20", 12)->text(), QStringLiteral("2"));
  EXPECT_EQ(list()->currentItem()->text(tree::colPos), QStringLiteral("2"));
  EXPECT_EQ(tree::rowPicture(list()->currentItem()), 29);  // individual, sex 1, second

  // With Check2 ticked, E 7.0 7.5 8.2 8.5 is disputed: its middle marks
  // turn red, the note shows, the score is the mean of all four.
  auto* check2 = w().findChild<QCheckBox*>(QStringLiteral("Check2"));
  ASSERT_TRUE(check2 && check2->isVisible());
  // A check box reacts to clicks on its indicator and label, so the click aims near the left edge;
  // the centre of a wide box could miss both.
  support::clickAt(check2, Qt::LeftButton, Qt::NoModifier, QPoint(8, check2->height() / 2));
  EXPECT_TRUE(check2->isChecked());
  typeFrom(cell("Text20", 0),
           {QStringLiteral("7"), QStringLiteral("75"), QStringLiteral("82"), QStringLiteral("85")});
  support::shot(w(), QStringLiteral("aerobics_disputed"));
  // (7.0 + 7.5 + 8.2 + 8.5) / 4 = 7.8, while the mean of the middle two would be 7.85, so the
  // value tells which rule was applied.
  EXPECT_EQ(shown("Text20", 6), QStringLiteral("7.800"));
  EXPECT_EQ(cell("Text20", 1)->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(cell("Text20", 2)->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(cell("Text20", 0)->palette().color(QPalette::Base), QColor(255, 224, 192));
  EXPECT_TRUE(w().findChild<QWidget*>(QStringLiteral("Text19(1)"))->isVisible());
  EXPECT_DOUBLE_EQ(stored(anna, fld::GIRL_RESULT_AER_E), 7.8);
}

// The rule note of a disputed brigade is where the user sees it when the
// marks are typed, when the entry is loaded and when the switch is ticked.
TEST_F(SmallPanelsProgram, AerobicsRuleNoteIsSeen) {
  // The panel switched on over the group: the coefficient in the regional
  // format of every other number of the panel.
  p->main().action(QStringLiteral("Start"))->trigger();
  p->clickNode(aer);
  p->main().action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  // Read with text() and not shown(), because the comma itself is what is checked.
  EXPECT_EQ(cell("Text22", 2)->text(), QStringLiteral("2,0"));
  clickRow(anna);
  QWidget* note = w().findChild<QWidget*>(QStringLiteral("Text19(1)"));
  auto* check2 = w().findChild<QCheckBox*>(QStringLiteral("Check2"));
  ASSERT_TRUE(note && check2);
  auto click = [check2] {
    support::clickAt(check2, Qt::LeftButton, Qt::NoModifier, QPoint(8, check2->height() / 2));
    QCoreApplication::processEvents();
  };
  click();
  ASSERT_TRUE(check2->isChecked());
  typeFrom(cell("Text20", 0),
           {QStringLiteral("7"), QStringLiteral("75"), QStringLiteral("82"), QStringLiteral("85")});
  EXPECT_EQ(shown("Text20", 6), QStringLiteral("7.800"));
  EXPECT_TRUE(support::seenAtItsPlace(note)) << "typed";
  // Vera has no E marks, so loading her must take the note away even though the switch stays
  // ticked.
  clickRow(vera);
  EXPECT_FALSE(note->isVisible());
  clickRow(anna);
  EXPECT_TRUE(support::seenAtItsPlace(note)) << "loaded";
  // Unticking and ticking again must update the note for the entry already loaded, without another
  // row click.
  click();
  EXPECT_FALSE(note->isVisible());
  click();
  EXPECT_TRUE(support::seenAtItsPlace(note)) << "ticked";
  support::shot(w(), QStringLiteral("aerobics_note"));
}

TEST_F(SmallPanelsProgram, FitnessTestsTypedWithRealKeys) {
  p->clickNode(ofp);
  ASSERT_TRUE(w().findChild<QWidget*>(QStringLiteral("Picture20"))->isVisible());
  const QByteArray bytes = fileBytes();
  clickRow(inna);
  clickRow(olga);
  EXPECT_EQ(fileBytes(), bytes);
  EXPECT_EQ(cell("Text11", 0)->text(), QStringLiteral("6.0"));
  // "85" becomes 8.5, while the point typed in "12." keeps the 12 whole, completed to 12.0.
  typeFrom(cell("Text11", 0), {QStringLiteral("85"), QStringLiteral("7"), QStringLiteral("12.")});
  support::shot(w(), QStringLiteral("fitness_typed"));
  EXPECT_TRUE(cell("Text11", 0)->hasFocus());
  EXPECT_EQ(cell("Text11", 2)->text(), QStringLiteral("12.0"));
  auto* total = w().findChild<QLabel*>(QStringLiteral("Label16"));
  // 8.5 + 7.0 + 12.0; the old 6.0 in the first cell was replaced, not added.
  EXPECT_EQ(platform::commaToDot(total->text()), QStringLiteral("27.5"));
  EXPECT_DOUBLE_EQ(stored(olga, fld::GIRL_RESULT), 27.5);
  EXPECT_DOUBLE_EQ(stored(olga, fld::GIRL_RESULT_OFP3), 12.0);
  // 27.5 beats 20.0, so the save has to rewrite Inna's place as well as Olga's.
  EXPECT_EQ(place(olga), 1);
  EXPECT_EQ(place(inna), 2);
  EXPECT_EQ(w().findChild<QLabel*>(QStringLiteral("Label18"))->text(), QStringLiteral("1"));
}
