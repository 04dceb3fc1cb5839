#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "boards/board.h"
#include "platform/numbers.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/shots.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// In the real program: judging started from the menu, a gymnast clicked,
// the board switch clicked; marks typed into the panel reach the board with
// the refresh button; the switch clicked again unloads the board, and Esc on
// the board turns the switch off.
TEST(BoardsInTheProgram, ATypedMarkReachesTheBoard) {
  QString group, anna;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(S("Кубок")).day(S("1-й день"));
    const auto g = day.group(S("Юниорки"), support::Sport::Rhythmic, {{"FLOW_MAX_D", 10}});
    anna = g.flow(S("Поток 1"))
               .girl(S("Анна Петрова"), 1,
                     {{"GIRL_CITY", S("Вельск")}, {"GIRL_V1", 1}, {"GIRL_V2", 3}})
               .key;
    group = g.key;
  });
  ASSERT_TRUE(p.started());
  app::frmMain& w = p.main();
  w.resize(1366, 740);
  w.action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  p.clickNode(group);
  QTreeWidget* list = w.lvListView;
  ASSERT_EQ(list->topLevelItemCount(), 1);
  const QRect r = list->visualItemRect(list->topLevelItem(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(list->viewport()->width() / 2, r.center().y()));
  QCoreApplication::processEvents();

  auto* boardSwitch = w.findChild<QCheckBox*>(QStringLiteral("Check5"));
  auto* refresh = w.findChild<QPushButton*>(QStringLiteral("Command3"));
  ASSERT_TRUE(boardSwitch && refresh);
  // The switch has no caption: the user clicks its box.
  QStyleOptionButton box;
  box.initFrom(boardSwitch);
  const QPoint onBox = boardSwitch->style()
                           ->subElementRect(QStyle::SE_CheckBoxIndicator, &box, boardSwitch)
                           .center();
  auto toggle = [&] {
    QTest::mouseClick(boardSwitch, Qt::LeftButton, Qt::NoModifier, onBox);
    QCoreApplication::processEvents();
  };
  ASSERT_TRUE(boardSwitch->isVisible() && boardSwitch->isEnabled());
  EXPECT_FALSE(refresh->isVisible());
  toggle();
  boards::Board* b = boards::board(boards::Kind::NEW);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  // The offscreen platform has one screen: the notice, then the whole screen.
  ASSERT_EQ(p.dialogs.messages().size(), 1);
  EXPECT_TRUE(p.dialogs.messages()[0].startsWith(S("Второй экран не обнаружен")));
  EXPECT_TRUE(refresh->isVisible());
  EXPECT_EQ(b->model.scene[S("Label1(0)")].text, S("Анна Петрова"));
  EXPECT_EQ(b->model.scene[S("Label1(1)")].text, S("Вельск"));
  EXPECT_EQ(b->model.scene[S("Label1(11)")].text, S("Кубок"));
  EXPECT_FALSE(b->model.scene[S("Picture1")].visible);  // no scored row yet

  // A click on the main window activates it on a desktop; the offscreen
  // platform leaves the board active, so the test does what the click would.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  QCoreApplication::processEvents();

  // The rope's row: D1 D2, A1 A2, E1 E2 and the penalty, typed as the secretary does.
  auto cell = [&](const char* array, int i) {
    return w.findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  };
  const std::pair<std::pair<const char*, int>, const char*> typed[] = {
      {{"Text1", 5}, "45"}, {{"Text1", 6}, "43"}, {{"Text8", 5}, "03"}, {{"Text8", 6}, "04"},
      {{"Text2", 5}, "05"}, {{"Text2", 6}, "05"}, {{"Text6", 1}, "03"}};
  for (const auto& [at, text] : typed) {
    QLineEdit* c = cell(at.first, at.second);
    ASSERT_TRUE(c && c->isVisible()) << at.first << at.second;
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QTest::keyClicks(c, QString::fromLatin1(text));
    QTest::keyClick(c, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  // Nothing refreshes the board but its button.
  EXPECT_FALSE(b->model.scene[S("Picture1")].visible);
  QTest::mouseClick(refresh, Qt::LeftButton);
  ASSERT_EQ(boards::board(boards::Kind::NEW), b);
  const boards::Scene& s = b->model.scene;
  EXPECT_TRUE(s.find(S("Picture1"))->visible);
  EXPECT_EQ(s.find(S("Label4(0)"))->text, S("4.50"));  // D1
  EXPECT_EQ(s.find(S("Label5(0)"))->text, S("4.30"));  // D2
  EXPECT_EQ(s.find(S("Label9(0)"))->text, S("0.30"));  // penalty
  // 4.5 + 4.3 + (10 - 0.35) + (10 - 0.5) - 0.3
  EXPECT_EQ(platform::commaToDot(s.find(S("Label10(0)"))->text), S("27.650"));
  EXPECT_EQ(platform::commaToDot(s.find(S("Label1(7)"))->text), S("27.650"));  // the total
  EXPECT_FALSE(s.find(S("Label3(1)"))->visible);  // one scored row only
  support::shot(*b, QStringLiteral("board_rhythmic"));

  // The switch clicked off unloads the board and hides the refresh button.
  toggle();
  EXPECT_FALSE(boardSwitch->isChecked());
  EXPECT_FALSE(boards::board(boards::Kind::NEW));
  EXPECT_FALSE(refresh->isVisible());
  // On again; Esc on the board closes it and turns the switch off.
  toggle();
  b = boards::board(boards::Kind::NEW);
  ASSERT_TRUE(b);
  QTest::keyClick(b, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(boards::board(boards::Kind::NEW));
  EXPECT_FALSE(boardSwitch->isChecked());
  EXPECT_FALSE(refresh->isVisible());
  p.close();
}
