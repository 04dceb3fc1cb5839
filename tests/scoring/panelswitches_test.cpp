#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/settingkeys.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "tree/participantlist.h"

using support::Sport;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Clicks a check box on its box, as the user does.
void clickBox(QCheckBox* c) {
  QStyleOptionButton o;
  o.initFrom(c);
  const QPoint at = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, c).center();
  support::clickAt(c, Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
}

QCheckBox* box(RealProgram& p, const char* name) {
  return p.main().findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Starts the program with `DifControl` as stored (none: a fresh install),
// judging on and a rhythmic group selected.
std::unique_ptr<RealProgram> started(std::optional<int> difControl, QString* group = nullptr) {
  auto p = std::make_unique<RealProgram>(
      [group](data::Database& db) {
        support::Builder b(db);
        const auto g = b.event(S("Кубок")).day(S("1-й день")).group(S("Юниорки"));
        g.flow(S("Поток 1")).girl(S("Анна"), 1);
        if (group) *group = g.key;
      },
      QStringList(),
      [difControl] {
        if (difControl) core::keys::write(core::keys::DifControl, *difControl);
      });
  return p;
}

}  // namespace

// The spread switch shows the stored value at start (ticked on a fresh
// install) and the close writes back what it shows, touched or not.
TEST(PanelSwitches, DifControlRoundTrip) {
  struct Case {
    std::optional<int> stored;
    bool shown, click;
    int written;
  } cases[] = {
      {std::nullopt, true, false, 1},
      {1, true, false, 1},
      {0, false, false, 0},
      {1, true, true, 0},
      {0, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored.value_or(-1) << " click " << c.click);
    QString group;
    auto p = started(c.stored, &group);
    ASSERT_TRUE(p->started());
    QCheckBox* c2 = box(*p, "Check2");
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->isChecked(), c.shown);
    if (c.click) {
      p->main().resize(1366, 740);
      p->main().action(QStringLiteral("Start"))->trigger();
      p->clickNode(group);
      ASSERT_TRUE(c2->isVisible());
      clickBox(c2);
      EXPECT_EQ(c2->isChecked(), !c.shown);
    }
    p->close();
    EXPECT_EQ(core::keys::read(core::keys::DifControl), c.written);
  }
}

// Check1 stays for rhythmic gymnastics (all rows) and fitness tests
// (cleared) and is cleared and hidden for the disciplines with a panel of
// their own; the rhythmic group afterwards has it back.
TEST(PanelSwitches, Check1PerDiscipline) {
  struct G {
    const char* name;
    Sport sport;
    data::FieldValues more;
    bool shown, ticked;
  } groups[] = {
      {"Художественная", Sport::Rhythmic, {}, true, true},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, false, false},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 3}}, true, false},
      {"Аэробика", Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, false, false},
      {"Ката", Sport::Kata, {{"FLOW_KAT_EX", 3}}, false, false},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, false, false},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, false, false},
  };
  std::vector<QString> keys;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(S("Кубок")).day(S("1-й день"));
    for (const G& g : groups) {
      const auto n = day.group(S(g.name), g.sport, g.more);
      n.flow(S("Поток 1")).girl(S("Анна"), 1);
      keys.push_back(n.key);
    }
  });
  ASSERT_TRUE(p.started());
  p.main().resize(1366, 740);
  p.main().action(QStringLiteral("Start"))->trigger();
  QCheckBox* c1 = box(p, "Check1");
  ASSERT_TRUE(c1);
  for (size_t i = 0; i <= keys.size(); ++i) {
    const G& g = groups[i % keys.size()];  // the rhythmic group once more at the end
    SCOPED_TRACE(g.name);
    p.clickNode(keys[i % keys.size()]);
    EXPECT_EQ(c1->isVisible(), g.shown);
    EXPECT_EQ(c1->isChecked(), g.ticked);
  }
}

// In a rhythmic group the spread switch recomputes the rows and leaves the
// current apparatus where the secretary put it.
TEST(PanelSwitches, Check2InARhythmicGroupKeepsTheCurrentApparatus) {
  QString group;
  auto p = started(1, &group);
  ASSERT_TRUE(p->started());
  p->main().resize(1366, 740);
  p->main().action(QStringLiteral("Start"))->trigger();
  p->clickNode(group);
  QTreeWidget* lv = p->main().lvListView;
  ASSERT_EQ(lv->topLevelItemCount(), 1);
  ASSERT_TRUE(p->clickListRow(lv->topLevelItem(0)->text(tree::colKey)));
  // A D cell of the ball's row (row 3) takes the marker there.
  auto* ball = p->main().findChild<QLineEdit*>(QStringLiteral("Text1(15)"));
  ASSERT_TRUE(ball && ball->isVisible());
  support::clickAt(ball, Qt::LeftButton, Qt::NoModifier, ball->rect().center());
  QCoreApplication::processEvents();
  const QString current = p->label(QStringLiteral("Label38"));
  EXPECT_EQ(current, S("Мяч"));
  QCheckBox* c2 = box(*p, "Check2");
  ASSERT_TRUE(c2 && c2->isVisible());
  for (int i = 0; i < 2; ++i) {
    clickBox(c2);
    EXPECT_EQ(p->label(QStringLiteral("Label38")), current);
  }
}
