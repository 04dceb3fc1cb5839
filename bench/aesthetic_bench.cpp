#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/aesthetic/panel.h"
#include "scoring/aesthetic/sheet.h"
#include "scoring/aesthetic/store.h"
#include "scoring/panel.h"
#include "tests/support/fakemain.h"
#include "tree/participantlist.h"
#include "tree/selection.h"

namespace {

namespace est = scoring::aesthetic;

// An event of 167 aesthetic groups of 60 teams (10,020 entries) in a
// database file; the first team of group 0 is entered again in group 1.
struct Event {
  QTemporaryDir dir;
  QString dayKey;
  std::vector<QString> groups;
  QString judged;
};

std::unique_ptr<Event> buildEvent() {
  using data::Table;
  auto e = std::make_unique<Event>();
  const QString path = e->dir.filePath(QStringLiteral("VelskoDB.mdb"));
  data::Database::create(path).reset();
  core::setDb(data::Database::open(path));
  data::Database& db = core::db();
  data::Transaction tx(db);
  const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                   {{fld::EVENT_NAME, QStringLiteral("Кубок")}});
  const auto day = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey, {{fld::DATE_N, 1}});
  e->dayKey = day.key;
  for (int g = 0; g < 167; ++g) {
    const auto grp = data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey,
                                      {{fld::FLOW_FULLNAME, QStringLiteral("Группа %1").arg(g)},
                                       {fld::FLOW_EST, true},
                                       {fld::FLOW_GROUP, 1}});
    const auto fl = data::addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                                     {{fld::SUBFLOW_NAME, QStringLiteral("Поток 1")}});
    e->groups.push_back(grp.key);
    for (int i = 0; i < 60; ++i) {
      const int n = g == 1 && i == 0 ? 0 : g * 60 + i;
      const double total = 40.0 + (i * 37 % 100) / 10.0;
      const auto team = data::addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                                         {{fld::GIRL_NAME, QStringLiteral("Команда %1").arg(n)},
                                          {fld::GIRL_CITY, QStringLiteral("Тверь")},
                                          {fld::GIRL_COACH, QStringLiteral("Сидорова")},
                                          {fld::GIRL_START_N, i + 1},
                                          {fld::GIRL_PERFORM, true},
                                          {fld::GIRL_RESULT, total},
                                          {fld::GIRL_RESULT_EST_PRED, total / 2},
                                          {fld::GIRL_RESULT_EST_FINAL, total / 2}});
      if (g == 0 && i == 0) e->judged = team.key;
    }
  }
  tx.commit();
  return e;
}

est::Sheet judgedSheet() {
  est::Sheet s;
  const char* marks[][4] = {{"8.300", "8.500", "8.600", "8.400"}, {"4.000", "4.200", "", ""},
                            {"4.400", "4.600", "", ""},           {"8.000", "8.400", "", ""},
                            {"9.000", "9.000", "", ""},           {"4.500", "4.500", "", ""},
                            {"4.300", "4.400", "", ""},           {"8.500", "8.700", "", ""}};
  for (int c = 0; c < est::kComponents; ++c)
    for (int j = 0; j < est::kJudges; ++j)
      s.c[size_t(c)].marks[size_t(j)] = QString::fromLatin1(marks[c][j]);
  return s;
}

// A mark changed and its cell left: both stages computed, the marks saved
// for the team and its entry in the other group, both groups ranked.
void BM_CellLeft(benchmark::State& state) {
  auto e = buildEvent();
  est::Sheet s = judgedSheet();
  int k = 0;
  for (auto _ : state) {
    s.c[3].marks[1] = (++k % 2) ? QStringLiteral("8.400") : QStringLiteral("8.300");
    est::compute(s, true);
    benchmark::DoNotOptimize(est::saveSheet(core::db(), s, e->judged, false));
  }
  core::closeDb();
}
BENCHMARK(BM_CellLeft)->Unit(benchmark::kMillisecond);

class PanelMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }
};

// The same through the panel's cells, with the list's results, places and
// pictures and the panel's place cells refreshed.
void BM_CellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent();
  PanelMain mw;
  mw.window.resize(1920, 1000);
  mw.p1->setGeometry(500, 400, 1400, 300);
  core::state() = core::MainState();
  tree::BuildTree(*mw.tv, core::db(), 0, 1);
  tree::SelectNode(*mw.tv, e->groups[0]);
  const auto g =
      core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, e->groups[0]));
  core::state().setDiscipline(core::Discipline::fromFlow(*g));
  tree::BuildList(*mw.lv, core::state());
  tree::FillTable(*mw.lv, core::db(), e->groups[0], e->dayKey, core::state());
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  mw.lv->setCurrentItem(mw.lv->topLevelItem(0));
  panel->FillLabels();
  est::Panel& p = est::Panel::of(*panel);
  const est::Sheet s = judgedSheet();
  for (int c = 0; c < est::kComponents; ++c)
    for (int j = 0; j < est::kJudges; ++j)
      panel->Text(est::arrayOf(c))(j)->setText(s.c[size_t(c)].marks[size_t(j)]);
  QLineEdit* cell = panel->Text("Text14")(1);
  int k = 0;
  for (auto _ : state) {
    cell->setText((++k % 2) ? QStringLiteral("8.400") : QStringLiteral("8.300"));
    p.EST_CalcResults();
    p.EST_SaveResults();
  }
  core::closeDb();
}
BENCHMARK(BM_CellLeftInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
