// The rhythmic score sheet from a click on the button to the written file:
// a full panel (four judges, seven rows) and the marks view of the same
// performance, with the apparatus pictures.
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
#include "scoring/panel.h"

namespace {

// Fills a score sheet with fixed texts, then times the button that writes it to a file, once from
// the judging panel and once from the marks view. Both benchmarks build their own event of one
// group with ten entries, put the texts into the widgets and pass the state and the button to
// bench::clickToFile, which does the measuring. They close the database themselves, so neither
// depends on the other having run. The texts are only set, not computed, but they agree with each
// other.
std::unique_ptr<bench::ScoringEvent> buildEvent() {
  return bench::buildScoringEvent(
      1, 10, QStringLiteral("Группа %1"), {}, [](int i, int n) -> data::FieldValues {
        return bench::personFields(QStringLiteral("Иванова Мария %1").arg(n), i,
                                   {{fld::GIRL_RESULT, 80.0 + i}});
      });
}

// Every mark, score and total of the panel filled as the panel shows them.
void fillPanel(scoring::ScorePanel& p) {
  // Mark cells lie five to a row and the loop fills the first four: row 2, judge 3 is index 13,
  // and 14 stays as it was. Row scores use every second index, so row 2 is at 4. The row total
  // fits its parts: 8,250 + 9,750 + 9,650 - 0.30 = 27,350.
  for (int b = 0; b < 7; ++b) {
    for (int j = 0; j < 4; ++j) {
      p.Text("Text1")(5 * b + j)->setText(QStringLiteral("4.%1").arg(10 + j));
      p.Text("Text8")(5 * b + j)->setText(QStringLiteral("0.%1").arg(20 + j));
      p.Text("Text2")(5 * b + j)->setText(QStringLiteral("0.%1").arg(30 + j));
    }
    p.Text("Text3")(2 * b)->setText(QStringLiteral("8,250"));
    p.Text("Text9")(2 * b)->setText(QStringLiteral("9,750"));
    p.Text("Text4")(2 * b)->setText(QStringLiteral("9,650"));
    p.Text("Text6")(b)->setText(QStringLiteral("0.30"));
    p.Label("Label4")(2 * b)->setText(QStringLiteral("27,350"));
    p.Label("Label4")(2 * b + 1)->setText(QString::number(b + 1));
  }
  // Label4 holds a total and a place for each row in 0 to 13, then the overall figures: 7 x 27,350
  // = 191,450, and with 2,10 added 193,550.
  p.Label("Label4")(14)->setText(QStringLiteral("191,450"));
  p.Label("Label4")(15)->setText(QStringLiteral("1"));
  p.Label("Label4")(16)->setText(QStringLiteral("2,10"));
  p.Label("Label4")(17)->setText(QStringLiteral("193,550"));
}

void BM_PanelScoreSheet(benchmark::State& state) {
  auto e = buildEvent();
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  // FillLabels() shows the stored entry, so it runs before fillPanel(); the other way round it
  // could replace the texts set there.
  panel->FillLabels();
  fillPanel(*panel);
  // The cast is unchecked: the name must belong to a QPushButton.
  auto* button = static_cast<QPushButton*>(panel->widget(QStringLiteral("Command1(6)")));
  bench::clickToFile(state, button);
  core::closeDb();
}
BENCHMARK(BM_PanelScoreSheet)->Unit(benchmark::kMillisecond);

void BM_ViewScoreSheet(benchmark::State& state) {
  auto e = buildEvent();
  QTreeWidget lv;
  lv.setColumnCount(results::kColumns);
  // A one-row list takes the place of the results list. Its current row carries the judged entry's
  // key and is set before the view is made from the list.
  auto* row = new QTreeWidgetItem(&lv);
  row->setText(results::colName, QStringLiteral("Иванова Мария 0"));
  row->setText(results::colKey, e->judged);
  row->setText(results::colResult, QStringLiteral("80,000"));
  lv.setCurrentItem(row);
  results::frmResDetalies v(&lv);
  // A full view, as a performance judged on every apparatus shows it.
  for (int b = 0; b < 7; ++b) {
    for (int k = 0; k < 4; ++k) {
      // The indexes run as in the panel but the names differ: the 0,20 marks are in Text3 here and
      // in Text8 there, and the 8,250 score is in Text9 here and in Text3 there.
      v.Text1[size_t(5 * b + k)]->setText(QStringLiteral("4,%1").arg(10 + k));
      v.Text3[size_t(5 * b + k)]->setText(QStringLiteral("0,%1").arg(20 + k));
      v.Text2[size_t(5 * b + k)]->setText(QStringLiteral("0,%1").arg(30 + k));
    }
    v.Text9[size_t(b)]->setText(QStringLiteral("8,250"));
    v.Text4[size_t(b)]->setText(QStringLiteral("9,750"));
    v.Text10[size_t(b)]->setText(QStringLiteral("9,650"));
    v.Text11[size_t(b)]->setText(QStringLiteral("0,30"));
    v.Text5[size_t(b)]->setText(QStringLiteral("27,350"));
    v.Text6[size_t(b)]->setText(QString::number(b + 1));
  }
  v.show();
  bench::clickToFile(state, v.Command1[1]);
  core::closeDb();
}
BENCHMARK(BM_ViewScoreSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::setNoOpen(true);
  // The factory only says how to make the popup host; the host is released below while the
  // application object still exists.
  core::setPopupHostFactory([] { return new app::frmMnuPict(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  core::releasePopupHost();
  return 0;
}
