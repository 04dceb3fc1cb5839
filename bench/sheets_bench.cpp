// The score sheets of the disciplines judged in tables (fitness tests,
// aesthetic groups, artistic gymnastics, aerobics, kata), from a click on the
// button to the written file: each discipline's panel with every cell
// filled, and the marks view of the same entry.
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

// Times the writing of a score sheet for five disciplines, from the panel and from the marks view.
// The benchmark argument is cast straight to this enum, so the order of its values must match the
// arguments 0 to 4. The chosen value decides which flags buildEvent() stores on the group and its
// entries, which cells get texts, and which view is expected to open. Each run builds its own
// event, leaves the measuring to bench::clickToFile and closes the database at the end.
enum class Kind { Fitness, Aesthetic, Artistic, Aerobics, Kata };

std::unique_ptr<bench::ScoringEvent> buildEvent(Kind kind) {
  data::FieldValues group;
  data::FieldValues entry{{fld::GIRL_RESULT, 80.0}};
  // The group and its entries are flagged in pairs, for instance FLOW_KAT with GIRL_KAT; a new
  // discipline needs both, as well as a case in fillPanel() and a term in the check of
  // BM_ViewSheet().
  switch (kind) {
    case Kind::Fitness:
      group = {{fld::FLOW_OFP, true}, {fld::FLOW_OFP_N, 6}};
      entry.emplace_back(fld::GIRL_OFP, true);
      break;
    case Kind::Aesthetic:
      group = {{fld::FLOW_EST, true}, {fld::FLOW_GROUP, 1}};
      entry.emplace_back(fld::GIRL_EST, true);
      break;
    case Kind::Artistic:
      group = {{fld::FLOW_ART, true}, {fld::FLOW_ART_MAN, true}, {fld::FLOW_ART_FIG, true}};
      entry.emplace_back(fld::GIRL_ART, true);
      entry.emplace_back(fld::GIRL_ART_BOY, true);
      break;
    case Kind::Aerobics:
      group = {{fld::FLOW_AER, true}};
      entry.emplace_back(fld::GIRL_AER, true);
      break;
    case Kind::Kata:
      group = {{fld::FLOW_KAT, true}};
      entry.emplace_back(fld::GIRL_KAT, true);
      break;
  }
  // The lambda holds its own copy of the entry fields and adds them to every person made; all ten
  // entries therefore have the result 80.0.
  return bench::buildScoringEvent(
      1, 10, QStringLiteral("Группа %1"), group, [entry](int i, int n) -> data::FieldValues {
        return bench::personFields(QStringLiteral("Петров Иван %1").arg(n), i, entry);
      });
}

void setLabel(scoring::ScorePanel& p, const QString& name, const QString& text) {
  // A name that is unknown or isn't a label gives null here and is passed over silently, so a
  // mistyped name shows only as an unfilled label.
  if (auto* l = qobject_cast<QLabel*>(p.widget(name))) l->setText(text);
}

// Every cell of the discipline's panel filled as the panel shows it.
void fillPanel(scoring::ScorePanel& p, Kind kind) {
  switch (kind) {
    case Kind::Fitness:
      // Six cells match the FLOW_OFP_N of 6 set in buildEvent(), and 6 x 7.5 gives the 45,0 of the
      // total.
      for (int k = 0; k < 6; ++k) p.Text("Text11")(k)->setText(QStringLiteral("7.5"));
      setLabel(p, QStringLiteral("Label16"), QStringLiteral("45,0"));
      setLabel(p, QStringLiteral("Label18"), QStringLiteral("1"));
      return;
    case Kind::Aesthetic:
      // Eight rows of seven cells, each row under its own name, so 56 marks in all, followed by
      // eight computed cells.
      for (const char* row :
           {"Text12", "Text13", "Text26", "Text14", "Text16", "Text17", "Text27", "Text18"})
        for (int j = 0; j < 7; ++j) p.Text(row)(j)->setText(QStringLiteral("8.500"));
      for (int i = 0; i < 8; ++i) p.Text("Text15")(i)->setText(QStringLiteral("25,750"));
      return;
    case Kind::Artistic:
      for (int n = 0; n < 6; ++n) {
        for (int j = 0; j < 6; ++j) {
          // Six rows of six cells in one array: row 2, cell 4 is index 16. The first cell gets
          // 5.300, the others 0.501 to 0.505.
          QLineEdit* c = p.Text("Text28")(6 * n + j);
          c->setText(j == 0 ? QStringLiteral("5.300") : QStringLiteral("0.%1").arg(500 + j));
          // The font is changed on a copy and has to be set back on the cell. Cells 1 and 4 of
          // each row are struck out, so the sheet has both plain and struck marks to draw.
          QFont f = c->font();
          f.setStrikeOut(j == 1 || j == 4);
          c->setFont(f);
        }
        p.Text("Text10")(n)->setText(QStringLiteral("14,650"));
        p.Text("Text29")(n)->setText(QString::number(n + 1));
      }
      // The total of the six rows: 6 x 14,650 = 87,900.
      setLabel(p, QStringLiteral("Label31"), QStringLiteral("87,900"));
      setLabel(p, QStringLiteral("Label32"), QStringLiteral("1"));
      return;
    case Kind::Aerobics:
      for (int i = 0; i < 13; ++i) p.Text("Text20")(i)->setText(QStringLiteral("8.250"));
      for (int i = 0; i < 7; ++i) {
        p.Text("Text21")(i)->setText(QStringLiteral("7.900"));
        p.Text("Text22")(i)->setText(QStringLiteral("3.100"));
      }
      return;
    case Kind::Kata:
      // Three rounds of six cells, 18 marks.
      for (const char* round : {"Text23", "Text24", "Text25"})
        for (int i = 0; i < 6; ++i) p.Text(round)(i)->setText(QStringLiteral("8.5"));
      return;
  }
}

void BM_PanelSheet(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  auto e = buildEvent(kind);
  bench::PanelMain mw;
  bench::showGroup(mw, *e);
  scoring::registerCommands(core::commands());
  scoring::ScorePanel* panel = scoring::ScorePanel::get();
  // The stored entry is shown first and the fixed texts are laid over it; in the reverse order
  // they could be lost.
  panel->FillLabels();
  fillPanel(*panel, kind);
  auto* button = static_cast<QPushButton*>(panel->widget(QStringLiteral("Command1(6)")));
  bench::clickToFile(state, button);
  core::closeDb();
}
// 0 fitness tests, 1 aesthetic groups, 2 artistic gymnastics, 3 aerobics, 4 kata.
BENCHMARK(BM_PanelSheet)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The view of the judged entry, filled from the database as it opens.
void BM_ViewSheet(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  auto e = buildEvent(kind);
  results::registerCommands(core::commands());
  QTreeWidget lv;
  lv.setColumnCount(results::kColumns);
  auto* row = new QTreeWidgetItem(&lv);
  row->setText(results::colName, QStringLiteral("Петров Иван 0"));
  row->setText(results::colKey, e->judged);
  row->setText(results::colResult, QStringLiteral("80,000"));
  // The view is made from this list, so the row with the judged entry's key must be current before
  // the constructor runs.
  lv.setCurrentItem(row);
  results::frmResDetalies v(&lv);
  // Only the artistic view gets texts by hand: six scores with their places, and in the seventh
  // element the total, 6 x 14,65 = 87,90.
  if (kind == Kind::Artistic) {
    for (int k = 0; k < 6; ++k) {
      v.Text14[size_t(k)]->setText(QStringLiteral("14,65"));
      v.Text15[size_t(k)]->setText(QString::number(k + 1));
    }
    v.Text14[6]->setText(QStringLiteral("87,90"));
    v.Text15[6]->setText(QStringLiteral("1"));
  }
  v.show();
  // Picks the view's flag for the requested discipline; Artistic is the fall-through case. It
  // guards against timing a different discipline's sheet under this argument.
  const bool shown = kind == Kind::Fitness     ? v.IsOFP
                     : kind == Kind::Aesthetic ? v.IsEST
                     : kind == Kind::Aerobics  ? v.IsAER
                     : kind == Kind::Kata      ? v.IsKAT
                                               : v.IsART;
  // SkipWithError() marks the run as failed but doesn't leave the function, so the database is
  // still closed below.
  if (!shown) state.SkipWithError("not the discipline's view");
  bench::clickToFile(state, v.Command1[1]);
  core::closeDb();
}
BENCHMARK(BM_ViewSheet)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::setNoOpen(true);
  core::setPopupHostFactory([] { return new app::frmMnuPict(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Done before the return, while the application object is still alive.
  core::releasePopupHost();
  return 0;
}
