#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "platform/twips.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "tree/participantlist.h"

using platform::twips;
using support::Sport;

namespace {

// One group of each discipline with a panel of its own, and a rhythmic
// group, each with one entry; judging on from the start.
struct PanelPlacement : ::testing::Test {
  struct Group {
    const char* name;
    QString key, entry;
    const char* subPanel;  // empty for rhythmic gymnastics
  };
  std::vector<Group> groups;
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
      struct Kind {
        const char* name;
        Sport sport;
        data::FieldValues fields, entry;
        const char* subPanel;
      } kinds[] = {
          {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, {}, "Picture27"},
          {"Аэробика", Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, {{"GIRL_AER", true}}, "Picture32"},
          {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 3}}, {}, "Picture20"},
          {"Ката", Sport::Kata, {{"FLOW_KAT_EX", 3}}, {}, "Picture33"},
          {"Художественная", Sport::Rhythmic, {}, {}, ""}};
      for (const Kind& k : kinds) {
        const auto g = day.group(QString::fromUtf8(k.name), k.sport, k.fields);
        const auto girl =
            g.flow(QStringLiteral("Поток 1")).girl(QStringLiteral("Анна"), 1, k.entry);
        groups.push_back({k.name, g.key, girl.key, k.subPanel});
      }
    });
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
  }

  QWidget& w() { return p->main(); }
  QWidget* widget(const QString& name) { return w().findChild<QWidget*>(name); }
  // A widget's rectangle in the main window.
  QRect inWindow(const QString& name) {
    QWidget* x = widget(name);
    return x ? QRect(x->mapTo(&w(), QPoint(0, 0)), x->size()) : QRect();
  }
  void clickEntry(const QString& key) {
    QTreeWidget* lv = p->main().lvListView;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
      if (lv->topLevelItem(i)->text(tree::colKey) == key) {
        const QRect r = lv->visualItemRect(lv->topLevelItem(i));
        support::clickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier,
                         QPoint(lv->viewport()->width() / 2, r.center().y()));
        QCoreApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no entry " << key.toStdString();
  }
};

}  // namespace

// Whichever group is shown first, its sub-panel lies right under the button
// strip with nothing of the rhythmic block between, and the switches and the
// rule hint under the sub-panel stay in view; a rhythmic group afterwards
// shows its header strip again over its rows.
TEST_F(PanelPlacement, SubPanelsCoverTheRhythmicBlockAndLeaveTheSwitchesInView) {
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    p->clickNode(g.key);
    clickEntry(g.entry);
    support::shot(w(), QStringLiteral("placement_%1").arg(QString::fromUtf8(g.name)));
    const QRect strip = inWindow(QStringLiteral("Picture15"));
    const QRect header = inWindow(QStringLiteral("Picture16"));
    const QRect check2 = inWindow(QStringLiteral("Check2"));
    // The entry has a twin in every other group: the duplicate switch shows
    // where the discipline has it, beside Check2 and with all of Check2's
    // caption in view.
    const bool twinSwitch = !*g.subPanel || QLatin1String(g.subPanel) == "Picture20";
    QWidget* c2 = widget(QStringLiteral("Check2"));
    QWidget* c3 = widget(QStringLiteral("Check3"));
    EXPECT_EQ(c3->isVisible(), twinSwitch);
    EXPECT_GE(c2->width(), c2->sizeHint().width());
    if (c2->isVisible() && c3->isVisible()) {
      EXPECT_GE(inWindow(QStringLiteral("Check3")).left(), check2.right());
    }
    if (c3->isVisible()) {
      EXPECT_LE(inWindow(QStringLiteral("Check3")).left() + c3->sizeHint().width(),
                inWindow(QStringLiteral("Picture1")).right());
    }
    if (!*g.subPanel) {
      // The header strip under the buttons, the first row under the header.
      EXPECT_TRUE(widget(QStringLiteral("Picture16"))->isVisible());
      EXPECT_GE(header.top(), strip.bottom());
      EXPECT_LT(header.top(), strip.bottom() + twips(100));
      EXPECT_GE(inWindow(QStringLiteral("Picture2(1)")).top(), header.bottom() - 1);
      continue;
    }
    const QString name = QString::fromLatin1(g.subPanel);
    ASSERT_TRUE(widget(name)->isVisible());
    const QRect sub = inWindow(name);
    EXPECT_GE(sub.top(), strip.bottom());
    // Of the header strip at most the 30 twips above the sub-panel show.
    EXPECT_GE(header.top(), sub.top() - twips(30)) << "header strip above the sub-panel";
    if (c2->isVisible()) {
      EXPECT_GE(check2.top(), sub.bottom() - twips(30)) << "Check2 under the sub-panel";
      EXPECT_LE(check2.bottom(), inWindow(QStringLiteral("Picture1")).bottom());
    }
  }
}

// The aesthetic rule hint: as wide as the sub-panel less 300, on the row of
// the switches under it.
TEST_F(PanelPlacement, AestheticHintSpansTheSubPanel) {
  const Group& est = groups.front();
  p->clickNode(est.key);
  clickEntry(est.entry);
  const QRect sub = inWindow(QStringLiteral("Picture27"));
  const QRect hint = inWindow(QStringLiteral("Text19(0)"));
  EXPECT_NEAR(hint.width(), sub.width() - twips(300), 1);
  EXPECT_GE(hint.top(), sub.bottom() - twips(45));
  EXPECT_EQ(hint.top(), inWindow(QStringLiteral("Check2")).top() - twips(15));
}
