#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "scoring/aerobics/compute.h"
#include "scoring/aerobics/panel.h"
#include "scoring/aerobics/store.h"
#include "scoring/fitness/panel.h"
#include "scoring/fitness/sheet.h"
#include "scoring/fitness/store.h"
#include "scoring/panel.h"
#include "tests/support/fakemain.h"
#include "tree/participantlist.h"

namespace {

// An event of 100 groups of 100 entries of one discipline in a database
// file; the first entry of group 0 is entered again in group 1.
struct Event {
  QTemporaryDir dir;
  QString dayKey;
  std::vector<QString> groups;
  QString judged;
};

std::unique_ptr<Event> buildEvent(bool aerobics) {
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
  for (int g = 0; g < 100; ++g) {
    data::FieldValues group{{fld::FLOW_FULLNAME, QStringLiteral("Группа %1").arg(g)}};
    if (aerobics) {
      group.emplace_back(fld::FLOW_AER, true);
      group.emplace_back(fld::FLOW_AER_CAT, 0);
      group.emplace_back(fld::FLOW_AER_DD_K, 2.0);
    } else {
      group.emplace_back(fld::FLOW_OFP, true);
      group.emplace_back(fld::FLOW_OFP_N, 5);
    }
    const auto grp = data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey, group);
    const auto fl = data::addTreeRow(db, Table::SUBFLOWS, 'S', grp.fullKey,
                                     {{fld::SUBFLOW_NAME, QStringLiteral("Поток 1")}});
    e->groups.push_back(grp.key);
    for (int i = 0; i < 100; ++i) {
      const int n = g == 1 && i == 0 ? 0 : g * 100 + i;
      const double result = 15.0 + (i * 37 % 100) / 10.0;
      const auto girl =
          data::addTreeRow(db, Table::GIRLS, 'G', fl.fullKey,
                           {{fld::GIRL_NAME, QStringLiteral("Иванова Мария %1").arg(n)},
                            {fld::GIRL_DOB, QStringLiteral("2012")},
                            {fld::GIRL_CITY, QStringLiteral("Тверь")},
                            {fld::GIRL_TEAM, QStringLiteral("Олимп")},
                            {fld::GIRL_COACH, QStringLiteral("Сидорова")},
                            {fld::GIRL_START_N, i + 1},
                            {fld::GIRL_PERFORM, true},
                            {fld::GIRL_AER, aerobics},
                            {fld::GIRL_RESULT, result},
                            {fld::GIRL_RESULT_AER_E, result / 3}});
      if (g == 0 && i == 0) e->judged = girl.key;
    }
  }
  tx.commit();
  return e;
}

scoring::aerobics::Marks performance() {
  scoring::aerobics::Marks m;
  m.E = {QStringLiteral("8.2"), QStringLiteral("8.4"), QStringLiteral("8.0"),
         QStringLiteral("9.0")};
  m.A = {QStringLiteral("8.0"), QStringLiteral("8.5"), QStringLiteral("8.3"),
         QStringLiteral("8.6"), QStringLiteral("8.1"), QStringLiteral("8.4")};
  m.D1D2 = QStringLiteral("7.2");
  m.penalties = {QStringLiteral("0.5"), QString(), QString()};
  return m;
}

// A mark changed: the performance computed, written, the group ranked.
void BM_AerobicsMarkSaved(benchmark::State& state) {
  auto e = buildEvent(true);
  scoring::aerobics::Panel p;
  p.marks = performance();
  int k = 0;
  for (auto _ : state) {
    p.marks.E[1] = (++k % 2) ? QStringLiteral("8.4") : QStringLiteral("8.5");
    const auto r = scoring::aerobics::compute(p.marks, 0, 2.0f, true);
    p.eScore = r.E.score;
    p.aScore = r.A.score;
    p.dScore = r.D;
    p.penalty = r.penalty;
    p.total = r.total;
    benchmark::DoNotOptimize(scoring::aerobics::save(core::db(), e->judged, p, true));
  }
  core::closeDb();
}
BENCHMARK(BM_AerobicsMarkSaved)->Unit(benchmark::kMillisecond);

// A test changed: the total, the entry and its twin written, both groups
// ranked.
void BM_FitnessMarkSaved(benchmark::State& state) {
  auto e = buildEvent(false);
  std::vector<QString> cells = {QStringLiteral("8.5"), QStringLiteral("7.0"), QStringLiteral("9.0"),
                                QString(), QStringLiteral("6.5")};
  int k = 0;
  for (auto _ : state) {
    cells[3] = (++k % 2) ? QStringLiteral("5.0") : QStringLiteral("5.5");
    std::vector<double> tests;
    for (const QString& c : cells) tests.push_back(scoring::fitness::cellValue(c));
    const double total =
        scoring::fitness::storedTotal(scoring::fitness::totalText(scoring::fitness::total(cells)));
    benchmark::DoNotOptimize(scoring::fitness::save(core::db(), e->judged, tests, total, false));
  }
  core::closeDb();
}
BENCHMARK(BM_FitnessMarkSaved)->Unit(benchmark::kMillisecond);

class PanelMain : public FakeMainBase {
 public:
  QTreeWidget* lv = new QTreeWidget(&window);
  QWidget* p1 = new QWidget(&window);
  QTreeWidget* listView() override { return lv; }
  QWidget* scorePanel() override { return p1; }
};

// The first entry of group 0 shown in the real panel.
scoring::ScorePanel* showFirst(PanelMain& mw, const Event& e) {
  mw.window.resize(1920, 1000);
  mw.p1->setGeometry(500, 400, 1400, 300);
  core::state() = core::MainState();
  tree::BuildTree(*mw.tv, core::db(), 0, 1);
  tree::SelectNode(*mw.tv, e.groups[0]);
  const auto g = core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, e.groups[0]));
  core::state().setDiscipline(core::Discipline::fromFlow(*g));
  tree::BuildList(*mw.lv, core::state());
  tree::FillTable(*mw.lv, core::db(), e.groups[0], e.dayKey, core::state());
  scoring::registerCommands(core::commands());
  scoring::fitness::registerCommands(core::commands());
  scoring::aerobics::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->FillLabels();
  return panel;
}

// A cell changed and left: the cell's completion, the computation into the
// cells, the save, the ranking and the list's places refreshed.
void leaveCell(QLineEdit* cell, const QString& typed) {
  cell->setText(typed);
  emit cell->textEdited(typed);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(cell, &out);
}

void BM_AerobicsCellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent(true);
  PanelMain mw;
  scoring::ScorePanel* panel = showFirst(mw, *e);
  const auto m = performance();
  for (int j = 0; j < 6; ++j) {
    panel->Text("Text20")(j)->setText(m.E[size_t(j)]);
    panel->Text("Text21")(j)->setText(m.A[size_t(j)]);
  }
  panel->Text("Text22")(0)->setText(m.D1D2);
  int k = 0;
  for (auto _ : state)
    leaveCell(panel->Text("Text20")(1), (++k % 2) ? QStringLiteral("84") : QStringLiteral("85"));
  core::closeDb();
}
BENCHMARK(BM_AerobicsCellLeftInThePanel)->Unit(benchmark::kMillisecond);

void BM_FitnessCellLeftInThePanel(benchmark::State& state) {
  auto e = buildEvent(false);
  PanelMain mw;
  scoring::ScorePanel* panel = showFirst(mw, *e);
  for (int i = 0; i < 5; ++i) panel->Text("Text11")(i)->setText(QStringLiteral("7.5"));
  int k = 0;
  for (auto _ : state)
    leaveCell(panel->Text("Text11")(3), (++k % 2) ? QStringLiteral("5") : QStringLiteral("55"));
  core::closeDb();
}
BENCHMARK(BM_FitnessCellLeftInThePanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
