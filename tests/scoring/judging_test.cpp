#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "data/records.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/shots.h"

using data::Table;
using support::Sport;

namespace {

struct Group {
  const char* name;
  Sport sport;
  data::FieldValues more;
  const char* panel;  // the sub-panel shown while judging; empty for rhythmic
  const char* cells;  // one of its cell arrays
  int shown;          // cells of that array visible; for rhythmic: that exist
};

}  // namespace

// Judging on, a click on a group of each discipline shows that discipline's
// sub-panel with its cells; judging off hides the panel again.
TEST(Judging, EachDisciplineShowsItsSubPanel) {
  const Group groups[] = {
      {"Художественная", Sport::Rhythmic, {}, "", "Text1", 35},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 4}}, "Picture20", "Text11", 4},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, "Picture27", "Text12", 7},
      {"Аэробика", Sport::Aerobics, {}, "Picture32", "Text20", 13},
      {"Ката", Sport::Kata, {}, "Picture33", "Text23", 8},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, "Picture37", "Text28", 36},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, "Picture38", "Text28", 24},
  };
  std::vector<QString> keys;
  RealProgram p([&](data::Database& db) {
    const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                     {{"EVENT_FULLNAME", QStringLiteral("Кубок")}});
    const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                      {{"DATE_NAME", QStringLiteral("1-й день")}, {"DATE_N", 1}});
    for (const auto& g : groups) {
      auto f = support::overlay(support::disciplineFields(g.sport), g.more);
      f.emplace_back("FLOW_FULLNAME", QString::fromUtf8(g.name));
      keys.push_back(data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey, f).key);
    }
  });
  ASSERT_TRUE(p.started());
  QWidget& w = p.main();
  const int width = qEnvironmentVariableIntValue("TARVEX_SHOT_WIDTH");
  w.resize(width > 0 ? width : 1366, 740);
  QAction* start = p.main().action(QStringLiteral("Start"));
  ASSERT_NE(start, nullptr);
  start->trigger();
  QWidget* panel = w.findChild<QWidget*>(QStringLiteral("Picture1"));
  ASSERT_TRUE(panel);
  for (size_t i = 0; i < keys.size(); ++i) {
    const Group& g = groups[i];
    p.clickNode(keys[i]);
    support::shot(w, QStringLiteral("panel_%1").arg(i));
    EXPECT_TRUE(panel->isVisible()) << g.name;
    for (const char* sub :
         {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"}) {
      QWidget* s = w.findChild<QWidget*>(QString::fromLatin1(sub));
      ASSERT_TRUE(s) << sub;
      EXPECT_EQ(s->isVisible(), QLatin1String(sub) == QLatin1String(g.panel))
          << g.name << " " << sub;
      if (s->isVisible()) {
        // Inside the panel's width, to the pixel.
        EXPECT_GE(s->x(), panel->x());
        EXPECT_LE(s->x() + s->width(), panel->x() + panel->width()) << g.name;
      }
    }
    int shown = 0;
    for (QLineEdit* t : w.findChildren<QLineEdit*>())
      if (t->objectName().startsWith(QString::fromLatin1(g.cells) + QLatin1Char('(')) &&
          (g.sport == Sport::Rhythmic || (t->isVisibleTo(&w) && t->width() > 0)))
        ++shown;
    EXPECT_EQ(shown, g.shown) << g.name;
  }
  start->trigger();
  EXPECT_FALSE(panel->isVisible());
  for (const char* sub :
       {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"})
    EXPECT_FALSE(w.findChild<QWidget*>(QString::fromLatin1(sub))->isVisible()) << sub;
}

// Judging on and off again gives the main window back as it was.
TEST(Judging, OffRestoresTheMainWindowsLayout) {
  QString group;
  RealProgram p([&](data::Database& db) {
    const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                     {{"EVENT_FULLNAME", QStringLiteral("Кубок")}});
    const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                      {{"DATE_NAME", QStringLiteral("1-й день")}, {"DATE_N", 1}});
    auto f = support::disciplineFields(Sport::Rhythmic);
    f.emplace_back("FLOW_FULLNAME", QStringLiteral("Юниорки"));
    group = data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey, f).key;
  });
  ASSERT_TRUE(p.started());
  QWidget& w = p.main();
  w.resize(1366, 740);
  p.clickNode(group);
  const char* names[] = {"tvTreeView", "lvListView", "imgSplitter", "Picture39", "lblTitle(1)"};
  auto geometry = [&] {
    std::vector<std::pair<QRect, bool>> g;
    for (const char* n : names) {
      QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(n));
      g.emplace_back(c ? c->geometry() : QRect(), c && c->isVisible());
    }
    return g;
  };
  const auto before = geometry();
  QAction* start = p.main().action(QStringLiteral("Start"));
  start->trigger();
  QWidget* list = w.findChild<QWidget*>(QStringLiteral("lvListView"));
  // While judging the list makes room for the panel.
  EXPECT_LT(list->height(), before[1].first.height());
  start->trigger();
  const auto after = geometry();
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(after[i].first, before[i].first) << names[i];
    EXPECT_EQ(after[i].second, before[i].second) << names[i];
  }
}
