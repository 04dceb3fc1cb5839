#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "scoring/frmcalcdwa.h"
#include "scoring/panel.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

using data::Table;
using support::Sport;

namespace {

// The main window as the panel sees it: the tree, the list and Picture1.
class PanelMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }
};

struct Panel : ::testing::Test {
  support::Builder b;
  support::Node ev = b.event(QStringLiteral("Кубок"));
  support::Node day = ev.day(QStringLiteral("1-й день"));
  std::unique_ptr<PanelMain> mw;
  scoring::ScorePanel* panel = nullptr;

  void TearDown() override {
    mw.reset();
    core::closeDb();
  }
  // Starts the window on the database and shows the group's list.
  void show(const support::Node& group) {
    core::setDb(b.release());
    mw = std::make_unique<PanelMain>();
    mw->window.resize(1400, 900);
    mw->p1->setGeometry(300, 400, 1000, 300);
    core::state() = core::MainState();
    tree::BuildTree(*mw->tv, core::db(), 0, 1);
    ASSERT_TRUE(tree::SelectNode(*mw->tv, group.key));
    const auto g = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, group.key));
    core::state().setDiscipline(core::Discipline::fromFlow(*g));
    tree::BuildList(*mw->lv, core::state());
    tree::FillTable(*mw->lv, core::db(), group.key, day.key, core::state());
    scoring::registerCommands(core::commands());
    panel = scoring::ScorePanel::get();
    ASSERT_TRUE(panel);
  }
  void select(int row) {
    mw->lv->setCurrentItem(mw->lv->topLevelItem(row));
    panel->FillLabels();
  }
  QString text(const char* name) {
    auto* l = qobject_cast<QLabel*>(panel->widget(QString::fromLatin1(name)));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QComboBox* combo2() { return qobject_cast<QComboBox*>(panel->widget(QStringLiteral("Combo2"))); }
  QCheckBox* check3() { return qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check3"))); }
};

}  // namespace

TEST_F(Panel, MaximumDShowsTheGroupsSettingAndKeepsTheBoxOtherwise) {
  struct Case {
    QVariant stored;
    int shown;  // index of the box; -1: as it was
  } cases[] = {{8, 0}, {10, 1}, {20, 2}, {QVariant(), 2}, {15, -1}};
  std::vector<support::Node> groups;
  for (const Case& c : cases) {
    groups.push_back(day.group(QStringLiteral("Г"), Sport::Rhythmic, {{"FLOW_MAX_D", c.stored}}));
    groups.back().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  }
  show(groups[0]);
  for (size_t i = 0; i < groups.size(); ++i) {
    combo2()->setCurrentIndex(1);
    tree::SelectNode(*mw->tv, groups[i].key);
    tree::FillTable(*mw->lv, core::db(), groups[i].key, day.key, core::state());
    select(0);
    EXPECT_EQ(combo2()->currentIndex(), cases[i].shown < 0 ? 1 : cases[i].shown)
        << cases[i].stored.toString().toStdString();
  }
}

TEST_F(Panel, ChoosingTheMaximumDStoresItOnlyWhenItChanges) {
  const auto g = day.group(QStringLiteral("Г"), Sport::Rhythmic, {{"FLOW_MAX_D", 10}});
  g.flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1);
  data::Database& db = b.database();
  show(g);
  select(0);
  db.exec(
      QStringLiteral("CREATE TABLE writes(n INTEGER); INSERT INTO writes VALUES(0); "
                     "CREATE TRIGGER count_writes AFTER UPDATE ON FLOWS BEGIN "
                     "UPDATE writes SET n = n + 1; END"));
  auto writes = [&] {
    return db.scalar(Table::FLOWS, QStringLiteral("(SELECT n FROM writes)")).toInt();
  };
  combo2()->activated(1);  // "10" again
  EXPECT_EQ(writes(), 0);
  combo2()->activated(2);  // "нет"
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(b.row(Table::FLOWS, g.key).integer(fld::FLOW_MAX_D), 20);
}

TEST_F(Panel, HeaderLinesOfAnEntryThatDoesNotPerform) {
  const auto g = day.group(QStringLiteral("Юниорки"));
  g.flow(QStringLiteral("Поток 1"))
      .girl(QStringLiteral("Анна"), 1,
            {{"GIRL_DOB", QStringLiteral("2010")},
             {"GIRL_COACH", QStringLiteral("Петрова")},
             {"GIRL_PERFORM", false}});
  show(g);
  select(0);
  EXPECT_EQ(text("Label6(1)"), QStringLiteral("Анна, 2010 г.р. , тренер: Петрова (НЕ ВЫСТУПАЕТ!)"));
  EXPECT_EQ(panel->Label("Label6")(1)->palette().color(QPalette::WindowText),
            QColor(128, 128, 128));
  EXPECT_TRUE(mw->p1->isEnabled());
}

TEST_F(Panel, DuplicateSwitchByDiscipline) {
  struct Case {
    Sport sport;
    data::FieldValues more;
    bool shown;
    int left;  // twips
  } cases[] = {{Sport::Rhythmic, {}, true, 4190},
               {Sport::Fitness, {{"FLOW_OFP_N", 3}}, true, 4190},
               {Sport::Artistic, {{"FLOW_ART_MAN", false}}, true, 120},
               {Sport::Aerobics, {}, false, 4190},
               {Sport::Kata, {}, false, 4190},
               {Sport::Aesthetic, {{"FLOW_GROUP", 1}}, false, 4190}};
  std::vector<support::Node> groups;
  for (const Case& c : cases) {
    groups.push_back(day.group(QStringLiteral("Г"), c.sport, c.more));
    // An aerobics entry says so itself.
    const data::FieldValues girl{{"GIRL_AER", c.sport == Sport::Aerobics}};
    groups.back().flow(QStringLiteral("П")).girl(QStringLiteral("Анна"), 1, girl);
    day.group(QStringLiteral("Финал"), c.sport, c.more)
        .flow(QStringLiteral("П"))
        .girl(QStringLiteral("Анна"), 1, girl);
  }
  const auto once = day.group(QStringLiteral("Один"));
  once.flow(QStringLiteral("П")).girl(QStringLiteral("Вера"), 1);
  show(groups[0]);
  for (size_t i = 0; i < groups.size(); ++i) {
    tree::SelectNode(*mw->tv, groups[i].key);
    const auto f = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, groups[i].key));
    core::state().setDiscipline(core::Discipline::fromFlow(*f));
    tree::FillTable(*mw->lv, core::db(), groups[i].key, day.key, core::state());
    select(0);
    ASSERT_EQ(mw->lv->topLevelItemCount(), 1) << i;
    EXPECT_EQ(check3()->isVisibleTo(mw->p1), cases[i].shown)
        << i << " " << int(core::state().discipline.sport);
    EXPECT_EQ(check3()->x(), platform::twips(cases[i].left)) << i;
    if (cases[i].shown) {
      EXPECT_EQ(check3()->text(), QStringLiteral("НЕ дублировать оценки на Анна в другой группе"));
    }
  }
  tree::SelectNode(*mw->tv, once.key);
  core::state().setDiscipline(core::Discipline());
  tree::FillTable(*mw->lv, core::db(), once.key, day.key, core::state());
  select(0);
  EXPECT_FALSE(check3()->isVisibleTo(mw->p1));
}

TEST_F(Panel, SeveralRowsSelectedKeepTheShownEntry) {
  const auto g = day.group(QStringLiteral("Г"));
  const auto f = g.flow(QStringLiteral("П"));
  f.girl(QStringLiteral("Анна"), 1).marks({{"RES_V2D1", 4.5}});
  f.girl(QStringLiteral("Вера"), 2);
  show(g);
  select(0);
  mw->lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  mw->lv->topLevelItem(1)->setSelected(true);
  panel->FillLabels();
  EXPECT_TRUE(text("Label6(1)").startsWith(QStringLiteral("Анна")));
  EXPECT_EQ(panel->Text("Text1")(5)->text(), QStringLiteral("4.50"));
  // Typing afterwards still computes the row.
  panel->Text("Text1")(6)->setText(QStringLiteral("4.30"));
  panel->DefCells(6);
  EXPECT_FALSE(panel->Text("Text3")(2)->text().isEmpty());
}

TEST_F(Panel, MarkerGoesToTheFirstApparatusWithoutAPlace) {
  const auto g = day.group(QStringLiteral("Г"));
  g.flow(QStringLiteral("П"))
      .girl(QStringLiteral("Анна"), 1, {{"GIRL_V1", 1}, {"GIRL_V2", 2}, {"GIRL_POS_V2", 3}});
  show(g);
  select(0);
  EXPECT_EQ(text("Label4(3)"), QStringLiteral("3"));
  EXPECT_EQ(panel->SMarkIndex, 2);
  EXPECT_TRUE(panel->widget(QStringLiteral("Picture11(0)"))->isVisibleTo(mw->p1));
  EXPECT_FALSE(panel->widget(QStringLiteral("Picture11(2)"))->isVisibleTo(mw->p1));
}

TEST_F(Panel, AnEmptyGroupEmptiesTheKataPanelWithoutSaving) {
  const auto g = day.group(QStringLiteral("Ката"), Sport::Kata);
  g.flow(QStringLiteral("П"));
  show(g);
  int saves = 0;
  core::commands().set(core::cmd::KAT_SaveResults, [&] { ++saves; });
  auto* k0 = qobject_cast<QCheckBox*>(panel->widget(QStringLiteral("Check4(0)")));
  ASSERT_TRUE(k0);
  k0->setChecked(true);
  saves = 0;
  panel->FillLabels();
  EXPECT_FALSE(k0->isChecked());
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(mw->p1->isEnabled());
  EXPECT_FALSE(panel->widget(QStringLiteral("Picture33"))->isEnabled());
  core::commands().remove(core::cmd::KAT_SaveResults);
}

TEST(CalcDWA, TheDialogStartsOnTheOptionAndSavesTheChoice) {
  QTemporaryDir dir;
  const QString old = platform::settings::storeFile();
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
  {
    scoring::frmCalcD_WA dlg(1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Расчет оценки D для упражнений БП"));
    EXPECT_TRUE(dlg.Option1[1]->isChecked());
    dlg.show();
    QTest::mouseClick(dlg.Option1[0], Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Command1(1)")), Qt::LeftButton);
    EXPECT_EQ(dlg.option(), 1);
    EXPECT_FALSE(platform::settings::contains(core::keys::CalcDWA));
  }
  {
    scoring::frmCalcD_WA dlg(1);
    dlg.show();
    QTest::mouseClick(dlg.Option1[0], Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Command1(0)")), Qt::LeftButton);
    EXPECT_EQ(dlg.option(), 0);
    EXPECT_EQ(platform::settings::read(core::keys::CalcDWA), QStringLiteral("0"));
  }
  platform::settings::setStoreFile(old);
}
