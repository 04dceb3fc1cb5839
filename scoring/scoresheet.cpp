#include "scoring/scoresheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "core/commands.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "documents/scoresheets/run.h"
#include "scoring/panel.h"

namespace scoring {

namespace ss = documents::scoresheets;

namespace {

QString textOf(const QLineEdit* t) { return t ? t->text() : QString(); }
QString textOf(const QLabel* l) { return l ? l->text() : QString(); }

ss::SheetFlags flagsOf(const core::Discipline& d) {
  ss::SheetFlags f;
  f.OFP = d.stored.OFP.value_or(false);
  f.EST = d.stored.EST.value_or(false);
  f.AER = d.stored.AER.value_or(false);
  f.KAT = d.stored.KAT.value_or(false);
  f.ART = d.stored.ART.value_or(false);
  return f;
}

}  // namespace

ss::RhythmicSnapshot panelSnapshot(const ScorePanel& panel, const core::Discipline& d) {
  ss::RhythmicSnapshot s;
  const auto& l4 = panel.Label("Label4");
  const auto& l6 = panel.Label("Label6");
  s.title = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  s.header = ss::panelHeader();
  const auto &t1 = panel.Text("Text1"), &t8 = panel.Text("Text8"), &t2 = panel.Text("Text2");
  const auto &t3 = panel.Text("Text3"), &t9 = panel.Text("Text9"), &t4 = panel.Text("Text4");
  const auto& t6 = panel.Text("Text6");
  for (int b = 0; b < 7; ++b) {
    ss::RhythmicSnapshot::Row& r = s.rows[size_t(b)];
    for (int j = 0; j < 4; ++j) {
      r.D[size_t(j)] = textOf(t1(5 * b + j));
      r.A[size_t(j)] = textOf(t8(5 * b + j));
      r.E[size_t(j)] = textOf(t2(5 * b + j));
    }
    r.scoreD = textOf(t3(2 * b));
    r.scoreA = textOf(t9(2 * b));
    r.scoreE = textOf(t4(2 * b));
    r.deduction = textOf(t6(b));
    r.score = textOf(l4(2 * b));
    r.place = textOf(l4(2 * b + 1));
  }
  s.scoreSum = textOf(l4(17));
  s.deductionSum = textOf(l4(16));
  s.total = textOf(l4(14));
  s.place = textOf(l4(15));
  const int base = ss::pictureBase(d.stored.MAN.value_or(false), d.DUET, d.TRIO);
  if (core::PopupHost* host = core::popupHost())
    for (int b = 0; b < 7; ++b)
      if (const QPixmap* pm = host->Picture7(base + b)) s.pictures[size_t(b)] = pm->toImage();
  return s;
}

void ToExcelTable(const ScorePanel& panel, const core::Discipline& d) {
  core::MainWindow* mw = core::mainWindow();
  QString name = panel.shownName();
  if (name.isEmpty()) name = textOf(panel.Label("Label6")(1));
  ss::writeRhythmicSheet(panelSnapshot(panel, d), name, mw ? mw->widget() : nullptr);
}

void scoreSheetButton(const ScorePanel& panel, const core::Discipline& d) {
  const QString name = ss::scoreSheetCommand(flagsOf(d), false);
  if (name.isEmpty())
    ToExcelTable(panel, d);
  else
    core::commands().run(name);
}

void enableScoreSheetButton(const ScorePanel& panel, const core::Discipline& d) {
  const QString name = ss::scoreSheetCommand(flagsOf(d), false);
  if (QWidget* b = panel.widget(QStringLiteral("Command1(6)")))
    b->setEnabled(name.isEmpty() || core::commands().has(name));
}

}  // namespace scoring
