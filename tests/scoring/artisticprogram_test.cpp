/*
 * Runs the whole program on a small prepared event and follows marks from the keyboard to the
 * stored and ranked result. SetUp builds the event and opens the program; the test then clicks the
 * group in the tree and a gymnast in the list, and types into the women's grid. Leaving a cell
 * saves its mark, after which the scores, the places and the list row are compared with the
 * database. Widgets are looked up by object name and gymnasts by key.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using data::Table;
using support::Sport;

namespace {

// The real program on an event with a women's FIG group of two gymnasts.
struct ArtisticProgram : ::testing::Test {
  // Keys of the rows made in SetUp; they are empty until the callback there has run.
  QString group, anna, vera;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    // The program is given this callback to fill its database, so the rows are in place when the
    // group is clicked. started() is asserted before any of the keys is used.
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
      const auto g = day.group(QStringLiteral("Женщины"), Sport::Artistic,
                               {{"FLOW_ART_MAN", false}, {"FLOW_ART_FIG", true}});
      const auto f = g.flow(QStringLiteral("Поток 1"));
      anna =
          f.girl(QStringLiteral("Анна"), 1, {{"GIRL_MUSIC_4", QStringLiteral("/m/floor.mp3")}}).key;
      // Vera has a stored total of 20 but no marks, which gives Anna somebody to be ranked behind.
      vera = f.girl(QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", 1}}).key;
      group = g.key;
    });
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  template <class T = QWidget>
  T* find(const QString& name) {
    return p->main().findChild<T*>(name);
  }
  // Members of a widget array are named with their index in brackets, as in "Text28(42)".
  QLineEdit* cell(const char* array, int i) {
    return find<QLineEdit>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  QString text(const char* name) {
    auto* l = find<QLabel>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QTreeWidget* list() { return p->main().lvListView; }
  // Finds the row by key, so its position in the list does not matter. The click goes to the row's
  // centre line in viewport coordinates, so the row has to be in view. A failure ends only this
  // helper, not the test.
  void clickRow(const QString& key) {
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = list()->topLevelItem(i);
      if (it->text(tree::colKey) != key) continue;
      const QRect r = list()->visualItemRect(it);
      support::clickAt(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(list()->viewport()->width() / 2, r.center().y()));
      QCoreApplication::processEvents();
      ASSERT_EQ(list()->currentItem(), it);
      return;
    }
    FAIL() << "no row " << key.toStdString();
  }
  // Clicks into the cell and types, as the secretary does.
  void type(int i, const QString& typed) {
    // The click takes the focus from the previous cell and so saves that one; the mark typed here
    // waits until this cell is left in turn. With an empty text the call only moves into the cell.
    QLineEdit* c = cell("Text28", i);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->isVisible()) << i;
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, typed);
  }
  data::Row girl(const QString& key) {
    return *core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, key));
  }
};

}  // namespace

TEST_F(ArtisticProgram, MarksTypedIntoTheWomensGridAreComputedStoredAndRanked) {
  p->clickNode(group);
  ASSERT_EQ(list()->topLevelItemCount(), 2);
  clickRow(anna);
  // isVisible() holds only if all parents are shown as well, so this also proves that the score
  // panel is open.
  ASSERT_TRUE(find(QStringLiteral("Picture38"))->isVisible());
  EXPECT_FALSE(find(QStringLiteral("Picture37"))->isVisible());
  EXPECT_EQ(find<QLabel>(QStringLiteral("Label28(9)"))->text(), QStringLiteral("D1D2"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("Label28(13)"))->text(), QStringLiteral("E4"));

  // The vault: D and four E deductions, each cell left by clicking the next.
  type(42, QStringLiteral("53"));
  // Without a typed point the first digit is the whole part: "05" is 0.5, as "53" above is 5.3.
  type(43, QStringLiteral("05"));
  type(44, QStringLiteral("0,7"));  // the comma types a point
  type(45, QStringLiteral("06"));
  type(46, QStringLiteral("09"));
  // No other cell is clicked after 46, so this Return is what saves the last mark, 0.9.
  QTest::keyClick(cell("Text28", 46), Qt::Key_Return);  // on to the penalty
  EXPECT_EQ(QApplication::focusWidget(), cell("Text28", 47));
  support::shot(p->main(), QStringLiteral("artistic_women"));

  EXPECT_EQ(cell("Text28", 42)->text(), QStringLiteral("5.300"));
  EXPECT_EQ(cell("Text28", 44)->text(), QStringLiteral("0.700"));
  // Scores and formulas in the program's regional sign, marks with the point.
  EXPECT_EQ(cell("Text10", 8)->text(), QStringLiteral("14,650"));
  EXPECT_EQ(cell("Text10", 8)->toolTip(), QStringLiteral("5,3+(10-(0,7+0,6)/2)"));
  // 0.5 and 0.9 are the lowest and the highest deduction and do not count, which leaves 5.3 + (10
  // - 0.65) = 14.65.
  EXPECT_TRUE(cell("Text28", 43)->font().strikeOut());
  EXPECT_TRUE(cell("Text28", 46)->font().strikeOut());
  EXPECT_FALSE(cell("Text28", 44)->font().strikeOut());
  EXPECT_EQ(text("Label33"), QStringLiteral("14,650"));
  EXPECT_EQ(text("Label35"), QStringLiteral("Опорный прыжок"));

  // Stored for Anna and ranked behind Vera's 20; first on the vault.
  const auto res = core::db().first(Table::RES, data::Where::eq(fld::RES_PARENT, anna));
  ASSERT_TRUE(res);
  EXPECT_DOUBLE_EQ(res->real(fld::RES_V1D1), 5.3);
  EXPECT_DOUBLE_EQ(res->real(fld::RES_V1E4), 0.9);
  EXPECT_DOUBLE_EQ(girl(anna).real(fld::GIRL_RESULT), 14.65);
  // The new place has to reach the database, the label and the list row alike, since 14.65 is
  // below Vera's 20.
  EXPECT_EQ(girl(anna).integer(fld::GIRL_POS), 2);
  EXPECT_EQ(text("Label26"), QStringLiteral("2"));
  // Vera has no vault mark, so Anna leads on this apparatus although she is second overall.
  EXPECT_EQ(cell("Text29", 8)->text(), QStringLiteral("1"));
  for (int i = 0; i < list()->topLevelItemCount(); ++i)
    if (list()->topLevelItem(i)->text(tree::colKey) == anna) {
      EXPECT_EQ(list()->topLevelItem(i)->text(tree::colPos), QStringLiteral("2"));
    }

  // The floor row shows Anna's music button; Vera, loaded without marks, shows none.
  type(60, QString());
  EXPECT_EQ(text("Label35"), QStringLiteral("Вольные упражнения"));
  EXPECT_TRUE(find(QStringLiteral("Picture10"))->isVisible());
  // The marker stays on the floor row, so the button disappears because Vera has no music. Her
  // stored 20 is not shown either, as the panel's total comes from marks.
  clickRow(vera);
  EXPECT_EQ(cell("Text28", 42)->text(), QString());
  EXPECT_EQ(text("Label33"), QString());
  EXPECT_FALSE(find(QStringLiteral("Picture10"))->isVisible());
  // Loading Anna again fills the cells from the database, which shows that her marks were really
  // stored.
  clickRow(anna);
  EXPECT_EQ(cell("Text28", 42)->text(), QStringLiteral("5.300"));
  EXPECT_EQ(cell("Text10", 8)->text(), QStringLiteral("14,650"));
  EXPECT_EQ(cell("Text29", 8)->text(), QStringLiteral("1"));
}
