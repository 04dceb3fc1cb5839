// The artistic score sheet from a click on the button to the written file:
// a men's FIG panel with every mark of six apparatus, and the marks view of
// the same gymnast.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/frmmnupict.h"
#include "bench/support/scoringevent.h"
#include "bench/support/sheetclicks.h"
#include "core/app.h"
#include "core/commands.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "results/frmresdetalies.h"
#include "results/listrows.h"
#include "results/register.h"
#include "scoring/panel.h"

namespace {

std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(
      1, 10, QStringLiteral("Группа %1"),
      {{fld::FLOW_ART, true}, {fld::FLOW_ART_MAN, true}, {fld::FLOW_ART_FIG, true}},
      [](int i, int n) -> data::FieldValues {
        return bench::personFields(
            QStringLiteral("Петров Иван %1").arg(n), i,
            {{fld::GIRL_ART, true}, {fld::GIRL_ART_BOY, true}, {fld::GIRL_RESULT, 80.0 + i}});
      });
}

// Writes straight into the panel's widgets. Cell 6 * n + j is mark j of apparatus n: n = 2, j = 3
// is cell 15 and holds "0.503".
void fillPanel(scoring::ScorePanel& p) {
  for (int n = 0; n < 6; ++n) {
    for (int j = 0; j < 6; ++j) {
      QLineEdit* c = p.Text("Text28")(6 * n + j);
      c->setText(j == 0 ? QStringLiteral("5.300") : QStringLiteral("0.%1").arg(500 + j));
      QFont f = c->font();
      // The strike-out is set on the cell's font, for marks 1 and 4 of each apparatus, so the
      // panel has both struck and plain marks.
      f.setStrikeOut(j == 1 || j == 4);
      c->setFont(f);
    }
    p.Text("Text10")(n)->setText(QStringLiteral("14,650"));
    p.Text("Text29")(n)->setText(QString::number(n + 1));
  }
  // Matches the apparatus scores set above: 6 x 14.650 = 87.900. It is a fixed text, so changing a
  // score means changing it too.
  qobject_cast<QLabel*>(p.widget(QStringLiteral("Label31")))->setText(QStringLiteral("87,900"));
  qobject_cast<QLabel*>(p.widget(QStringLiteral("Label32")))->setText(QStringLiteral("1"));
}

// Setup runs from the event to the filled panel before the button is handed to clickToFile(),
// which does the measuring.
void BM_ArtisticPanelScoreSheet(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  panel->FillLabels();
  fillPanel(*panel);
  auto* button = static_cast<QPushButton*>(panel->widget(QStringLiteral("Command1(6)")));
  bench::clickToFile(state, button);
  core::closeDb();
}
BENCHMARK(BM_ArtisticPanelScoreSheet)->Unit(benchmark::kMillisecond);

// The marks view needs no panel, only a results list, so one row is made by hand. Its key is the
// judged entry's, which ties the view to the database, and its result repeats the 80.0 + 0 of the
// first gymnast.
void BM_ArtisticViewScoreSheet(benchmark::State& state) {
  auto e = buildEvent();
  results::registerCommands(core::commands());
  QTreeWidget lv;
  lv.setColumnCount(results::kColumns);
  auto* row = new QTreeWidgetItem(&lv);
  row->setText(results::colName, QStringLiteral("Петров Иван 0"));
  row->setText(results::colKey, e->judged);
  row->setText(results::colResult, QStringLiteral("80,000"));
  lv.setCurrentItem(row);
  results::frmResDetalies v(&lv);
  // Fields 0 to 5 are the six apparatus and field 6 the all-around, again 6 x 14.65 = 87.90.
  for (int k = 0; k < 6; ++k) {
    v.Text14[size_t(k)]->setText(QStringLiteral("14,65"));
    v.Text15[size_t(k)]->setText(QString::number(k + 1));
  }
  v.Text14[6]->setText(QStringLiteral("87,90"));
  v.Text15[6]->setText(QStringLiteral("1"));
  v.show();
  // Without this check a view that took the entry for another discipline would give a time for the
  // wrong sheet.
  if (!v.IsART) state.SkipWithError("not an artistic entry");
  bench::clickToFile(state, v.Command1[1]);
  core::closeDb();
}
BENCHMARK(BM_ArtisticViewScoreSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::setNoOpen(true);
  core::setPopupHostFactory([] { return new app::frmMnuPict(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Released while the QApplication still exists, since Qt widgets must not outlive it.
  core::releasePopupHost();
  return 0;
}
