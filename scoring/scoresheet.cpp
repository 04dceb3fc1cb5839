/*
 * Copies what the score panel shows into plain snapshot structures and hands them to the sheet
 * writers, one pair of snapshot and writer for each kind of sheet. Texts are taken from the
 * panel's controls by name and index, so the numbers here must follow the panel's layout. The
 * button asks for a command name by the discipline's flags: an empty name leads straight to the
 * rhythmic writer, any other is run through the command table. Those commands must therefore be
 * registered before the button is enabled or pressed.
 */
#include "scoring/scoresheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>

#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "documents/scoresheets/aerobics.h"
#include "documents/scoresheets/aesthetic.h"
#include "documents/scoresheets/artistic.h"
#include "documents/scoresheets/fitness.h"
#include "documents/scoresheets/kata.h"
#include "documents/scoresheets/run.h"
#include "scoring/artistic/cells.h"
#include "scoring/panel.h"

namespace scoring {

namespace ss = documents::scoresheets;

namespace {

// A null control gives an empty text, so the snapshots can read a cell without checking that it
// exists.
QString textOf(const QLineEdit* t) { return t ? t->text() : QString(); }
QString textOf(const QLabel* l) { return l ? l->text() : QString(); }

// A flag with no stored value counts as off.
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

// Label4 mixes two layouts: indices 0 to 13 hold score and place in turn for the seven rows, and
// 14 to 17 hold the total, the place, the deduction sum and the score sum.
ss::RhythmicSnapshot panelSnapshot(const ScorePanel& panel, const core::Discipline& d) {
  ss::RhythmicSnapshot s;
  const auto& l4 = panel.Label("Label4");
  const auto& l6 = panel.Label("Label6");
  s.title = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  s.header = ss::panelHeader();
  // Marks and scores pair up as Text1 with Text3 for D, Text8 with Text9 for A, and Text2 with
  // Text4 for E.
  const auto &t1 = panel.Text("Text1"), &t8 = panel.Text("Text8"), &t2 = panel.Text("Text2");
  const auto &t3 = panel.Text("Text3"), &t9 = panel.Text("Text9"), &t4 = panel.Text("Text4");
  const auto& t6 = panel.Text("Text6");
  for (int b = 0; b < 7; ++b) {
    ss::RhythmicSnapshot::Row& r = s.rows[size_t(b)];
    // Mark cells are numbered five to a row and the first four are read: row 2, judge 1 is index
    // 11. Score cells go two to a row, so row 2 has its score at index 4.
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
  // Without a popup host, or for a picture it does not have, the slot keeps its default image. The
  // pixmap is turned into an image, so the snapshot keeps no pointer into the host.
  if (core::PopupHost* host = core::popupHost())
    for (int b = 0; b < 7; ++b)
      if (const QPixmap* pm = host->Picture7(base + b)) s.pictures[size_t(b)] = pm->toImage();
  return s;
}

ss::FitnessSnapshot fitnessSnapshot(const ScorePanel& panel, const core::Discipline& d) {
  ss::FitnessSnapshot s;
  const auto& l6 = panel.Label("Label6");
  s.heading = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  // The clamp keeps the count within what the sheet can hold, and a negative count yields no
  // tests.
  const int n = std::clamp(d.OFP_ExN, 0, ss::kMaxFitnessTests);
  const auto& l13 = panel.Label("Label13");
  const auto& t11 = panel.Text("Text11");
  for (int k = 0; k < n; ++k) s.tests.push_back({textOf(l13(k)), textOf(t11(k))});
  // A missing widget, or one that is not a label, casts to null and so ends as an empty text.
  s.total = textOf(qobject_cast<const QLabel*>(panel.widget(QStringLiteral("Label16"))));
  s.place = textOf(qobject_cast<const QLabel*>(panel.widget(QStringLiteral("Label18"))));
  return s;
}

ss::AestheticPanelSnapshot aestheticSnapshot(const ScorePanel& panel) {
  ss::AestheticPanelSnapshot s;
  const auto& l6 = panel.Label("Label6");
  s.heading = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  const auto& l21 = panel.Label("Label21");
  s.stageCaption = textOf(l21(0));
  // The captions are not numbered in row order: the third and seventh rows take 25 and 26. This
  // list and the list of cell arrays below run in parallel, so a change to one needs the same
  // change in the other.
  const int brigades[8] = {1, 2, 25, 3, 4, 5, 26, 6};
  for (int r = 0; r < 8; ++r) s.brigades[size_t(r)] = textOf(l21(brigades[r]));
  const auto& l22 = panel.Label("Label22");
  for (int c = 0; c < 11; ++c) s.columnCaptions[size_t(c)] = textOf(l22(c));
  const auto& l24 = panel.Label("Label24");
  s.stages = {textOf(l24(0)), textOf(l24(1))};
  const char* rows[8] = {"Text12", "Text13", "Text26", "Text14",
                         "Text16", "Text17", "Text27", "Text18"};
  for (int r = 0; r < 8; ++r) {
    const auto& cells = panel.Text(rows[r]);
    ss::AestheticPanelSnapshot::Row& row = s.rows[size_t(r)];
    for (int j = 0; j < 7; ++j) {
      const QLineEdit* t = cells(j);
      row.cells[size_t(j)] = textOf(t);
      // Only the first six cells carry a strike-out mark; the seventh is copied as text alone.
      if (j < 6) row.struck[size_t(j)] = t && t->font().strikeOut();
    }
  }
  const auto& t15 = panel.Text("Text15");
  for (int i = 0; i < 8; ++i) s.sums[size_t(i)] = textOf(t15(i));
  return s;
}

// The men flag decides the number of slots, the cell indices, the pictures and the labels of the
// total and place, so all of them must be read with the same value.
ss::ArtisticPanelSnapshot artisticSnapshot(const ScorePanel& panel, const core::Discipline& d) {
  namespace art = scoring::artistic;
  ss::ArtisticPanelSnapshot s;
  const auto& l6 = panel.Label("Label6");
  s.heading = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  s.fig = d.ART_FIG;
  const bool men = d.ART_MAN;
  // The women's pictures in their top-to-bottom order on the panel.
  static const int kWomenImages[art::kWomenSlots] = {8, 10, 9, 11};
  const auto &t28 = panel.Text("Text28"), &t10 = panel.Text("Text10"), &t29 = panel.Text("Text29");
  for (int n = 1; n <= art::slotCount(men); ++n) {
    ss::ArtisticPanelSnapshot::Row row;
    // Slots count from 1, while pictures count from 0: men's slot 3 is picture 2, women's slot 3
    // is picture 9 from the table.
    const int image = men ? n - 1 : kWomenImages[n - 1];
    // The apparatus row takes its name from the picture's tool-tip and stays unnamed when the
    // picture is not found.
    if (const QWidget* w = panel.widget(QStringLiteral("Image5(%1)").arg(image)))
      row.name = w->toolTip();
    for (int j = 0; j < art::kCells; ++j) {
      const QLineEdit* t = t28(art::baseOf(men, n) + j);
      row.cells[size_t(j)] = textOf(t);
      row.struck[size_t(j)] = t && t->font().strikeOut();
    }
    // Score and place share one index in two different arrays.
    row.score = textOf(t10(art::scoreIndexOf(men, n)));
    row.place = textOf(t29(art::scoreIndexOf(men, n)));
    s.rows.push_back(row);
  }
  const auto label = [&panel](const char* name) {
    return textOf(qobject_cast<const QLabel*>(panel.widget(QString::fromLatin1(name))));
  };
  s.total = label(men ? "Label31" : "Label33");
  s.place = label(men ? "Label32" : "Label26");
  return s;
}

ss::AerobicsPanelSnapshot aerobicsSnapshot(const ScorePanel& panel) {
  ss::AerobicsPanelSnapshot s;
  const auto& l6 = panel.Label("Label6");
  s.heading = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  const auto& l21 = panel.Label("Label21");
  // The captions are a run inside Label21, from index 7 to 24.
  for (int i = 0; i < 18; ++i) s.captions[size_t(i)] = textOf(l21(7 + i));
  const auto &t20 = panel.Text("Text20"), &t21 = panel.Text("Text21"), &t22 = panel.Text("Text22");
  for (int i = 0; i < 13; ++i) s.E[size_t(i)] = textOf(t20(i));
  for (int i = 0; i < 7; ++i) s.A[size_t(i)] = textOf(t21(i));
  for (int i = 0; i < 7; ++i) s.D[size_t(i)] = textOf(t22(i));
  // Strike-outs are kept for the first six E and A cells; the D cells have none in the snapshot.
  for (int i = 0; i < 6; ++i) {
    s.struckE[size_t(i)] = t20(i) && t20(i)->font().strikeOut();
    s.struckA[size_t(i)] = t21(i) && t21(i)->font().strikeOut();
  }
  return s;
}

ss::KataPanelSnapshot kataSnapshot(const ScorePanel& panel) {
  ss::KataPanelSnapshot s;
  const auto& l6 = panel.Label("Label6");
  s.heading = textOf(l6(1)) + QLatin1Char('\n') + textOf(l6(0));
  const auto& l23 = panel.Label("Label23");
  for (int i = 0; i < 12; ++i) s.captions[size_t(i)] = textOf(l23(i));
  const char* rounds[3] = {"Text23", "Text24", "Text25"};
  for (int r = 0; r < 3; ++r) {
    const auto& cells = panel.Text(rounds[r]);
    ss::KataPanelSnapshot::Round& round = s.rounds[size_t(r)];
    for (int i = 0; i < 6; ++i) {
      const QLineEdit* t = cells(i);
      round.cells[size_t(i)] = textOf(t);
      // The sixth cell of a round is copied without a strike-out mark.
      if (i < 5) round.struck[size_t(i)] = t && t->font().strikeOut();
    }
  }
  // The total and place sit behind the first round's six cells, and the final place behind those
  // of the third round.
  s.total = textOf(panel.Text("Text23")(6));
  s.place = textOf(panel.Text("Text23")(7));
  s.finalPlace = textOf(panel.Text("Text25")(7));
  return s;
}

namespace {

// When the panel gives no shown name, the text of Label6(1) stands in for it.
QString participantOf(const ScorePanel& panel) {
  const QString name = panel.shownName();
  return name.isEmpty() ? textOf(panel.Label("Label6")(1)) : name;
}

// Null when there is no main window; the writers are then called without an owner.
QWidget* ownerWindow() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->widget() : nullptr;
}

}  // namespace

// The snapshot is taken at the moment of the call, so the sheet shows the panel's present texts,
// including marks not yet saved.
void OFP_ToExcelTable(const ScorePanel& panel, const core::Discipline& d) {
  ss::writeFitnessPanelSheet(fitnessSnapshot(panel, d), participantOf(panel), ownerWindow());
}

void EST_ToExcelTable(const ScorePanel& panel) {
  ss::writeAestheticPanelSheet(aestheticSnapshot(panel), participantOf(panel), ownerWindow());
}

void ART_ToExcelTable(const ScorePanel& panel, const core::Discipline& d) {
  ss::writeArtisticPanelSheet(artisticSnapshot(panel, d), participantOf(panel), ownerWindow());
}

void AER_ToExcelTable(const ScorePanel& panel) {
  ss::writeAerobicsPanelSheet(aerobicsSnapshot(panel), participantOf(panel), ownerWindow());
}

void KAT_ToExcelTable(const ScorePanel& panel) {
  ss::writeKataPanelSheet(kataSnapshot(panel), participantOf(panel), ownerWindow());
}

// The commands capture nothing: each looks up the panel, and where needed the current discipline,
// when it runs. A command run while no panel exists does nothing.
void registerScoreSheetCommands(core::Commands& commands) {
  commands.set(core::cmd::OFP_ToExcelTable, [] {
    if (ScorePanel* p = ScorePanel::get()) OFP_ToExcelTable(*p, core::state().discipline);
  });
  commands.set(core::cmd::EST_ToExcelTable, [] {
    if (ScorePanel* p = ScorePanel::get()) EST_ToExcelTable(*p);
  });
  commands.set(core::cmd::ART_ToExcelTable, [] {
    if (ScorePanel* p = ScorePanel::get()) ART_ToExcelTable(*p, core::state().discipline);
  });
  commands.set(core::cmd::AER_ToExcelTable, [] {
    if (ScorePanel* p = ScorePanel::get()) AER_ToExcelTable(*p);
  });
  commands.set(core::cmd::KAT_ToExcelTable, [] {
    if (ScorePanel* p = ScorePanel::get()) KAT_ToExcelTable(*p);
  });
}

void ToExcelTable(const ScorePanel& panel, const core::Discipline& d) {
  core::MainWindow* mw = core::mainWindow();
  QString name = panel.shownName();
  if (name.isEmpty()) name = textOf(panel.Label("Label6")(1));
  ss::writeRhythmicSheet(panelSnapshot(panel, d), name, mw ? mw->widget() : nullptr);
}

// The arguments reach only the rhythmic writer. A command run by name finds the panel and the
// discipline for itself, so both should be the current ones here.
void scoreSheetButton(const ScorePanel& panel, const core::Discipline& d) {
  const QString name = ss::scoreSheetCommand(flagsOf(d), false);
  if (name.isEmpty())
    ToExcelTable(panel, d);
  else
    core::commands().run(name);
}

// Uses the same lookup as the button's action, so the two agree. The rhythmic case needs no
// command and is always enabled. The state is set once per call, so it must be called again after
// the discipline or the registered commands change.
void enableScoreSheetButton(const ScorePanel& panel, const core::Discipline& d) {
  const QString name = ss::scoreSheetCommand(flagsOf(d), false);
  if (QWidget* b = panel.widget(QStringLiteral("Command1(6)")))
    b->setEnabled(name.isEmpty() || core::commands().has(name));
}

}  // namespace scoring
