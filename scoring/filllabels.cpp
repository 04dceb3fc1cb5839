/*
 * Loads the entry selected in the participant list into the marks panel, recomputes the rows,
 * stores edits and writes places and results back into the list. FillLabels fills the cells while
 * loadingMarks holds DefCells back, then recomputes the rows. Leaving an edited cell runs
 * leaveCell, which normalises the text, calls DefCells and then SaveResults, which ends in
 * RefreshPlaces. They share ShownKey, the entry a save writes to, rowContext, the row CalcResults
 * computes, MarkIndex, the marked row, and marksChanged, which decides whether leaving a cell
 * saves.
 */
#include "scoring/filllabels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/twips.h"
#include "scoring/celltext.h"
#include "scoring/frmcalcdwa.h"
#include "scoring/panel.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/places.h"
#include "scoring/rhythmic/store.h"
#include "scoring/rhythmic/tips.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace cmd = core::cmd;
using namespace scoring::rhythmic;

namespace scoring {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Null when there is no main window, so callers test the result before use.
QTreeWidget* list() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->listView() : nullptr;
}
QTreeWidget* tree() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->treeView() : nullptr;
}
// With an empty tree DefCells and CalcResults return before they read a cell.
bool treeHasNodes() {
  QTreeWidget* t = tree();
  return t && t->topLevelItemCount() > 0;
}

// A null item gives an empty key, so selection() can pass a missing parent straight in.
QString keyOf(const QTreeWidgetItem* n) {
  return n ? n->data(0, core::kNodeKeyRole).toString() : QString();
}
QString tagOf(const QTreeWidgetItem* n) {
  return n ? n->data(0, core::kNodeTagRole).toString() : QString();
}

// The selected group or flow: its group and event, or nothing.
struct Selection {
  // A default QChar equals none of the letters tested below, so with no current node judged() is
  // false.
  QChar kind;
  // group and event stay empty unless the kind is one of the four letters that selection()
  // handles.
  QString node, group, event, fullKey;
  QString groupTag, flowTag;
};

// An F or B node is itself the group; an S or K node lies one level lower and takes the group from
// its parent. The event is two levels above the group in both cases, so an S node climbs three
// levels to reach it.
Selection selection() {
  Selection s;
  QTreeWidget* t = tree();
  QTreeWidgetItem* n = t ? t->currentItem() : nullptr;
  if (!n) return s;
  s.node = keyOf(n);
  s.kind = data::kindOf(s.node);
  const QTreeWidgetItem* p = n->parent();
  if (s.kind == QLatin1Char('F') || s.kind == QLatin1Char('B')) {
    s.group = s.node;
    s.groupTag = tagOf(n);
    s.event = keyOf(p ? p->parent() : nullptr);
  } else if (s.kind == QLatin1Char('S') || s.kind == QLatin1Char('K')) {
    s.group = keyOf(p);
    s.groupTag = tagOf(p);
    s.flowTag = tagOf(n);
    s.event = keyOf(p && p->parent() ? p->parent()->parent() : nullptr);
  }
  return s;
}

// Kinds B and K take no marks: for them SaveResults and RefreshPlaces return early, and rules()
// reads nothing from the database.
bool judged(const Selection& s) { return s.kind == QLatin1Char('F') || s.kind == QLatin1Char('S'); }

// The list's title names the group (and flow) as the tree now calls them:
// a paste or a schedule change may have given them new times.
void showListTitle(const Selection& s) {
  QString title = u("Список спортсменов: ");
  if (s.kind == QLatin1Char('F') || s.kind == QLatin1Char('B'))
    title += s.groupTag;
  else if (s.kind == QLatin1Char('S') || s.kind == QLatin1Char('K'))
    title += s.groupTag + u(" \\ ") + s.flowTag;
  else
    return;
  core::MainWindow* mw = core::mainWindow();
  auto* l = mw ? mw->widget()->findChild<QLabel*>(QStringLiteral("lblTitle(1)")) : nullptr;
  // An unchanged title ends here, so moving between entries of the same group does not refill the
  // find box.
  if (!l || l->text() == title) return;
  l->setText(title);
  // A new title refills the find box's names.
  core::commands().run(cmd::FillFindCombo);
}

// Labels draw with WindowText and edit cells with Text, so setting both roles makes this work for
// either.
void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

// The early return spares a repaint for each cell whose colours stay the same. The Base colour is
// more than looks: CalcResults reads the red flags back from it.
void setCellColors(QLineEdit* t, const QColor& back, const QColor& text) {
  if (!t) return;
  QPalette p = t->palette();
  if (p.color(QPalette::Base) == back && p.color(QPalette::Text) == text) return;
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Text, text);
  t->setPalette(p);
}

// The normal backgrounds of the D, E and A cells. showRow replaces them with red for a flagged
// mark, and emptyPanel uses the same three for other disciplines' cells.
const QColor kGreen(128, 255, 128), kPeach(255, 224, 192), kCyan(192, 255, 255);

// These three arrays have five cells to a row, so index / 5 is the row. The other arrays that
// cellEvent handles have one or two cells to a row.
bool markArray(const QString& a) {
  return a == QLatin1String("Text1") || a == QLatin1String("Text2") || a == QLatin1String("Text8");
}

}  // namespace

// ---------------------------------------------------------------- sheet

Sheet ScorePanel::readSheet() const {
  // The flat cell arrays become rows here. For r = 2 the D marks start at Text1(10), the D score
  // is Text3(4), its deduction Text3(5), the penalty Text6(2) and the result Label4(4). Only texts
  // are read; the red, struck and four-judge flags keep their defaults.
  Sheet s;
  const auto &t1 = Text("Text1"), &t2 = Text("Text2"), &t8 = Text("Text8");
  const auto &t3 = Text("Text3"), &t4 = Text("Text4"), &t9 = Text("Text9"), &t6 = Text("Text6");
  // A cell that does not exist reads as empty text.
  auto text = [](QLineEdit* t) { return t ? t->text() : QString(); };
  for (int r = 0; r < kRows; ++r) {
    Row& row = s.rows[size_t(r)];
    for (int j = 0; j < kJudges; ++j) {
      row.D[size_t(j)] = text(t1(5 * r + j));
      row.E[size_t(j)] = text(t2(5 * r + j));
      row.A[size_t(j)] = text(t8(5 * r + j));
    }
    row.dScore = text(t3(2 * r));
    row.eScore = text(t4(2 * r));
    row.aScore = text(t9(2 * r));
    row.dDeduction = text(t3(2 * r + 1));
    row.eDeduction = text(t4(2 * r + 1));
    row.aDeduction = text(t9(2 * r + 1));
    row.penalty = text(t6(r));
    if (QLabel* l = Label("Label4")(2 * r)) row.result = l->text();
  }
  // Up to index 13 Label4 alternates result and place for each row. Index 15 is the overall place,
  // which is no part of the sheet.
  const auto& l4 = Label("Label4");
  s.total = l4(14) ? l4(14)->text() : QString();
  s.penalty = l4(16) ? l4(16)->text() : QString();
  s.subtotal = l4(17) ? l4(17)->text() : QString();
  return s;
}

// Gathers what the computation depends on besides the marks: the discipline, the Check2 switch
// and, for a judged node, the settings stored with its event and group. It reads the database on
// each call, so a changed setting takes effect at the next recomputation.
Rules ScorePanel::rules() {
  const core::Discipline& d = core::state().discipline;
  Rules r;
  r.man = d.is(core::Sport::MAN);
  r.duetTrio = d.DUET || d.TRIO;
  if (auto* c2 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check2"))))
    r.check2 = c2->isChecked();
  const Selection s = selection();
  if (judged(s) && core::hasDb()) {
    try {
      data::Database& db = core::db();
      // The answer goes into the member and not only into r, so the last known value stays in
      // force when no event row is found or the selection is not judged.
      if (const auto ev = db.first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, s.event),
                                   QString(), {fld::EVENT_JUDGE}))
        calcDWA = calcDWAFor(ev->text(fld::EVENT_JUDGE), ev->isNull(fld::EVENT_JUDGE), calcDWA);
      if (const auto g = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, s.group),
                                  QString(), {fld::FLOW_GROUP}))
        r.teams = g->integer(fld::FLOW_GROUP) != 0;
    } catch (const data::DbError&) {
      // Unreadable: the option keeps its value and the group counts as individual.
    }
  }
  r.calcDWA = calcDWA;
  return r;
}

// Writes only what is computed: colours, strike-outs, scores and the result. The marks, deductions
// and penalty are input and stay as they are in the cells.
void ScorePanel::showRow(const Sheet& s, int r) {
  const Row& row = s.rows[size_t(r)];
  const auto &t1 = Text("Text1"), &t2 = Text("Text2"), &t8 = Text("Text8");
  const QColor text = QApplication::palette().color(QPalette::Text);
  const QColor light = QApplication::palette().color(QPalette::Light);
  const QColor red(255, 0, 0), white(255, 255, 255);
  for (int j = 0; j < kJudges; ++j) {
    const size_t k = size_t(j);
    // The first two D cells are green in any case; the others are green only with four D judges
    // and take the palette's light colour otherwise. cellEvent reads the four-judge state back
    // from this colour.
    const QColor dBack = j < 2 || row.fourJudgeD ? kGreen : light;
    setCellColors(t1(5 * r + j), row.dRed[k] ? red : dBack, row.dRed[k] ? white : text);
    setCellColors(t2(5 * r + j), row.eRed[k] ? red : kPeach, row.eRed[k] ? white : text);
    setCellColors(t8(5 * r + j), row.aRed[k] ? red : kCyan, row.aRed[k] ? white : text);
    setStruck(t2(5 * r + j), row.eStruck[k]);
    setStruck(t8(5 * r + j), row.aStruck[k]);
  }
  put(Text("Text3")(2 * r), row.dScore);
  put(Text("Text4")(2 * r), row.eScore);
  put(Text("Text9")(2 * r), row.aScore);
  put(Label("Label4")(2 * r), row.result);
  showTotals(s);
}

void ScorePanel::showTotals(const Sheet& s) {
  // Label4(15) is left out because the overall place comes from the list, not from the sheet.
  const auto& l4 = Label("Label4");
  put(l4(14), s.total);
  put(l4(16), s.penalty);
  put(l4(17), s.subtotal);
  if (QWidget* w = widget(QStringLiteral("Picture26"))) w->setVisible(s.warning);
}

// Takes an index into a five-cell-a-row array: 17 / 5 selects row 3. An index outside 0 to 34
// leaves rowContext alone, so the row chosen last is computed again.
void ScorePanel::DefCells(int ind) {
  if (loadingMarks || !treeHasNodes()) return;
  if (ind >= 0 && ind <= 34) rowContext = ind / 5;
  CalcResults();
}

// Rebuilds the whole sheet from the widgets, but computes and shows only rowContext. The other
// rows go in as they stand on the panel, so after a change that affects all rows DefCells must be
// called once for each.
void ScorePanel::CalcResults() {
  if (!treeHasNodes()) return;
  Sheet s = readSheet();
  // The warning looks at every row's colours: keep the other rows' red cells.
  const auto& t1 = Text("Text1");
  const auto& t2 = Text("Text2");
  const auto& t8 = Text("Text8");
  // readSheet fills no flags, so they are recovered from the background. Qt::red equals the
  // QColor(255, 0, 0) used in showRow; changing the shade there without changing it here would
  // lose the flags.
  auto isRed = [](QLineEdit* t) { return t && t->palette().color(QPalette::Base) == Qt::red; };
  for (int r = 0; r < kRows; ++r)
    for (int j = 0; j < kJudges; ++j) {
      s.rows[size_t(r)].dRed[size_t(j)] = isRed(t1(5 * r + j));
      s.rows[size_t(r)].eRed[size_t(j)] = isRed(t2(5 * r + j));
      s.rows[size_t(r)].aRed[size_t(j)] = isRed(t8(5 * r + j));
    }
  computeRow(s, rowContext, rules());
  showRow(s, rowContext);
}

// ---------------------------------------------------------------- saving

void ScorePanel::SaveResults() {
  const Selection sel = selection();
  // An empty ShownKey means that no entry is on the panel, so there is no record the cells belong
  // to.
  if (!judged(sel) || ShownKey.isEmpty() || !core::hasDb()) return;
  const auto* c3 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check3")));
  // The cells are read afresh, computed scores included, so the row has to be recomputed before
  // this is called. A checked Check3 asks for the marks not to be copied to the person's other
  // entries.
  const SaveResult r = saveSheet(core::db(), readSheet(), ShownKey, c3 && c3->isChecked());
  // The CalcPosition command takes its group from FlowKey, so the last group the save reported is
  // left there.
  if (!r.groups.isEmpty()) core::state().FlowKey = r.groups.back();
  // The list is filled from the database, so this has to follow the save.
  RefreshPlaces();
}

// Reads the entries under the selected node with one query and matches them to the list rows by
// key. The list may be sorted in another order than the records, or hold rows without one.
void ScorePanel::RefreshPlaces() {
  QTreeWidget* lv = list();
  if (!lv || !core::hasDb()) return;
  const Selection sel = selection();
  if (!judged(sel)) return;
  try {
    data::Database& db = core::db();
    const QString fullKey = data::fullKeyOfNode(db, sel.node);
    QStringList fields{fld::GIRL_KEY, fld::GIRL_POS, fld::GIRL_RESULT, fld::GIRL_IS_GROUP,
                       fld::GIRL_PERFORM};
    for (size_t k = 0; k < size_t(kRows); ++k)
      fields << fld::GIRL_RESULT_V_N[k] << fld::GIRL_POS_V_N[k];
    // The closing dot keeps the prefix to whole key parts: without it 1.2 would also match 1.23.
    const data::Recordset rows =
        db.select(data::Table::GIRLS, data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + u(".")),
                  QString(), fields);
    // Columns looked up once, not for every row of the list.
    const int result = rows.column(fld::GIRL_RESULT), isGroup = rows.column(fld::GIRL_IS_GROUP);
    std::array<int, kRows> slotResult{};
    for (size_t k = 0; k < size_t(kRows); ++k) slotResult[k] = rows.column(fld::GIRL_RESULT_V_N[k]);
    std::map<QString, int> rowOf;
    const int key = rows.column(fld::GIRL_KEY);
    // Maps an entry's key to its record number. List rows whose key is not found here are skipped
    // below and keep their texts.
    for (int i = 0; i < rows.recordCount(); ++i) rowOf.emplace(rows.at(i).textAt(key), i);
    const core::Discipline& d = core::state().discipline;
    const bool menArtistic = d.is(core::Sport::ART) && d.ART_MAN;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lv->topLevelItem(i);
      const auto f = rowOf.find(it->text(tree::colKey));
      if (f == rowOf.end()) continue;
      const data::Row& g = rows.at(f->second);
      const QString place = placeText(data::optInt(g, fld::GIRL_POS));
      // Only what changed: every cell set repaints the list.
      auto set = [it](int col, const QString& t) {
        if (it->text(col) != t) it->setText(col, t);
      };
      set(tree::colPos, place);
      // A null result leaves the cell as it is, while a stored zero empties it. Other values get
      // three decimals.
      if (!g.isNullAt(result))
        set(tree::colResult,
            g.realAt(result) == 0 ? QString() : tree::regionalFixed(g.realAt(result), 3));
      for (int k = 1; k <= kRows; ++k) {
        // Zero is shown as an empty cell, so an apparatus without a score does not look like one
        // scored at zero.
        const double v = g.realAt(slotResult[size_t(k - 1)]);
        set(tree::colV1 + k - 1, v == 0 ? QString() : tree::regionalFixed(v, 3));
      }
      const bool performs = it->checkState(0) == Qt::Checked;
      // The picture depends on the place as well as on the check box, so it is chosen again
      // whenever places are refreshed.
      const int picture = listPicture(g.integerAt(isGroup) != 0, performs, menArtistic, place);
      if (tree::rowPicture(it) != picture) tree::setRowPicture(it, picture);
      // Set again for each matched row, so after the loop it holds the flag of the last one.
      core::state().FlowGroup = int(g.integerAt(isGroup));
    }
    QTreeWidgetItem* cur = lv->currentItem();
    // The loop above has already put the new place into the list, so the label can copy it from
    // there.
    if (cur) put(Label("Label4")(15), cur->text(tree::colPos));
    const auto shown = rowOf.find(ShownKey);
    if (shown != rowOf.end()) {
      // The places per apparatus belong to the entry on the panel, found by ShownKey and not by
      // the current row. They go to the odd labels: k = 3 writes Label4(7).
      const auto places = slotPlaces(rows.at(shown->second));
      for (int k = 0; k < kRows; ++k) put(Label("Label4")(2 * k + 1), places[size_t(k)]);
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, picture1_->window());
  }
}

// ---------------------------------------------------------------- loading

void ScorePanel::emptyPanel() {
  for (const char* n : {"Label6"})
    for (int i : {0, 1}) put(Label(n)(i), QString());
  for (const char* n : {"Text1", "Text2", "Text8"})
    for (int i = 0; i < 35; ++i) put(Text(n)(i), QString());
  for (const char* n : {"Text3", "Text4", "Text9"})
    for (int i = 0; i < 14; ++i) put(Text(n)(i), QString());
  for (int i = 0; i < 7; ++i) put(Text("Text6")(i), QString());
  for (int i = 0; i <= 12; ++i) put(Text("Text20")(i), QString());
  for (int i = 0; i <= 6; ++i) put(Text("Text21")(i), QString());
  put(Text("Text22")(0), QString());
  // FillLabels has set this before calling here. It must be off before the next line, because
  // DefCells returns at once while it is set.
  loadingMarks = false;
  // These seven indices fall one into each row of five, so all rows are computed again from empty
  // cells.
  for (int r : {1, 6, 11, 16, 21, 26, 31}) DefCells(r);
  // Blocks typing while no entry is shown; FillLabels enables the panel again when it loads one.
  picture1_->setEnabled(false);
  // Emptying the cells fires textChanged, which sets this flag although nobody has typed anything.
  marksChanged = false;
  // No entry shown: no save may write into the one shown before.
  ShownKey.clear();
  // No entry shown, no twin to spare: the switch would name the last one.
  if (QWidget* c3 = widget(QStringLiteral("Check3"))) c3->hide();

  const core::Discipline& d = core::state().discipline;
  // Both ends of the range are included. The tooltip and the strike-out must be removed
  // separately, since clear() only empties the text.
  auto clear = [&](const char* array, int from, int to) {
    for (int i = from; i <= to; ++i)
      if (QLineEdit* t = Text(array)(i)) {
        t->clear();
        t->setToolTip(QString());
        setStruck(t, false);
      }
  };
  auto clearLabel = [&](const char* name) {
    if (auto* l = qobject_cast<QLabel*>(widget(QString::fromLatin1(name)))) l->clear();
  };
  auto disable = [&](const char* name) {
    if (QWidget* w = widget(QString::fromLatin1(name))) w->setEnabled(false);
  };
  const QColor text = QApplication::palette().color(QPalette::Text);
  // The two ART forms share the arrays Text28, Text10 and Text29 but use different index ranges,
  // for example Text28 0 to 35 here and 42 to 65 in the next branch. Each branch must keep to its
  // own.
  if (d.is(core::Sport::ART) && d.ART_MAN) {
    clear("Text28", 0, 35);
    clear("Text10", 0, 5);
    clear("Text29", 0, 5);
    clearLabel("Label31");
    clearLabel("Label32");
    disable("Picture37");
  } else if (d.is(core::Sport::ART)) {
    clear("Text28", 42, 65);
    clear("Text10", 8, 11);
    clear("Text29", 8, 11);
    clearLabel("Label33");
    clearLabel("Label26");
    disable("Picture38");
  } else if (d.is(core::Sport::AER)) {
    clear("Text20", 0, 12);
    clear("Text21", 0, 6);
    clear("Text22", 0, 0);
    clear("Text22", 6, 6);
    // Clearing a cell does not touch its colours, so a marked background is put back to normal
    // here.
    for (int i = 0; i <= 5; ++i) {
      setCellColors(Text("Text20")(i), kPeach, text);
      setCellColors(Text("Text21")(i), kCyan, text);
    }
    disable("Picture32");
  } else if (d.is(core::Sport::EST)) {
    for (const char* n :
         {"Text12", "Text13", "Text14", "Text16", "Text17", "Text18", "Text26", "Text27"}) {
      clear(n, 0, 6);
      const QString a = QString::fromLatin1(n);
      const QColor back = a == QLatin1String("Text12") || a == QLatin1String("Text16")   ? kGreen
                          : a == QLatin1String("Text14") || a == QLatin1String("Text18") ? kPeach
                                                                                         : kCyan;
      for (int i = 0; i <= 6; ++i) setCellColors(Text(n)(i), back, text);
    }
    clear("Text15", 0, 7);
    if (QWidget* w = widget(QStringLiteral("Text19(0)"))) w->hide();
    disable("Picture27");
  } else if (d.is(core::Sport::OFP)) {
    clear("Text11", 0, 14);
    clearLabel("Label16");
    clearLabel("Label18");
    disable("Picture20");
  } else if (d.is(core::Sport::KAT)) {
    for (int i : {0, 1})
      if (auto* c = qobject_cast<QCheckBox*>(widget(item("Check4", i)))) {
        // The list is empty: the switches' save has nothing to store.
        const bool was = loadingMarks;
        loadingMarks = true;
        c->setChecked(false);
        loadingMarks = was;
      }
    clear("Text23", 0, 7);
    clear("Text25", 0, 7);
    clear("Text24", 0, 5);
    if (QWidget* w = widget(QStringLiteral("Text19(1)"))) w->hide();
    disable("Picture33");
  }
  marksChanged = false;
}

void ScorePanel::FillLabels() {
  // The order of the steps matters: ShownKey comes first because the queries use it, then the
  // stored marks and places, then the other disciplines' commands, then the apparatus strip, which
  // reads the place labels, and last the recomputation of all rows.
  QTreeWidget* lv = list();
  if (!lv) return;
  // While this is set DefCells does nothing, so no row is computed from half-loaded marks. Each
  // way out below has to clear it: emptyPanel, the exit for several selected rows, the normal path
  // and the error handler all do.
  loadingMarks = true;
  for (const char* n : {"Text2", "Text8"})
    for (int i = 0; i <= 33; ++i) setStruck(Text(n)(i), false);
  // The load follows the selection, never the current row alone: a Ctrl+click
  // can leave the current row deselected, and no mark may go to it.
  const QList<QTreeWidgetItem*> selected = lv->selectedItems();
  if (lv->topLevelItemCount() == 0 || selected.isEmpty()) {
    emptyPanel();
    return;
  }
  const core::Discipline& d = core::state().discipline;
  const QColor windowText = QApplication::palette().color(QPalette::Text);
  // Outside MAN the third and fourth A cells of the first five rows are enabled again and get the
  // normal text colour. For r = 1 these are Text8(7) and Text8(8).
  if (!d.is(core::Sport::MAN))
    for (int r = 0; r < 5; ++r)
      for (int j : {2, 3})
        if (QLineEdit* t = Text("Text8")(5 * r + j)) {
          t->setEnabled(true);
          QPalette p = t->palette();
          p.setColor(QPalette::Text, windowText);
          t->setPalette(p);
        }
  // With several rows selected the panel keeps the entry it shows, and ShownKey stays with it.
  if (selected.size() > 1) {
    loadingMarks = false;
    return;
  }
  QTreeWidgetItem* row = selected.front();
  // Whatever reads the current row (the apparatus strip, the artistic grid,
  // the music button) reads the entry shown.
  if (lv->currentItem() != row) lv->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
  // From here on a save writes to this entry, and the queries for marks and places below use the
  // same key.
  ShownKey = row->text(tree::colKey);
  const Selection sel = selection();
  showListTitle(sel);

  // Without a database the load still runs: the captions come from the list and the cells are
  // filled from an empty record.
  data::Database* db = core::hasDb() ? &core::db() : nullptr;
  try {
    // The group line and the maximum D.
    QString line = u("Дата: ");
    if (db && !sel.group.isEmpty())
      if (const auto g = db->first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, sel.group),
                                   QString(), {fld::FLOW_DATE, fld::FLOW_MAX_D})) {
        const QVariant date = g->value(fld::FLOW_DATE);
        if (!date.isNull()) {
          // A stored date that cannot be parsed is shown as it was written.
          const QDate dt = data::parseDateText(date.toString());
          line += dt.isValid() ? QLocale().toString(dt, QLocale::ShortFormat) : date.toString();
        }
        if (auto* c2 = qobject_cast<QComboBox*>(widget(QStringLiteral("Combo2")))) {
          const auto maxD = data::optInt(*g, fld::FLOW_MAX_D);
          int index = -1;
          // The positions match the table 8, 10, 20 in hookRhythmic. No stored maximum is shown as
          // 20; another value, such as 12, leaves index at -1 and the combo box unchanged.
          if (!maxD || *maxD == 20)
            index = 2;
          else if (*maxD == 8)
            index = 0;
          else if (*maxD == 10)
            index = 1;
          // Shown, not chosen: nothing is stored.
          if (index >= 0) {
            const QSignalBlocker block(c2);
            c2->setCurrentIndex(index);
          }
        }
      }
    // A group or a flow names its group; breaks name nothing.
    if (judged(sel)) line += u(", ") + sel.groupTag;
    put(Label("Label6")(0), line);

    // The participant line.
    QString who = row->text(tree::colName);
    // An empty column adds neither its text nor its separators, so an entry with only a name and a
    // city reads as the name, a comma and the city.
    auto part = [&](int col, const char* before, const char* after) {
      if (!row->text(col).isEmpty()) who += u(before) + row->text(col) + u(after);
    };
    part(tree::colDob, ", ", " г.р. ");
    part(tree::colCity, ", ", "");
    part(tree::colCategory, ", ", "");
    part(tree::colTeam, ", ", "");
    part(tree::colCoach, ", тренер: ", "");
    const bool performs = row->checkState(0) == Qt::Checked;
    if (!performs) who += u(" (НЕ ВЫСТУПАЕТ!)");
    put(Label("Label6")(1), who);
    placeStrip();
    const QColor headColor = performs ? QColor(0, 0, 128) : QColor(128, 128, 128);
    for (int i : {0, 1})
      if (QLabel* l = Label("Label6")(i)) setTextColor(l, headColor);

    // Undoes the disabling done by emptyPanel, for the panel itself and for the sub-panels of the
    // disciplines.
    picture1_->setEnabled(true);
    for (const char* n : kSubPanels)
      if (QWidget* w = widget(QString::fromLatin1(n))) w->setEnabled(true);

    // The rhythmic marks.
    std::optional<data::Row> res;
    if (db)
      res = db->first(data::Table::RES, data::Where::eq(fld::RES_PARENT, ShownKey),
                      QLatin1StringView(fld::RES_ID));
    // res is empty for an entry without stored marks, and the loop below must still run to
    // overwrite the previous entry's texts.
    const Sheet loaded = loadSheet(res);
    for (int r = 0; r < kRows; ++r) {
      const Row& x = loaded.rows[size_t(r)];
      for (int j = 0; j < kJudges; ++j) {
        put(Text("Text1")(5 * r + j), x.D[size_t(j)]);
        put(Text("Text2")(5 * r + j), x.E[size_t(j)]);
        put(Text("Text8")(5 * r + j), x.A[size_t(j)]);
      }
      // The loaded sheet has no value for the spare fifth cells, so without a record they would
      // keep the previous entry's text. The score cells below are emptied for the same reason;
      // with a record they are replaced by the recomputation at the end.
      if (!res)
        for (const char* n : {"Text1", "Text2", "Text8"}) put(Text(n)(5 * r + 4), QString());
      put(Text("Text3")(2 * r + 1), x.dDeduction);
      put(Text("Text4")(2 * r + 1), x.eDeduction);
      put(Text("Text9")(2 * r + 1), x.aDeduction);
      put(Text("Text6")(r), x.penalty);
      if (!res)
        for (const char* n : {"Text3", "Text4", "Text9"}) put(Text(n)(2 * r), QString());
    }
    // The cells now belong to one entry, so computing is allowed again. The DefCells calls at the
    // end depend on this.
    loadingMarks = false;
    put(Label("Label4")(15), row->text(tree::colPos));

    // The duplicate-marks switch: shown when the person has other entries here.
    std::optional<data::Row> girl;
    if (db) girl = db->first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, ShownKey));
    if (auto* c3 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check3")))) {
      const bool own =
          !(d.is(core::Sport::KAT) || d.is(core::Sport::AER) || d.is(core::Sport::EST));
      // For KAT, AER and EST the count is not even asked for, and zero hides the switch.
      const int n = own && db && girl ? samePersonCount(*db, ShownKey) : 0;
      c3->setVisible(n > 1);
      if (n > 1)
        c3->setText(u("НЕ дублировать оценки на ") + girl->text(fld::GIRL_NAME) +
                    u(" в другой группе"));
      const int left = platform::twips(d.is(core::Sport::ART) ? 120 : 4190);
      c3->move(left, c3->y());
      // The switch fills the line up to a margin at the right, but is never narrower than its
      // caption needs.
      c3->resize(std::max(c3->sizeHint().width(), picture1_->width() - left - platform::twips(170)),
                 c3->height());
      // The two switches share a line: where this machine's font needs more
      // room than the design's, the first's caption takes a smaller font.
      if (QWidget* c2 = widget(QStringLiteral("Check2"))) {
        // Starts from the parent's font on each load. Check2 may still carry a font made smaller
        // by an earlier load, and starting from that one it could never grow back.
        QFont f = c2->parentWidget() ? c2->parentWidget()->font() : c2->font();
        c2->setFont(f);
        // Zero means no limit: Check3 is hidden or does not stand to the right. With left at 300
        // and Check2 at x = 10 the room is 286 pixels. isHidden() is asked because isVisible() is
        // also false while a parent is not shown.
        const int room = !c3->isHidden() && left > c2->x() ? left - c2->x() - 4 : 0;
        if (room > 0) {
          // Goes down by half a point at a time and stops at 6 points even if the caption is still
          // too wide.
          while (c2->sizeHint().width() > room && f.pointSizeF() > 6) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            c2->setFont(f);
          }
        }
        const int fit = c2->sizeHint().width();
        // A caption that does not fit at the smallest size is cut at the room left, so it cannot
        // run under Check3.
        c2->resize(room > 0 ? std::min(room, fit) : std::max(fit, 300), c2->height());
      }
    }
    // Places per apparatus.
    if (girl) {
      // FillPicVid looks for the first apparatus with an empty place label, so these labels must
      // be filled before it runs.
      const auto places = slotPlaces(*girl);
      for (int k = 0; k < kRows; ++k) put(Label("Label4")(2 * k + 1), places[size_t(k)]);
    } else {
      // Without a record the previous entry's places have to go.
      for (int k = 0; k < kRows; ++k) put(Label("Label4")(2 * k + 1), QString());
    }
  } catch (const data::DbError& e) {
    loadingMarks = false;
    core::errorBox(e, picture1_->window());
    return;
  }

  // The other disciplines' cells; their computations show the stored marks'
  // results. Loading stores nothing.
  core::Commands& c = core::commands();
  // Each discipline's load command runs whatever the discipline is, but a computation only for the
  // one in use and only after its own load.
  c.run(cmd::OFP_LoadMarks);
  if (d.is(core::Sport::OFP)) c.run(cmd::OFP_CalcResults);
  c.run(cmd::EST_LoadMarks);
  if (d.is(core::Sport::EST)) c.run(cmd::EST_CalcResults);
  c.run(cmd::AER_LoadMarks);
  if (d.is(core::Sport::AER)) c.run(cmd::AER_CalcResults);
  c.run(cmd::KAT_LoadMarks);
  if (d.is(core::Sport::KAT)) c.run(cmd::KAT_CalcResults);
  if (d.is(core::Sport::ART)) c.run(cmd::ART_FormLoad);

  // The apparatus strip belongs to the rhythmic disciplines; elsewhere its parts are hidden and
  // FillPicVid is not called.
  if (!d.rhythmic()) {
    for (int i = 0; i < 6; ++i) {
      if (QWidget* w = widget(item("Picture11", i))) w->hide();
      if (QLabel* l = Label("Label10")(i)) l->hide();
    }
    for (int i = 0; i < 4; ++i)
      if (QWidget* w = widget(item("Picture14", i))) w->hide();
  } else {
    FillPicVid();
  }
  // One call for each of the seven rows. Until the last one the warning is provisional, because
  // the rows still to come carry the colours of the entry shown before.
  for (int r : {1, 6, 11, 16, 21, 26, 31}) DefCells(r);
  lv->scrollToItem(row);
  // Filling the cells has fired textChanged. Without this reset, merely passing through a cell
  // would store the entry.
  marksChanged = false;
}

// Shows the apparatus of the current entry's six slots and marks the row to judge next: the first
// one without a place, else the last one, else row 0. With slots 2, 4, 5 and a place only for 2,
// row 4 is marked; with places for all three, row 5.
void ScorePanel::FillPicVid() {
  QTreeWidget* lv = list();
  QTreeWidgetItem* row = lv ? lv->currentItem() : nullptr;
  std::array<int, 6> slot;
  // -1 stands for a slot without an apparatus.
  slot.fill(-1);
  if (row && core::hasDb()) {
    QStringList fields;
    for (int s = 1; s <= 6; ++s) fields << slotField(fld::GIRL_V1, s);
    try {
      if (const auto g = core::db().first(data::Table::GIRLS,
                                          data::keyIs(data::Table::GIRLS, row->text(tree::colKey)),
                                          QString(), fields))
        for (int s = 0; s < 6; ++s) {
          const auto v = data::optInt(*g, fields[s]);
          // Only codes 0 to 7 are accepted; a null or another value leaves the slot empty.
          if (v && *v >= 0 && *v < 8) slot[size_t(s)] = int(*v);
        }
    } catch (const data::DbError&) {
      // Unreadable: the strip shows no apparatus.
    }
  }
  int first = -1, last = -1;
  for (int s = 0; s < 6; ++s) {
    QWidget* pic = widget(item("Picture11", s));
    QLabel* num = Label("Label10")(s);
    const int v = slot[size_t(s)];
    if (pic) {
      pic->setVisible(v >= 0);
      pic->setProperty("code", v);
      showStripPicture(s, v);
      // The strip borrows the tooltip of the large picture with the same code. For an empty slot
      // Picture7(0) is looked up only as a stand-by, and the tooltip is cleared.
      if (QWidget* big = widget(item("Picture7", v < 0 ? 0 : v)))
        pic->setToolTip(v >= 0 ? big->toolTip() : QString());
    }
    if (num) num->setVisible(v >= 0);
    if (v < 0) continue;
    last = v;
    // The choice slot has no row: its place label is the overall place.
    const QLabel* place = Label("Label4")(2 * v + 1);
    if (first < 0 && place && place->text().isEmpty()) first = v;
  }
  placeStrip();
  // The choice slot (7) names no row: the current apparatus stays.
  const int target = first >= 0 ? first : last >= 0 ? last : 0;
  const core::Discipline& d = core::state().discipline;
  if (target <= 6) {
    MarkIndex = target;
    marker(target, d, d.group);
  }
  const bool ofp = d.is(core::Sport::OFP);
  for (const char* n : {"Picture25", "Label19"})
    if (QWidget* w = widget(QString::fromLatin1(n))) {
      w->move(0, w->y());
      w->setVisible(ofp);
    }
}

// Lays the seven rows out for the state of Check1 and the apparatus chosen in the combo box.
// rhythmicRows decides positions and visibility, and the positions are converted from twips here.
void ScorePanel::Check1Click() {
  auto* c1 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check1")));
  if (!c1 || c1->checkState() == Qt::PartiallyChecked) return;
  // Counted from 1, so that 0 means no choice: an empty combo box has index -1, which gives 0.
  int chosen = 0;
  if (auto* combo = picture1_->findChild<QComboBox*>(QStringLiteral("ImageCombo1")))
    chosen = combo->currentIndex() + 1;
  const RhythmicRows rows = rhythmicRows(c1->isChecked(), chosen);
  c1->setToolTip(rows.tip);
  if (QWidget* block = widget(QStringLiteral("Picture2(0)")))
    block->move(block->x(), platform::twips(rows.containerTop));
  for (int r = 0; r < kRows; ++r) {
    const auto& b = rows.rows[r];
    // Index 0 of Picture2 is the block that holds the rows, so row r uses index r + 1.
    for (const char* n : {"Picture2", "Picture18"})
      if (QWidget* w = widget(item(n, r + 1))) {
        w->move(w->x(), platform::twips(b.top));
        w->setVisible(b.visible);
      }
  }
  // Heights, the switches under the rows and the scroll bar follow the rows.
  if (core::MainWindow* mw = core::mainWindow(); mw && core::state().PanelShown)
    mw->SizeControlsV();
  // chosen counts from 1 and marker takes rows from 0, hence the subtraction.
  if (!InMarkerSmall && chosen > 0) {
    const core::Discipline& d = core::state().discipline;
    marker(chosen - 1, d, d.group);
  }
}

// ---------------------------------------------------------------- the cells

void ScorePanel::hookRhythmic() {
  // Tracking reacts to each change of text, made by a user or by code, which is why FillLabels,
  // emptyPanel and leaveCell reset marksChanged as their last step. Calling hookRhythmic twice
  // would connect the cells twice.
  auto watch = [&](const char* array, int from, int to, bool tracked) {
    for (int i = from; i <= to; ++i) {
      QLineEdit* t = Text(array)(i);
      if (!t) continue;
      t->installEventFilter(this);
      if (tracked) connect(t, &QLineEdit::textChanged, this, [this] { marksChanged = true; });
    }
  };
  for (const char* n : {"Text1", "Text2", "Text8"}) watch(n, 0, 34, true);
  watch("Text6", 0, 6, true);
  for (const char* n : {"Text3", "Text4"}) watch(n, 0, 13, true);
  watch("Text9", 0, 13, false);
  // Score cells are computed; they take a click's focus but not the Tab's.
  for (const char* n : {"Text3", "Text4", "Text9"})
    for (int i = 0; i < 14; ++i)
      if (QLineEdit* t = Text(n)(i)) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
      }
  // The spare fifth cell of each row is no mark.
  for (const char* n : {"Text1", "Text2", "Text8"})
    for (int r = 0; r < kRows; ++r)
      if (QLineEdit* t = Text(n)(5 * r + 4)) t->setEnabled(false);
  // Tab order: D, A1..A4, E1..E4, penalty, then the next row.
  QWidget* prev = nullptr;
  for (int r = 0; r < kRows; ++r) {
    std::vector<QWidget*> order;
    for (const char* n : {"Text1", "Text8", "Text2"})
      for (int j = 0; j < kJudges; ++j) order.push_back(Text(n)(5 * r + j));
    order.push_back(Text("Text6")(r));
    // prev is kept from one row to the next, so a row's penalty cell leads to the first D cell of
    // the row below. Missing cells are passed over without breaking the chain.
    for (QWidget* w : order) {
      if (!w) continue;
      if (prev) QWidget::setTabOrder(prev, w);
      prev = w;
    }
  }
  // The clicked signal comes from the user only, so setChecked() in code does not start this
  // handler.
  if (auto* c1 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check1"))))
    connect(c1, &QCheckBox::clicked, this, [this] { Check1Click(); });
  if (auto* c2 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check2"))))
    connect(c2, &QCheckBox::clicked, this, [this] {
      // The switch is part of the rules for each row, so one row alone would not be enough.
      for (int r : {1, 6, 11, 16, 21, 26, 31}) DefCells(r);
      core::commands().run(cmd::EST_CalcResults);
      core::commands().run(cmd::AER_CalcResults);
    });
  // activated is sent only for a choice by the user, so showing a stored maximum in FillLabels
  // writes nothing.
  if (auto* c2 = qobject_cast<QComboBox*>(widget(QStringLiteral("Combo2"))))
    connect(c2, qOverload<int>(&QComboBox::activated), this, [this](int index) {
      const Selection sel = selection();
      if (sel.group.isEmpty() || !core::hasDb() || index < 0 || index > 2) return;
      const int maxD[] = {8, 10, 20};
      try {
        data::Database& db = core::db();
        // A null maximum differs from all three values, so picking 20 stores it even though
        // FillLabels already showed 20 for the null.
        const auto g = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, sel.group),
                                QString(), {fld::FLOW_MAX_D});
        // Written only when it changes.
        if (g && data::optInt(*g, fld::FLOW_MAX_D) != std::optional<qint64>(maxD[index]))
          db.update(data::Table::FLOWS, g->id(),
                    {{QLatin1StringView(fld::FLOW_MAX_D), maxD[index]}});
      } catch (const data::DbError& e) {
        core::errorBox(e, picture1_->window());
      }
      CalcResults();
    });
}

// True swallows the event, false passes it on to the cell. The array gives the row and the
// distance to the next one: Text8(17) is row 3 with step 5, Text3(9) is row 4 with step 2, and
// Text6(4) is row 4 with step 1.
bool ScorePanel::cellEvent(QLineEdit* cell, const QString& array, int index, QEvent* e) {
  const bool mark = markArray(array);
  const bool penalty = array == QLatin1String("Text6");
  // Covers both cells of a pair in Text3, Text4 and Text9: the score at the even index and the
  // deduction at the odd one.
  const bool score = !mark && !penalty;
  const int step = mark ? 5 : penalty ? 1 : 2;
  const int rowOf = mark ? index / 5 : penalty ? index : index / 2;
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (array == QLatin1String("Text9")) return false;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter moves on as Tab does, to the next shown and enabled cell.
        QWidget* next = cell->nextInFocusChain();
        // The focus chain is a ring, so coming back to the cell means that no other widget can
        // take the focus, and it stays where it is.
        while (next && next != cell &&
               !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
          next = next->nextInFocusChain();
        if (next && next != cell) next->setFocus(Qt::TabFocusReason);
        return true;
      }
      // Keys for moving and deleting go through before the filter below, which deals with single
      // typed characters.
      if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Left ||
          k->key() == Qt::Key_Right || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
          k->key() == Qt::Key_Delete || k->key() == Qt::Key_Home || k->key() == Qt::Key_End)
        return false;
      if (score) return true;
      // Set before the key is checked, so even a refused key makes leaving the penalty cell save.
      if (penalty) marksChanged = true;
      const QString typed = k->text();
      if (k->key() == Qt::Key_Backspace) return false;
      // Function keys and bare modifiers carry no text and end here.
      if (typed.size() != 1) return true;
      const auto c = filterKey(typed[0], cell->text());
      if (!c) return true;
      // The filter may answer with another character than the one typed. That one is inserted by
      // hand and the event swallowed, since passing it on would enter the original.
      if (*c != typed[0]) {
        cell->insert(QString(*c));
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (array == QLatin1String("Text9")) return false;
      if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) return false;
      // Marks move between rows by arrow only while Check1 is checked; penalty and score cells do
      // so in either state.
      if (mark) {
        auto* c1 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check1")));
        if (!c1 || !c1->isChecked()) return false;
      }
      const bool up = k->key() == Qt::Key_Up;
      if ((up && rowOf == 0) || (!up && rowOf == kRows - 1)) return false;
      // Down from Text1(12) leads to Text1(17), the same judge one row lower. The test above has
      // ruled out leaving the first or last row, so the index stays in range.
      QLineEdit* target = Text(array.toLatin1().constData())(index + (up ? -step : step));
      if (!target || !target->isEnabled() || !target->isVisible()) return false;
      MarkIndex = rowOf + (up ? -1 : 1);
      const core::Discipline& d = core::state().discipline;
      marker(MarkIndex, d, d.group);
      target->setFocus(Qt::OtherFocusReason);
      return false;
    }
    case QEvent::FocusIn:
      // Put off until the event loop runs, because the mouse press that gave the focus would set
      // the cursor afterwards and drop the selection. With the cell as context the call is dropped
      // if the cell is destroyed first.
      if (!score) QTimer::singleShot(0, cell, [cell] { cell->selectAll(); });
      MarkIndex = rowOf;
      {
        const core::Discipline& d = core::state().discipline;
        marker(MarkIndex, d, d.group);
      }
      return false;
    case QEvent::FocusOut:
      if (!score) leaveCell(array, index);
      return false;
    case QEvent::MouseMove:
    case QEvent::ToolTip:
      // Only scores, at even indices, have a formula to explain. The tip is built when the pointer
      // is over the cell, so it reflects the marks as they are now.
      if (score && index % 2 == 0) {
        const int r = index / 2;
        Sheet s = readSheet();
        // The four-judge state shows in the fourth D cell's colour.
        if (QLineEdit* d4 = Text("Text1")(3))
          s.rows[0].fourJudgeD =
              !(d4->text().isEmpty() && d4->palette().color(QPalette::Base) ==
                                            QApplication::palette().color(QPalette::Light));
        const char kind = array == QLatin1String("Text3")   ? 'D'
                          : array == QLatin1String("Text4") ? 'E'
                                                            : 'A';
        Rules rl = rules();
        cell->setToolTip(formulaTip(kind, r, s.rows[size_t(r)], rl));
      } else if (score && cell->text().isEmpty()) {
        cell->setToolTip(QString());
      }
      return false;
    default: return false;
  }
}

// The order is fixed: the text is normalised first because both the computation and the save read
// it from the cell, and the row is computed before saving because readSheet takes the scores from
// the cells too.
void ScorePanel::leaveCell(const QString& array, int index) {
  QLineEdit* cell = Text(array.toLatin1().constData())(index);
  if (!cell) return;
  const CellKind kind = array == QLatin1String("Text1")   ? CellKind::D
                        : array == QLatin1String("Text6") ? CellKind::Penalty
                        : array == QLatin1String("Text2") ? CellKind::E
                                                          : CellKind::A;
  put(cell, normalise(kind, cell->text()));
  if (!marksChanged) return;
  // DefCells expects an index into five cells a row, while penalties have one: penalty 3 becomes 5
  // * 3 + 4 = 19, and 19 / 5 is row 3 again.
  DefCells(kind == CellKind::Penalty ? 5 * index + 4 : index);
  // The writes of one save take effect together or not at all.
  inOneTransaction([this] { SaveResults(); });
  // Comes last because DefCells writes the score cells, and Text3 and Text4 are tracked, so it can
  // set the flag again.
  marksChanged = false;
}

}  // namespace scoring

namespace scoring {

void registerLoadCommands(core::Commands& commands) {
  // The panel is looked up when a command runs, not when it is registered, so commands may be set
  // up before it exists and do nothing until then. DefCells is the one that uses the argument.
  auto panel = [](auto fn) {
    return [fn](int arg) {
      if (ScorePanel* p = ScorePanel::get()) fn(*p, arg);
    };
  };
  commands.set(cmd::FillLabels, panel([](ScorePanel& p, int) { p.FillLabels(); }));
  commands.set(cmd::FillPicVid, panel([](ScorePanel& p, int) { p.FillPicVid(); }));
  commands.set(cmd::DefCells, panel([](ScorePanel& p, int ind) { p.DefCells(ind); }));
  commands.set(cmd::CalcResults, panel([](ScorePanel& p, int) { p.CalcResults(); }));
  commands.set(cmd::SaveResults, panel([](ScorePanel& p, int) { p.SaveResults(); }));
  commands.set(cmd::Check1_Click, panel([](ScorePanel& p, int) { p.Check1Click(); }));
  // The caller names the group in FlowKey.
  commands.set(cmd::CalcPosition, [] {
    core::MainWindow* mw = core::mainWindow();
    const QString node = mw ? mw->SelectedKey() : QString();
    // Nodes of other kinds have no places to work out, as with judged().
    if (!node.endsWith(QLatin1Char('S')) && !node.endsWith(QLatin1Char('F'))) return;
    if (!core::hasDb()) return;
    try {
      calcPosition(core::db(), core::state().FlowKey);
    } catch (const data::DbError& e) {
      core::errorBoxOrPass(e, mw ? mw->widget() : nullptr);
      return;
    }
    // The places are worked out even when no panel exists; only showing them in the list needs
    // one.
    if (ScorePanel* p = ScorePanel::get()) p->RefreshPlaces();
  });
  commands.set(cmd::frmMain_CalcD_WA, [] { CalcD_WA(); });
}

}  // namespace scoring
