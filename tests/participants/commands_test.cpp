/*
 * Runs the participant commands through the global registry against a fake main window, and checks
 * what they leave in the tree selection, the list, the database and the shared state. The
 * database, registry and core state are global, so the fixture sets them up for each test and
 * undoes them afterwards.
 */
#include <gtest/gtest.h>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "data/fields.h"
#include "participants/register.h"
#include "platform/dialogs.h"
#include "support/builder.h"
#include "support/fakemain.h"

namespace cmd = core::cmd;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The main window as the commands see it: its tree built from the
// database, a list, node clicks and armed timers counted.
class Main : public TreeFakeMain {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  std::vector<int> timers;
  QTreeWidget* listView() override { return lv; }
  void EnableTimer(int n) override { timers.push_back(n); }
};

struct Commands : ::testing::Test {
  support::Builder* b = nullptr;
  std::unique_ptr<Main> main;
  platform::ScriptedDialogs dialogs;
  // Copied before SetUp() runs and put back last in TearDown(), so a changed CurKey does not leak
  // into other tests.
  core::MainState saved = core::state();

  void SetUp() override {
    // Comes first: the builder takes core::db() on the next line.
    core::setDb(data::Database::createInMemory());
    b = new support::Builder(core::db());
    main = std::make_unique<Main>();
    participants::registerCommands(core::commands());
  }
  void TearDown() override {
    // The registry outlives the test, and its commands must not be run once this window is gone.
    for (const char* n : {cmd::NewGirl, cmd::EditGirl, cmd::LoadGirls, cmd::CalcNumbers,
                          cmd::CalcNumbersFlowChange})
      core::commands().remove(QString::fromLatin1(n));
    main.reset();
    delete b;
    core::closeDb();
    core::state() = saved;
  }
  void select(const QString& key) {
    main->tv->clear();
    main->BuildTree();
    ASSERT_TRUE(main->SelectNode(key));
  }
};

TEST_F(Commands, TheBuilderOpensForTheDayOfTheSelection) {
  // With an empty database the command stops at the message and arms no timer.
  core::commands().run(cmd::LoadGirls);
  EXPECT_EQ(dialogs.messages(), QStringList{S("Сначала необходимо создать соревнование!")});
  EXPECT_TRUE(main->timers.empty());

  auto ev = b->event(S("Кубок"));
  auto d1 = ev.day(S("1-й день"));
  ev.day(S("2-й день"));
  auto g = d1.group(S("Группа: Дети"));
  auto f = g.flow(S("Поток 1"));
  auto k = b->flow(g, S("Перерыв"), {}, QLatin1Char('K'));
  struct Case {
    QString from;
    int clicks;
  };
  // From the event its first day; from a group, flow or group item the
  // day above, refreshed; from the day itself nothing moves.
  for (const Case& c :
       {Case{ev.key, 1}, Case{d1.key, 0}, Case{g.key, 1}, Case{f.key, 1}, Case{k.key, 1}}) {
    SCOPED_TRACE(c.from.toStdString());
    select(c.from);
    main->clicks = 0;
    // Building and selecting may have left clicks and timers behind; only those of the command
    // count.
    main->timers.clear();
    core::commands().run(cmd::LoadGirls);
    EXPECT_EQ(main->SelectedKey(), d1.key);
    EXPECT_EQ(core::state().CurKey, d1.key);
    EXPECT_EQ(main->clicks, c.clicks);
    EXPECT_EQ(main->timers, std::vector<int>{2});
  }
}

TEST_F(Commands, NumbersGoToTheListInItsOwnRowOrder) {
  auto g = b->event(S("Кубок")).day(S("1-й день")).group(S("Группа: Дети"));
  auto f1 = g.flow(S("11:00-11:30 Поток 1"));
  auto f2 = g.flow(S("10:00-10:30 Поток 2"));
  auto a = f1.girl(S("Анна"), 5);
  auto v = f2.girl(S("Вера"), 2);
  // The list shows the second flow only.
  for (const auto* e : {&v}) {
    // Only "Вера" is in the list; column 9 ties the row to her entry and column 6 shows her
    // number.
    auto* it = new QTreeWidgetItem(main->lv);
    it->setText(9, e->key);
    it->setText(6, "2");
  }
  select(f2.key);
  // Plain numbering follows the flows as they were added: "Анна" in flow 1 goes from 5 to 1 and
  // "Вера" becomes 2, although she had the lower number before.
  core::commands().run(cmd::CalcNumbers);
  EXPECT_EQ(core::state().CurKey, g.key);
  EXPECT_EQ(a.row().integer(fld::GIRL_START_N), 1);
  EXPECT_EQ(main->lv->topLevelItem(0)->text(6), "2");
  // This variant orders the flows by start time, so 10:00 comes before 11:00 and the two numbers
  // swap.
  core::commands().run(cmd::CalcNumbersFlowChange);
  EXPECT_EQ(v.row().integer(fld::GIRL_START_N), 1) << "the 10:00 flow first";
  EXPECT_EQ(a.row().integer(fld::GIRL_START_N), 2);
  EXPECT_EQ(main->lv->topLevelItem(0)->text(6), "1");
}

TEST_F(Commands, AGroupWithoutFlowsOpensNoCard) {
  auto g = b->event(S("Кубок")).day(S("1-й день")).group(S("Группа: Дети"));
  select(g.key);
  core::commands().run(cmd::NewGirl);
  EXPECT_EQ(dialogs.messages(), QStringList{S("В группе должен быть хотя бы один поток!")});
}

}  // namespace
