// Every control of the judging panel takes the click at its place, in
// every discipline, with the board switch off and on, on both screens a
// secretary usually has.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

#include "app/frmmain.h"
#include "network/frmwinsock.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/layoutcheck.h"
#include "support/shots.h"

using support::Sport;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

struct Kind {
  const char* name;
  Sport sport;
  data::FieldValues group, entry;
  bool team = false;
};

// A group of each kind the panel shows, one entry in each.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k{
      {"Юниорки", Sport::Rhythmic, {{"FLOW_MAX_D", 10}}, {{"GIRL_V1", 1}, {"GIRL_V2", 2}}},
      {"Групповые упражнения",
       Sport::Rhythmic,
       {{"FLOW_GROUP", 1}},
       {{"GIRL_V1", 6}, {"GIRL_V2", 4}},
       true},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, {}, true},
      {"Аэробика", Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, {{"GIRL_AER", true}}},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 5}}, {}},
      {"Ката", Sport::Kata, {{"FLOW_KAT_EX", 3}}, {}},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, {}},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, {}},
  };
  return k;
}

// Kept out of view by design: the maximum D's box beneath the rhythmic
// rows; and each fitness mark cell reaches 2 px past its holder's left
// edge, which hides the cell's border where it joins the one before.
QStringList leftOut() {
  QStringList out{S("Combo2")};
  for (int i = 0; i < 15; ++i) out << QStringLiteral("Text11(%1)").arg(i);
  return out;
}

struct Clickable : ::testing::Test {
  struct Group {
    QString name, key, entry;
  };
  std::vector<Group> groups;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto day = b.event(S("Кубок города")).day(S("1-й день"));
      for (const Kind& k : kinds()) {
        const auto g = day.group(S(k.name), k.sport, k.group);
        auto girl = g.flow(S("Поток 1")).girl(S("Анна Петрова"), 1, k.entry);
        if (k.team) girl.team({S("Анна Петрова"), S("Вера Сидорова")});
        groups.push_back({S(k.name), g.key, girl.key});
      }
    });
    ASSERT_TRUE(p->started());
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  app::frmMain& w() { return p->main(); }

  // The board switch has no caption: its box takes the click.
  void clickBoardSwitch() {
    auto* sw = w().findChild<QCheckBox*>(QStringLiteral("Check5"));
    ASSERT_TRUE(sw);
    QStyleOptionButton o;
    o.initFrom(sw);
    support::clickAt(sw, Qt::LeftButton, Qt::NoModifier,
                     sw->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, sw).center());
    QCoreApplication::processEvents();
    // The board takes the focus on a desktop's second screen; the
    // secretary goes on in the main window.
    QApplication::setActiveWindow(&w());
  }
};

}  // namespace

TEST_F(Clickable, EveryControlOfEveryPanelTakesItsClick) {
  // A window maximised on a 1920x1080 and on a 1366x768 screen.
  for (const QSize size : {QSize(1900, 1000), QSize(1340, 700)}) {
    w().resize(size);
    QCoreApplication::processEvents();
    for (const Group& g : groups) {
      p->clickNode(g.key);
      ASSERT_TRUE(p->clickListRow(g.entry)) << g.name.toStdString();
      for (const bool board : {false, true}) {
        auto* sw = w().findChild<QCheckBox*>(QStringLiteral("Check5"));
        ASSERT_TRUE(sw && sw->isEnabled());
        if (sw->isChecked() != board) clickBoardSwitch();
        ASSERT_EQ(sw->isChecked(), board);
        const std::string where = g.name.toStdString() + " " + std::to_string(size.width()) +
                                  (board ? " board on" : " board off");
        // The panel's two buttons are there to be checked.
        for (const char* b : {"Command5", "Command3"}) {
          QWidget* x = w().findChild<QWidget*>(QString::fromLatin1(b));
          ASSERT_TRUE(x) << b;
          EXPECT_EQ(x->isVisible(), QLatin1String(b) == QLatin1String("Command5") || board)
              << where << " " << b;
        }
        EXPECT_EQ(support::coveredControls(w()), QStringList()) << where;
        EXPECT_EQ(support::controlsOutOfView(w(), leftOut()), QStringList()) << where;
        support::shot(
            w(),
            QStringLiteral("clickable_%1_%2_%3").arg(g.name).arg(size.width()).arg(board ? 1 : 0));
      }
      clickBoardSwitch();  // off again, for the next group
    }
  }
}

// The secretary opens the network window with the panel's network button,
// clicked at its place.
TEST_F(Clickable, TheNetworkButtonOpensTheNetworkWindow) {
  w().resize(1340, 700);
  QCoreApplication::processEvents();
  const Group& g = groups.front();
  p->clickNode(g.key);
  ASSERT_TRUE(p->clickListRow(g.entry));
  network::frmWinsock* net = network::frmWinsock::instance();
  ASSERT_TRUE(net);
  p->dialogs.answer(platform::Answer::No);  // no request to the judges yet
  bool shown = false;
  // The window opens modal: it is looked at, and closed, from the loop it runs.
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    shown = net->isVisible() && QApplication::activeModalWidget() == net;
    net->close();
  });
  look.start(0);
  auto* button = w().findChild<QToolButton*>(QStringLiteral("Command5"));
  ASSERT_TRUE(button && button->isVisible());
  EXPECT_TRUE(support::clickAt(button));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(net->isVisible());
}
