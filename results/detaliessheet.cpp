// The marks view's score sheet: its own progress panel, the rhythmic sheet
// from its fields, the other disciplines' writers by their names.
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "core/commands.h"
#include "documents/dialogs/frmwait.h"
#include "documents/scoresheets/aerobics.h"
#include "documents/scoresheets/aesthetic.h"
#include "documents/scoresheets/artistic.h"
#include "documents/scoresheets/fitness.h"
#include "documents/scoresheets/frame.h"
#include "documents/scoresheets/kata.h"
#include "documents/scoresheets/rhythmic.h"
#include "documents/scoresheets/run.h"
#include "platform/twips.h"
#include "results/frmresdetalies.h"

namespace results {

namespace ss = documents::scoresheets;

namespace {

// How much taller the view grows while its progress panel shows.
constexpr int kProgressTwips = 555;

// The view's bar and percentage as the run's progress.
class ViewProgress : public documents::ProgressSink {
 public:
  explicit ViewProgress(frmResDetalies& v) : v_(v) {}
  // The percentage in setStep is taken from the bar's maximum, so the range has to be set before
  // the steps it belongs to.
  void setRange(int maximum) override { v_.ProgressBar1->setMaximum(maximum); }
  void setStep(int k) override {
    v_.ProgressBar1->setValue(k);
    v_.Label4->setText(
        QStringLiteral("%1%").arg(documents::waitPercent(k, v_.ProgressBar1->maximum())));
    // repaint() draws at once instead of waiting for the event loop, so the step shows while the
    // sheet is still being filled.
    v_.Picture8->repaint();
  }

 private:
  frmResDetalies& v_;
};

// Copies the discipline flags that refresh() set for the shown entry; the result is only as fresh
// as the last refresh().
ss::SheetFlags flagsOf(const frmResDetalies& v) {
  ss::SheetFlags f;
  f.OFP = v.IsOFP;
  f.EST = v.IsEST;
  f.AER = v.IsAER;
  f.KAT = v.IsKAT;
  f.ART = v.IsART;
  return f;
}

// A null pointer reads as empty text, so a snapshot can be taken from arrays in which some widgets
// were not made.
QString textOf(const QLineEdit* t) { return t ? t->text() : QString(); }
QString textOf(const QLabel* l) { return l ? l->text() : QString(); }

}  // namespace

// Called once from the constructor, which then adds the panel to the bottom of the view. It starts
// hidden and takes no room until runSheet() shows it.
void frmResDetalies::buildProgress() {
  Picture8 = new QWidget(this);
  Picture8->setObjectName(QStringLiteral("Picture8"));
  Picture8->setFixedHeight(platform::twips(kProgressTwips) - 6);
  auto* l = new QHBoxLayout(Picture8);
  l->setContentsMargins(4, 2, 4, 2);
  ProgressBar1 = new QProgressBar(Picture8);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 90);
  ProgressBar1->setValue(0);
  Label4 = new QLabel(QStringLiteral("0%"), Picture8);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setMinimumWidth(40);
  Label4->setAlignment(Qt::AlignCenter);
  l->addWidget(ProgressBar1, 1);
  l->addWidget(Label4);
  Picture8->hide();
}

// An empty name stands for the sheet this class writes itself, which needs no registered command;
// with a name, the button works only if that command is registered. The answer depends on the
// flags, so refresh() calls this after setting them.
void frmResDetalies::enableScoreSheet() {
  const QString name = ss::scoreSheetCommand(flagsOf(*this), true);
  Command1[1]->setEnabled(name.isEmpty() || core::commands().has(name));
}

// Resolves the name from the same flags as enableScoreSheet(), so the button runs the very command
// it was enabled for.
void frmResDetalies::Command1_Click1() {
  const QString name = ss::scoreSheetCommand(flagsOf(*this), true);
  if (name.isEmpty())
    ToExcelTable();
  else
    core::commands().run(name);
}

// Copies the shown fields into a snapshot and hands it to runSheet(); the sheet is thus written
// from the texts on the screen, without another read of the database.
void frmResDetalies::ToExcelTable() {
  ss::RhythmicSnapshot s;
  s.title = Label5->text();
  s.header = ss::viewHeader();
  for (int b = 0; b < 7; ++b) {
    ss::RhythmicSnapshot::Row& r = s.rows[size_t(b)];
    for (int k = 0; k < 4; ++k) {
      // The arrays hold five cells per apparatus, of which the first four are visible: for b = 2
      // and k = 3 the index is 13, and cell 14, the hidden fifth, is left out.
      r.D[size_t(k)] = textOf(Text1[size_t(5 * b + k)]);
      r.A[size_t(k)] = textOf(Text3[size_t(5 * b + k)]);
      r.E[size_t(k)] = textOf(Text2[size_t(5 * b + k)]);
    }
    r.scoreD = textOf(Text9[size_t(b)]);
    r.scoreA = textOf(Text4[size_t(b)]);
    r.scoreE = textOf(Text10[size_t(b)]);
    r.deduction = textOf(Text11[size_t(b)]);
    r.score = textOf(Text5[size_t(b)]).trimmed();
    r.place = textOf(Text6[size_t(b)]).trimmed();
    const QPixmap pm = Picture2[size_t(b)]->pixmap();
    // With no pixmap, the snapshot keeps its default image for that row.
    if (!pm.isNull()) s.pictures[size_t(b)] = pm.toImage();
  }
  s.scoreSum = textOf(Text13);
  s.deductionSum = textOf(Text12);
  s.total = textOf(Text7).trimmed();
  s.place = textOf(Text8).trimmed();

  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  // The fill holds the local snapshot by reference, so it may run only while this method is still
  // on the stack, that is, inside runSheet(). The other sheets below rely on the same.
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillRhythmicSheet(sheet, s, p);
  };
  runSheet(std::move(run));
}

// Takes the tests from the list in their shown order and stops at kMaxFitnessTests, so longer
// lists are cut at that count.
void frmResDetalies::OFP_ToExcelTable() {
  ss::FitnessSnapshot s;
  s.heading = Label5->text();
  for (int k = 0; k < ListView1->topLevelItemCount() && k < ss::kMaxFitnessTests; ++k) {
    const QTreeWidgetItem* row = ListView1->topLevelItem(k);
    s.tests.push_back({row->text(0), row->text(1)});
  }
  s.total = Label6[1]->text();
  s.place = Label6[2]->text();
  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  // One step per test; a group without tests shows none.
  run.progressMax = std::max<int>(1, int(s.tests.size()));
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillFitnessSheet(sheet, s, ss::FitnessProgress::PerTest, p);
  };
  runSheet(std::move(run));
}

void frmResDetalies::EST_ToExcelTable() {
  ss::AestheticViewSnapshot s;
  s.heading = Label5->text();
  // Captions and stage names may be missing and then read as empty; the value boxes are read
  // without a check and must all have been built.
  for (size_t i = 0; i < s.captions.size(); ++i)
    s.captions[i] = Label16[i] ? Label16[i]->text() : QString();
  for (size_t i = 0; i < s.stages.size(); ++i)
    s.stages[i] = Label17[i] ? Label17[i]->text() : QString();
  for (size_t i = 0; i < s.values.size(); ++i) s.values[i] = Label18[i]->text();
  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  run.progressMax = ss::kSheetSteps;
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillAestheticViewSheet(sheet, s, p);
  };
  runSheet(std::move(run));
}

void frmResDetalies::ART_ToExcelTable() {
  ss::ArtisticViewSnapshot s;
  s.heading = Label5->text();
  s.apparatusCaption = Label7[0]->text();
  s.scoreCaption = Label7[1]->text();
  s.totalCaption = Label7[8]->text();
  s.placeCaption = Label7[9]->text();
  // Six apparatus rows exist on the view, so the count from the last refresh() is held to 0..6;
  // index 6 of both cell arrays is the total row, read separately below.
  const int n = std::clamp(ART_VidCount, 0, 6);
  // The names start at Label7[2], after the two column heads: row k = 0 pairs Label7[2] with
  // Text14[0] and Text15[0].
  for (int k = 0; k < n; ++k)
    s.rows.push_back(
        {Label7[size_t(k + 2)]->text(), textOf(Text14[size_t(k)]), textOf(Text15[size_t(k)])});
  s.total = textOf(Text14[6]);
  s.place = textOf(Text15[6]);
  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  run.progressMax = ss::kSheetSteps;
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillArtisticViewSheet(sheet, s, p);
  };
  runSheet(std::move(run));
}

void frmResDetalies::AER_ToExcelTable() {
  ss::AerobicsViewSnapshot s;
  s.heading = Label5->text();
  s.captions[0] = textOf(Label22[0]);
  // Label22 has a gap after index 0: caption 1 comes from Label22[4] and caption 4 from
  // Label22[7].
  for (size_t i = 1; i < s.captions.size(); ++i) s.captions[i] = textOf(Label22[i + 3]);
  for (size_t i = 0; i < s.values.size(); ++i) s.values[i] = textOf(Label24[i]);
  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  run.progressMax = ss::kSheetSteps;
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillAerobicsViewSheet(sheet, s, p);
  };
  runSheet(std::move(run));
}

void frmResDetalies::KAT_ToExcelTable() {
  ss::KataViewSnapshot s;
  s.heading = Label5->text();
  // Label26 and Label27 are filled without gaps, so their indexes carry over unchanged.
  for (size_t i = 0; i < s.captions.size(); ++i) s.captions[i] = textOf(Label26[i]);
  for (size_t i = 0; i < s.values.size(); ++i) s.values[i] = textOf(Label27[i]);
  ss::ScoreSheetRun run;
  run.participant = ShownName.isEmpty() ? Label5->text() : ShownName;
  run.progressMax = ss::kSheetSteps;
  run.fill = [&s](office::Sheet& sheet, documents::Progress& p) {
    ss::fillKataViewSheet(sheet, s, p);
  };
  runSheet(std::move(run));
}

// Common end of the sheet methods: wraps the caller's fill so that the panel appears when filling
// begins, runs the sheet, then puts the panel back to its resting state. The wrapper and the
// progress object refer to locals here, so neither may be used after the return.
void frmResDetalies::runSheet(ss::ScoreSheetRun run) {
  // The panel shows only once the user said yes; the view grows by it and
  // goes back to where it was, whatever the run's end.
  const int resting = height();
  ViewProgress progress(*this);
  run.owner = this;
  run.progress = &progress;
  bool shown = false;
  // Moved out before run.fill is replaced: the wrapper must call the caller's fill, not itself.
  auto fill = std::move(run.fill);
  run.fill = [&](office::Sheet& sheet, documents::Progress& p) {
    Picture8->show();
    resize(width(), resting + platform::twips(kProgressTwips));
    shown = true;
    if (fill) fill(sheet, p);
  };
  ss::runScoreSheet(run);
  // Reset for the next run, also when the fill was never called.
  ProgressBar1->setValue(0);
  Label4->setText(QStringLiteral("0%"));
  Picture8->hide();
  // Without a fill the view never grew, so its size is left alone.
  if (shown) {
    // The layout lets the view shrink only once it knows the panel is gone.
    if (layout()) layout()->activate();
    resize(width(), resting);
  }
}

}  // namespace results
