/*
 * Runs the main window on a prepared database and checks what judging shows and hides. Each test
 * hands RealProgram a function that fills the database, then selects nodes, toggles the Start
 * action and finds widgets by object name. Tables of Group rows tie a discipline to its sub-panel
 * and cell count. The tests cover selecting groups while judging is on, getting the layout back
 * after it goes off, and switching it on over a node selected beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/settingkeys.h"
#include "data/records.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"

using data::Table;
using support::Sport;

namespace {

// One expected result per discipline; more holds the flow fields that choose a variant of it.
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
  // The two Artistic rows differ only in FLOW_ART_MAN and share the Text28 array, yet expect
  // different sub-panels and 36 or 24 cells.
  const Group groups[] = {
      {"Художественная", Sport::Rhythmic, {}, "", "Text1", 35},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 4}}, "Picture20", "Text11", 4},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, "Picture27", "Text12", 7},
      {"Аэробика", Sport::Aerobics, {}, "Picture32", "Text20", 13},
      {"Ката", Sport::Kata, {}, "Picture33", "Text23", 8},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, "Picture37", "Text28", 36},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, "Picture38", "Text28", 24},
  };
  // Filled by the setup function in the order of groups, so keys[i] belongs to groups[i].
  std::vector<QString> keys;
  // Rows are added from the top down, because each one needs the fullKey of its parent.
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
  // An unset or non-numeric variable reads as 0, which falls back to 1366.
  const int width = qEnvironmentVariableIntValue("TARVEX_SHOT_WIDTH");
  w.resize(width > 0 ? width : 1366, 740);
  QAction* start = p.main().action(QStringLiteral("Start"));
  ASSERT_NE(start, nullptr);
  // Judging goes on before any group is clicked, so each click in the loop has to change the
  // sub-panel by itself.
  start->trigger();
  QWidget* panel = w.findChild<QWidget*>(QStringLiteral("Picture1"));
  ASSERT_TRUE(panel);
  for (size_t i = 0; i < keys.size(); ++i) {
    const Group& g = groups[i];
    p.clickNode(keys[i]);
    support::shot(w, QStringLiteral("panel_%1").arg(i));
    EXPECT_TRUE(panel->isVisible()) << g.name;
    // All six are checked for each group, so one left over from the previous group fails. The
    // empty name of the rhythmic row matches none, so all six must be hidden there.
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
    // Cells are named like "Text1(0)". The added bracket keeps "Text1" from also counting
    // "Text11(0)" or "Text12(0)". Rhythmic cells count even when hidden, hence 35.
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
  // The group is selected before the first measurement, so only the switch can account for a
  // difference.
  p.clickNode(group);
  // The list's height is read below as before[1], so lvListView must stay second.
  const char* names[] = {"tvTreeView", "lvListView", "imgSplitter", "Picture39", "lblTitle(1)"};
  auto geometry = [&] {
    std::vector<std::pair<QRect, bool>> g;
    for (const char* n : names) {
      QWidget* c = w.findChild<QWidget*>(QString::fromLatin1(n));
      // A name that is not found gives an empty rectangle and false rather than a null
      // dereference.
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

namespace {

// Presses the toolbar's "Оценки судей" as the user does.
void clickStart(app::frmMain& w) {
  QAction* start = w.action(QStringLiteral("Start"));
  // A failed ASSERT leaves only this helper, not the calling test, so the loop below asserts
  // isChecked itself after clicking.
  ASSERT_NE(start, nullptr);
  QWidget* button = nullptr;
  // widgetForAction returns null for a toolbar without the action, so bars that lack it are passed
  // over.
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    if (QWidget* b = bar->widgetForAction(start)) button = b;
  ASSERT_TRUE(button && button->isVisible());
  support::clickAt(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  // Handles events still queued after the click before the caller looks at the widgets.
  QCoreApplication::processEvents();
}

}  // namespace

// The switch turned on while a flow, a group or an entry of any discipline
// is selected shows that discipline's grid at once, and no other
// discipline's note stays behind.
TEST(Judging, SwitchOnOverAnyNodeShowsTheSelectedDisciplinesGrid) {
  // Aerobics first: its entry's E marks are disputed, so its note shows.
  const Group groups[] = {
      {"Аэробика", Sport::Aerobics, {}, "Picture32", "Text20", 13},
      {"СГ мужчины", Sport::Artistic, {{"FLOW_ART_MAN", true}}, "Picture37", "Text28", 36},
      {"СГ женщины", Sport::Artistic, {{"FLOW_ART_MAN", false}}, "Picture38", "Text28", 24},
      {"Ката", Sport::Kata, {{"FLOW_KAT_EX", 2}}, "Picture33", "Text23", 8},
      {"ОФП", Sport::Fitness, {{"FLOW_OFP_N", 4}}, "Picture20", "Text11", 4},
      {"Эстетика", Sport::Aesthetic, {{"FLOW_GROUP", 1}}, "Picture27", "Text12", 7},
      // The rhythmic rows of the group's apparatus: at least one row of five.
      {"Художественная", Sport::Rhythmic, {}, "", "Text1", 5},
  };
  struct Keys {
    QString group, flow, entry;
  };
  std::vector<Keys> keys;
  QString dayKey;
  // The first function fills the database and the last one writes the DifControl setting as 1.
  RealProgram p(
      [&](data::Database& db) {
        support::Builder b(db);
        const auto day = b.event(QStringLiteral("Кубок")).day(QStringLiteral("1-й день"));
        dayKey = day.key;
        for (const auto& g : groups) {
          const auto group = day.group(QString::fromUtf8(g.name), g.sport, g.more);
          const auto flow = group.flow(QStringLiteral("Поток 1"));
          // Only the aerobics entry gets marks; its E marks run from 7.0 to 8.5.
          data::FieldValues more;
          if (g.sport == Sport::Aerobics)
            more = {{"GIRL_AER", true},
                    {"GIRL_RESULT_AER_E1", 7.0},
                    {"GIRL_RESULT_AER_E2", 7.5},
                    {"GIRL_RESULT_AER_E3", 8.2},
                    {"GIRL_RESULT_AER_E4", 8.5}};
          const auto entry = flow.girl(QStringLiteral("Анна"), 1, more);
          keys.push_back({group.key, flow.key, entry.key});
        }
      },
      QStringList(), [] { core::keys::write(core::keys::DifControl, 1); });
  ASSERT_TRUE(p.started());
  app::frmMain& w = p.main();
  w.resize(1366, 740);
  QAction* start = w.action(QStringLiteral("Start"));
  QWidget* note = w.findChild<QWidget*>(QStringLiteral("Text19(1)"));
  ASSERT_TRUE(note);
  // The kind is the outer loop, so within each kind the disciplines follow one another in table
  // order. A grid or note left from one row would therefore show up in the next.
  for (const char* kind : {"flow", "group", "entry"}) {
    for (size_t i = 0; i < keys.size(); ++i) {
      const Group& g = groups[i];
      const std::string what = std::string(g.name) + " " + kind;
      // Judging is switched off before the selection moves, so the grid must come from the switch
      // and not from the click on a node. In the first round it is already off and nothing is
      // clicked.
      if (start->isChecked()) clickStart(w);
      ASSERT_FALSE(start->isChecked());
      // For "entry" the flow is clicked first, and the entry is then picked from the list.
      const QString node = kind == std::string("group") ? keys[i].group : keys[i].flow;
      p.clickNode(node);
      if (kind == std::string("entry")) {
        ASSERT_TRUE(p.clickListRow(keys[i].entry)) << what;
      }
      clickStart(w);
      ASSERT_TRUE(start->isChecked());
      support::shot(w, QStringLiteral("switch_%1_%2").arg(QLatin1String(kind)).arg(i));
      for (const char* sub :
           {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"})
        EXPECT_EQ(w.findChild<QWidget*>(QString::fromLatin1(sub))->isVisible(),
                  QLatin1String(sub) == QLatin1String(g.panel))
            << what << " " << sub;
      // Unlike the first test, this counts only cells that are visible and have a width, for
      // rhythmic too, so that row asks for at least 5 instead of exactly 35.
      int shown = 0;
      for (QLineEdit* t : w.findChildren<QLineEdit*>())
        if (t->objectName().startsWith(QString::fromLatin1(g.cells) + QLatin1Char('(')) &&
            t->isVisible() && t->width() > 0)
          ++shown;
      if (g.sport == Sport::Rhythmic) {
        EXPECT_GE(shown, g.shown) << what;
      } else {
        EXPECT_EQ(shown, g.shown) << what;
      }
      // For an aerobics flow or group the note is not checked either way; for the other
      // disciplines it must be hidden for each kind of node.
      if (g.sport == Sport::Aerobics && kind == std::string("entry")) {
        EXPECT_TRUE(note->isVisible()) << what;  // the disputed marks are loaded
      } else if (g.sport != Sport::Aerobics) {
        EXPECT_FALSE(note->isVisible()) << what;
      }
    }
  }
  // Over a day the cover asks for a group or flow, and no grid shows.
  clickStart(w);
  // The loop ends with judging on, so the click before this turns it off and the one after turns
  // it on again with the day selected.
  p.clickNode(dayKey);
  clickStart(w);
  EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("Picture5"))->isVisible());
  for (const char* sub :
       {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"})
    EXPECT_FALSE(w.findChild<QWidget*>(QString::fromLatin1(sub))->isVisible()) << sub;
  EXPECT_FALSE(note->isVisible());
}
