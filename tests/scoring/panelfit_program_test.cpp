#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"

using support::Sport;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// A group of each discipline, each with one entry whose lines are as long
// as a secretary's usually are.
struct PanelFit : ::testing::Test {
  struct G {
    const char* name;
    Sport sport;
    data::FieldValues more, entry;
    const char* subPanel;
    QString key = {}, girl = {};
  };
  std::vector<G> groups{
      {"Юниорки 2010-2011 г.р. КМС",
       Sport::Rhythmic,
       {{"FLOW_MAX_D", 10}},
       {{"GIRL_V1", 1},
        {"GIRL_V2", 2},
        {"GIRL_V3", 3},
        {"GIRL_V4", 7},
        {"GIRL_RESULT", 25.65},
        {"GIRL_POS", 1}},
       ""},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, {}, "Picture27"},
      {"Аэробика", Sport::Aerobics, {{"FLOW_AER_CAT", 0}}, {{"GIRL_AER", true}}, "Picture32"},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 5}}, {}, "Picture20"},
      {"Ката", Sport::Kata, {{"FLOW_KAT_EX", 3}}, {}, "Picture33"},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, {}, "Picture37"},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, {}, "Picture38"},
  };
  std::unique_ptr<RealProgram> p;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto day = b.event(S("Открытое первенство города по художественной гимнастике"))
                           .day(S("1-й день"), {{"DATE_VALUE", S("12.05.2024")}});
      for (G& g : groups) {
        const auto n = day.group(S(g.name), g.sport, g.more);
        data::FieldValues e = support::overlay({{"GIRL_DOB", S("2010")},
                                                {"GIRL_CITY", S("Вельск")},
                                                {"GIRL_TEAM", S("Динамо")},
                                                {"GIRL_CATEGORY", S("КМС")},
                                                {"GIRL_COACH", S("Иванова И.И.")}},
                                               g.entry);
        g.girl = n.flow(S("Поток 1")).girl(S("Александра Константинопольская"), 1, e).key;
        g.key = n.key;
      }
    });
    ASSERT_TRUE(p->started());
  }

  QWidget& w() { return p->main(); }
  // The window at `size`, judging, on the entry of group `g`.
  bool judge(const G& g, QSize size) {
    w().resize(size);
    if (!w().findChild<QWidget*>(QStringLiteral("Picture1"))->isVisible())
      p->main().action(QStringLiteral("Start"))->trigger();
    p->clickNode(g.key);
    return p->clickListRow(g.girl);
  }
  QRect inWindow(const QWidget* x) { return QRect(x->mapTo(&w(), QPoint(0, 0)), x->size()); }
  // Where a label's text is drawn, in the window.
  QRect textRect(const QLabel* l) {
    const QRect r =
        l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), l->text());
    return r.translated(l->mapTo(&w(), QPoint(0, 0)));
  }
  // Every shown label, button and check box of the panel and its sub-panel:
  // inside the window, and its text whole in its box.
  void expectAllFit(const G& g, QSize size) {
    std::vector<QWidget*> roots{w().findChild<QWidget*>(QStringLiteral("Picture1"))};
    if (*g.subPanel) roots.push_back(w().findChild<QWidget*>(QString::fromLatin1(g.subPanel)));
    for (QWidget* root : roots) {
      ASSERT_TRUE(root && root->isVisible()) << g.name;
      for (QWidget* c : root->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w()) || c->width() <= 0) continue;
        // What the window and the boxes around it leave of it; a box its
        // container hides by design (the maximum D beneath the rows) is not
        // on the screen.
        QRect window = w().rect();
        for (QWidget* a = c->parentWidget(); a && a != &w(); a = a->parentWidget())
          window &= inWindow(a);
        if (!window.intersects(inWindow(c))) continue;
        const QString where =
            QStringLiteral("%1 %2 at %3: ").arg(S(g.name), c->objectName()).arg(size.width());
        if (auto* l = qobject_cast<QLabel*>(c)) {
          if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
          // A label's box may reach past its container; its text may not,
          // from end to end (the line box of a small digit may stand a
          // pixel over its box's edges).
          const QRect t = textRect(l);
          EXPECT_TRUE(window.intersects(t) && window.left() <= t.left() &&
                      t.right() <= window.right())
              << where.toStdString() << l->text().toStdString();
          EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
              << where.toStdString() << l->text().toStdString();
        } else if (auto* b = qobject_cast<QPushButton*>(c)) {
          EXPECT_TRUE(window.contains(inWindow(b))) << where.toStdString();
          if (!b->text().isEmpty()) {
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text().trimmed()) + 8, b->width())
                << where.toStdString() << b->text().toStdString();
          }
        } else if (auto* x = qobject_cast<QCheckBox*>(c)) {
          EXPECT_TRUE(window.contains(inWindow(x)))
              << where.toStdString() << x->text().toStdString() << " " << inWindow(x).x() << "+"
              << inWindow(x).width() << " in " << window.x() << "+" << window.width() << " y "
              << inWindow(x).y() << "+" << inWindow(x).height() << " in " << window.y() << "+"
              << window.height();
          EXPECT_LE(x->sizeHint().width(), x->width())
              << where.toStdString() << x->text().toStdString();
        }
      }
    }
  }
};

}  // namespace

// Judges' marks a point and more apart: the warning shows in the totals
// line, clear of the column headers, the apparatus name and the totals; the
// apparatus strip stands clear of the two lines above the buttons.
TEST_F(PanelFit, SpreadWarningAndApparatusStripKeepClear) {
  const G& g = groups.front();
  for (const QSize size : {QSize(1366, 740), QSize(1920, 1050)}) {
    ASSERT_TRUE(judge(g, size));
    auto* e1 = w().findChild<QLineEdit*>(QStringLiteral("Text2(5)"));  // the rope's E1
    ASSERT_TRUE(e1 && e1->isVisible());
    support::clickAt(e1, Qt::LeftButton, Qt::NoModifier, e1->rect().center());
    for (const char* mark : {"05", "25", "10", "10"}) {
      auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_TRUE(now);
      QTest::keyClicks(now, QString::fromLatin1(mark));
      QTest::keyClick(now, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    auto* warning = w().findChild<QLabel*>(QStringLiteral("Label20"));
    ASSERT_TRUE(warning);
    ASSERT_TRUE(warning->isVisibleTo(&w())) << size.width();
    const QRect text = textRect(warning);
    EXPECT_LE(warning->fontMetrics().horizontalAdvance(warning->text()), warning->width());
    EXPECT_FALSE(text.intersects(inWindow(w().findChild<QWidget*>(QStringLiteral("Picture16")))));
    for (const char* n : {"Label38", "Label4(17)", "Label5"})
      EXPECT_FALSE(text.intersects(textRect(w().findChild<QLabel*>(QString::fromLatin1(n)))))
          << n << " " << size.width();
    for (int s = 0; s < 4; ++s) {
      QWidget* slot = w().findChild<QWidget*>(QStringLiteral("Picture11(%1)").arg(s));
      ASSERT_TRUE(slot && slot->isVisibleTo(&w())) << s;
      for (const char* n : {"Label6(0)", "Label6(1)"})
        EXPECT_FALSE(
            inWindow(slot).intersects(textRect(w().findChild<QLabel*>(QString::fromLatin1(n)))))
            << n << " slot " << s << " " << size.width();
    }
    support::shot(w(), QStringLiteral("panelfit_warning_%1").arg(size.width()));
  }
}

TEST_F(PanelFit, EveryTextFitsItsBoxAtBothScreenSizes) {
  for (const QSize size : {QSize(1366, 740), QSize(1920, 1050)}) {
    for (const G& g : groups) {
      ASSERT_TRUE(judge(g, size));
      expectAllFit(g, size);
      support::shot(w(), QStringLiteral("panelfit_%1_%2").arg(S(g.name)).arg(size.width()));
    }
  }
}

// The fitness panel's frame around the mark row: its right bar stands
// clear of the place box (every pixel across the box and down its right
// edge shows the box) and on the panel, not cut off by its edge.
TEST_F(PanelFit, TheFitnessFrameLeavesThePlaceBoxWhole) {
  const G& fitness = groups[3];
  for (const QSize size : {QSize(1366, 740), QSize(1920, 1050)}) {
    ASSERT_TRUE(judge(fitness, size));
    auto* box = w().findChild<QWidget*>(QStringLiteral("Label18"));
    auto* bar = w().findChild<QWidget*>(QStringLiteral("Picture3(8)"));
    auto* panel = w().findChild<QWidget*>(QStringLiteral("Picture20"));
    ASSERT_TRUE(box && bar && panel && box->isVisible() && bar->isVisible()) << size.width();
    const QRect b = inWindow(box);
    for (int x = b.left(); x <= b.right(); ++x)
      EXPECT_EQ(w().childAt(x, b.center().y()), box) << size.width() << " x " << x;
    for (int y = b.top(); y <= b.bottom(); ++y)
      EXPECT_EQ(w().childAt(b.right(), y), box) << size.width() << " y " << y;
    EXPECT_EQ(inWindow(bar) & inWindow(panel), inWindow(bar)) << size.width();
    EXPECT_EQ(w().childAt(inWindow(bar).center()), bar) << size.width();
    support::shot(w(), QStringLiteral("fitnessframe_%1").arg(size.width()));
  }
}
