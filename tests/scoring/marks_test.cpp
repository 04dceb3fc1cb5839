#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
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

namespace {

// A qualification with two entries and a final in which the first of them
// is entered again.
struct Marks : ::testing::Test {
  QString qual, flow, fin, anna, vera, annaFinal;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto ev = b.event(QStringLiteral("Кубок"));
      const auto day = ev.day(QStringLiteral("1-й день"));
      const auto q = day.group(QStringLiteral("Юниорки"), Sport::Rhythmic,
                               {{"FLOW_DATE", QStringLiteral("12.03.2026")}, {"FLOW_MAX_D", 10}});
      const auto f = day.group(QStringLiteral("Финал"));
      const data::FieldValues who{{"GIRL_DOB", QStringLiteral("2010")},
                                  {"GIRL_CITY", QStringLiteral("Вельск")},
                                  {"GIRL_COACH", QStringLiteral("Петрова")},
                                  {"GIRL_V1", 1},
                                  {"GIRL_V2", 3}};
      const auto qf = q.flow(QStringLiteral("Поток 1"));
      anna = qf.girl(QStringLiteral("Анна"), 1, who).key;
      vera = qf.girl(QStringLiteral("Вера"), 2, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", 1}}).key;
      annaFinal = f.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Анна"), 1, who).key;
      qual = q.key;
      flow = qf.key;
      fin = f.key;
    });
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  QWidget& w() { return p->main(); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return w().findChild<T*>(name);
  }
  QLineEdit* cell(const char* array, int i) {
    return find<QLineEdit>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  }
  QString label(const char* array, int i) {
    QLabel* l = find<QLabel>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
    return l ? l->text() : QStringLiteral("<none>");
  }
  // A score with the point, whatever the user's decimal sign.
  QString score(const char* array, int i) { return platform::commaToDot(label(array, i)); }
  QTreeWidget* list() { return p->main().lvListView; }
  QTreeWidgetItem* row(const QString& key) {
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
      if (list()->topLevelItem(i)->text(tree::colKey) == key) return list()->topLevelItem(i);
    return nullptr;
  }
  void clickRow(const QString& key) {
    QTreeWidgetItem* it = row(key);
    ASSERT_TRUE(it);
    // The row is wider than the list: click inside what shows of it.
    const QRect r = list()->visualItemRect(it);
    support::clickAt(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(list()->viewport()->width() / 2, r.center().y()));
    QCoreApplication::processEvents();
    ASSERT_EQ(list()->currentItem(), it);
  }
  // Clicks into the cell and types, as the secretary does.
  void type(QLineEdit* c, const QString& text) {
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->isVisible()) << c->objectName().toStdString();
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QCoreApplication::processEvents();
    QTest::keyClicks(c, text);
  }
  QByteArray fileBytes() {
    QFile f(QDir(p->dataDir()).filePath(QStringLiteral("VelskoDB.mdb")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::vector<std::vector<QVariantList>> everything() {
    std::vector<std::vector<QVariantList>> all;
    for (Table t : {Table::EVENTS, Table::DATES, Table::FLOWS, Table::SUBFLOWS, Table::GIRLS,
                    Table::RES, Table::TEAMS, Table::JUDGES, Table::RESTABLE})
      all.push_back(support::snapshot(core::db(), t));
    return all;
  }
};

}  // namespace

// A group clicked, an entry selected, marks typed with real keys: the row's
// scores, the totals and the places show in the panel and the list.
TEST_F(Marks, TypedMarksGiveTotalsAndPlacesInTheList) {
  p->clickNode(qual);
  ASSERT_EQ(list()->topLevelItemCount(), 2);
  const auto before = everything();
  const QByteArray bytes = fileBytes();
  ASSERT_FALSE(bytes.isEmpty());
  clickRow(anna);
  clickRow(vera);
  clickRow(anna);
  // Selecting entries writes nothing: the file is byte for byte the same.
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(fileBytes(), bytes);
  EXPECT_EQ(label("Label6", 1), QStringLiteral("Анна, 2010 г.р. , Вельск, тренер: Петрова"));
  EXPECT_TRUE(label("Label6", 0).startsWith(QStringLiteral("Дата: ")));
  EXPECT_TRUE(label("Label6", 0).endsWith(QStringLiteral(", Юниорки")))
      << label("Label6", 0).toStdString();
  EXPECT_TRUE(find(QStringLiteral("Picture1"))->isEnabled());
  auto* check3 = find<QCheckBox>(QStringLiteral("Check3"));
  ASSERT_TRUE(check3);
  EXPECT_TRUE(check3->isVisible());
  EXPECT_EQ(check3->text(), QStringLiteral("НЕ дублировать оценки на Анна в другой группе"));

  // Row 2 (the rope): D1 D2, A1 A2, E1 E2, penalty.
  type(cell("Text1", 5), QStringLiteral("45"));
  QTest::keyClick(cell("Text1", 5), Qt::Key_Return);  // Enter walks on to D2
  EXPECT_EQ(QApplication::focusWidget(), cell("Text1", 6));
  EXPECT_EQ(cell("Text1", 5)->text(), QStringLiteral("4.50"));
  QTest::keyClicks(cell("Text1", 6), QStringLiteral("43"));
  type(cell("Text8", 5), QStringLiteral("03"));
  type(cell("Text8", 6), QStringLiteral("04"));
  type(cell("Text2", 5), QStringLiteral("05"));
  type(cell("Text2", 6), QStringLiteral("0,5"));  // the comma types a point
  type(cell("Text6", 1), QStringLiteral("03"));
  QTest::keyClick(cell("Text6", 1), Qt::Key_Return);
  QCoreApplication::processEvents();
  support::shot(w(), QStringLiteral("rhythmic_marks"));

  EXPECT_EQ(cell("Text2", 6)->text(), QStringLiteral("0.50"));
  // Hovering a score shows its formula with the marks' texts.
  for (auto [array, tip] : {std::pair{"Text4", "10 - (0.50+0.50)/2"},
                            {"Text9", "10 - (0.30+0.40)/2"},
                            {"Text3", "4.50+4.30"}}) {
    QLineEdit* c = cell(array, 2);
    QHelpEvent help(QEvent::ToolTip, c->rect().center(), c->mapToGlobal(c->rect().center()));
    QApplication::sendEvent(c, &help);
    EXPECT_EQ(c->toolTip(), QString::fromUtf8(tip)) << array;
  }
  EXPECT_EQ(platform::commaToDot(cell("Text3", 2)->text()), QStringLiteral("8.800"));
  EXPECT_EQ(platform::commaToDot(cell("Text9", 2)->text()), QStringLiteral("9.650"));
  EXPECT_EQ(platform::commaToDot(cell("Text4", 2)->text()), QStringLiteral("9.500"));
  EXPECT_EQ(score("Label4", 2), QStringLiteral("27.650"));
  EXPECT_EQ(score("Label4", 14), QStringLiteral("27.650"));
  // Vera's 20 stays behind: Anna first overall and on the rope.
  EXPECT_EQ(label("Label4", 15), QStringLiteral("1"));
  EXPECT_EQ(label("Label4", 3), QStringLiteral("1"));
  QTreeWidgetItem* a = row(anna);
  EXPECT_EQ(platform::commaToDot(a->text(tree::colResult)), QStringLiteral("27.650"));
  EXPECT_EQ(a->text(tree::colPos), QStringLiteral("1"));
  EXPECT_EQ(platform::commaToDot(a->text(tree::colV1 + 1)), QStringLiteral("27.650"));
  EXPECT_EQ(row(vera)->text(tree::colPos), QStringLiteral("2"));
  // The same person's entry in the final got the marks and a place.
  const auto fin = core::db().first(Table::GIRLS, data::keyIs(Table::GIRLS, annaFinal));
  ASSERT_TRUE(fin);
  EXPECT_NEAR(fin->real(fld::GIRL_RESULT), 27.65, 1e-9);
  EXPECT_EQ(fin->integer(fld::GIRL_POS), 1);

  // Another entry and back: the stored marks are shown again, nothing written.
  const auto saved = everything();
  clickRow(vera);
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
  EXPECT_FALSE(check3->isVisible());
  clickRow(anna);
  EXPECT_EQ(cell("Text1", 5)->text(), QStringLiteral("4.50"));
  EXPECT_EQ(score("Label4", 2), QStringLiteral("27.650"));
  // Leaving an unchanged cell saves nothing either.
  type(cell("Text2", 5), QString());
  QTest::keyClick(cell("Text2", 5), Qt::Key_Return);
  EXPECT_EQ(everything(), saved);

  // Only the current apparatus: one row stays, under the header.
  auto* all = find<QCheckBox>(QStringLiteral("Check1"));
  support::clickAt(all, Qt::LeftButton);
  EXPECT_FALSE(all->isChecked());
  int shown = 0;
  for (int r = 1; r <= 7; ++r)
    if (find(QStringLiteral("Picture2(%1)").arg(r))->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
  support::shot(w(), QStringLiteral("rhythmic_current_row"));
}

TEST_F(Marks, AGroupWithoutEntriesEmptiesAndDisablesThePanel) {
  p->clickNode(qual);
  clickRow(anna);
  p->clickNode(fin);
  ASSERT_EQ(list()->topLevelItemCount(), 1);
  EXPECT_TRUE(find(QStringLiteral("Picture1"))->isEnabled());
  // The final's only entry removed behind the list's back, then shown again.
  core::db().removeWhere(Table::GIRLS, data::keyIs(Table::GIRLS, annaFinal));
  p->clickNode(qual);
  p->clickNode(fin);
  EXPECT_EQ(list()->topLevelItemCount(), 0);
  EXPECT_FALSE(find(QStringLiteral("Picture1"))->isEnabled());
  EXPECT_EQ(label("Label6", 1), QString());
  EXPECT_EQ(cell("Text1", 5)->text(), QString());
}
