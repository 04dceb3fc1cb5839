/*
 * Drives the aerobics cells of the score panel from key and focus events to the stored result.
 * Leaving a changed cell completes its text, CalcResults passes the marks to compute() and shows
 * the outcome, and SaveResults reads the cells again and writes them. The computed cells are
 * therefore the source of the saved scores, and the calculation has to come before the save. The
 * flag changed links the key handlers with leave(), so tabbing through cells whose text is already
 * complete writes nothing.
 */
#include "scoring/aerobics/panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/clicks.h"
#include "platform/twips.h"
#include "scoring/aerobics/cells.h"
#include "scoring/aerobics/compute.h"
#include "scoring/aerobics/store.h"
#include "scoring/celltext.h"
#include "scoring/fitness/listplaces.h"
#include "scoring/fitness/panel.h"
#include "scoring/panel.h"

namespace cmd = core::cmd;

namespace scoring::aerobics {
namespace {

const char* const kRows[] = {"Text20", "Text21", "Text22"};
const QColor kPeach(255, 224, 192), kCyan(192, 255, 255), kLightGreen(128, 255, 128);

void tip(QLineEdit* t, const QString& text) {
  if (t && t->toolTip() != text) t->setToolTip(text);
}

// Line edits paint their background from Base, other widgets from Window. The palette is set only
// when something differs, since CalcResults comes through here for all twelve judges' cells on
// each run.
void colour(QWidget* w, const QColor& back, const std::optional<QColor>& text = std::nullopt) {
  if (!w) return;
  QPalette p = w->palette();
  const QPalette::ColorRole role = qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window;
  if (p.color(role) == back && (!text || p.color(QPalette::Text) == *text)) return;
  p.setColor(role, back);
  if (text) {
    p.setColor(QPalette::Text, *text);
    p.setColor(QPalette::WindowText, *text);
  }
  w->setPalette(p);
  if (role == QPalette::Window) w->setAutoFillBackground(true);
}
void foreground(QWidget* w, const QColor& text) {
  if (!w || w->palette().color(QPalette::Text) == text) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Text, text);
  w->setPalette(p);
}
void struck(QLineEdit* t, bool on) {
  if (!t || t->font().strikeOut() == on) return;
  QFont f = t->font();
  f.setStrikeOut(on);
  t->setFont(f);
}

// Taken from the application, not from a cell, whose own palette may still hold the red of an
// earlier run.
QColor windowText() { return QApplication::palette().color(QPalette::Text); }

// "Text21(3)" -> (1, 3).
std::pair<int, int> position(const QObject* o) {
  // For Text20(12) the bracket is at 6 and the size is 10, so the index is the two characters from
  // 7 on, 12. Names outside the three rows give -1, which no row test accepts.
  const QString n = o->objectName();
  const int open = n.indexOf(QLatin1Char('('));
  const QString array = n.left(open);
  const int index = n.mid(open + 1, n.size() - open - 2).toInt();
  for (int r = 0; r < 3; ++r)
    if (array == QLatin1String(kRows[r])) return {r, index};
  return {-1, -1};
}

bool judgedNode(const QString& key) {
  return key.endsWith(QLatin1Char('S')) || key.endsWith(QLatin1Char('F'));
}

}  // namespace

// The first call creates the object as a child of the panel, which then owns it; later calls find
// it by the name its constructor sets, so both places must use the same name.
AerobicsCells& AerobicsCells::of(ScorePanel& panel) {
  if (auto* c = panel.findChild<AerobicsCells*>(QStringLiteral("aerobicsCells"))) return *c;
  return *new AerobicsCells(panel);
}

QLineEdit* AerobicsCells::cell(int row, int index) const {
  return row >= 0 && row < 3 ? p_.Text(kRows[row])(index) : nullptr;
}

AerobicsCells::AerobicsCells(ScorePanel& panel) : QObject(&panel), p_(panel) {
  setObjectName(QStringLiteral("aerobicsCells"));
  // Sixteen cells in Tab order: six E, six A, D1D2, then three penalties. An entry may be null,
  // and the loops that use the list test for it.
  std::vector<QLineEdit*>& marks = order_;
  for (int r = 0; r < 2; ++r)
    for (int j = 0; j < kJudges; ++j) marks.push_back(cell(r, j));
  marks.push_back(cell(2, 0));
  for (int i = 7; i <= 9; ++i) marks.push_back(cell(0, i));
  for (int r = 0; r < 3; ++r)
    p_.Text(kRows[r]).forEach([&](int, QLineEdit* t) {
      t->installEventFilter(this);
      const bool mark = std::find(marks.begin(), marks.end(), t) != marks.end();
      if (mark) {
        // textEdited reports typing only, so text set by the program does not raise the flag.
        connect(t, &QLineEdit::textEdited, this, [this] { changed = true; });
      } else {
        // Computed: no typing and no Tab stop, but a click still shows the tip.
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
      }
    });
  QWidget* prev = nullptr;
  for (QLineEdit* t : marks) {
    if (prev && t) QWidget::setTabOrder(prev, t);
    if (t) prev = t;
  }
  // The panel's colours.
  const QColor button = QApplication::palette().color(QPalette::Button);
  for (int j = 0; j < kJudges; ++j) {
    colour(cell(0, j), kPeach);
    colour(cell(1, j), kCyan);
  }
  colour(cell(2, 0), kLightGreen);
  colour(cell(0, 6), QColor(255, 192, 128));
  colour(cell(1, 6), QColor(128, 255, 255));
  colour(cell(2, 6), QColor(0, 255, 0));
  for (int i = 7; i <= 9; ++i) colour(cell(0, i), QColor(255, 192, 192));
  colour(cell(0, 10), QColor(255, 128, 128));
  colour(cell(0, 11), button);
  colour(cell(0, 12), button);
  for (int i = 7; i <= 12; ++i)
    if (QLineEdit* t = cell(0, i)) t->setFrame(false);
  const char* tips[] = {"Сбавки Судей-D", "Сбавки Председателя бригады", "Сбавки Судей Линии"};
  for (int i = 0; i < 3; ++i) tip(cell(0, 7 + i), QString::fromUtf8(tips[i]));
  if (QLineEdit* t = cell(2, 1)) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (QLineEdit* t = cell(2, 2)) t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // These three stay disabled; CalcResults switches only cells 0, 1, 2 and 6 of the row.
  for (int i = 3; i <= 5; ++i)
    if (QLineEdit* t = cell(2, i)) t->setEnabled(false);
  const QColor captions[] = {QColor(255, 192, 128), QColor(128, 255, 255), QColor(0, 255, 0)};
  for (int r = 0; r < 3; ++r)
    if (QLabel* l = p_.Label("Label21")(8 + r)) {
      colour(l, captions[r]);
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      platform::takeClicks(l, this);
    }
  for (int i = 4; i <= 7; ++i) {
    QWidget* bar = p_.widget(item("Picture29", i));
    colour(bar, QColor(0, 0, 255));
    if (bar) bar->setFocusPolicy(Qt::NoFocus);
  }
}

void AerobicsCells::Marker(int mrk) {
  const QString caption = item("Label21", mrk);
  const Rect* c = p_.geometry().find(caption);
  if (!c) return;
  Geometry& g = p_.geometry();
  // Set only after the caption's geometry was found; an unknown caption leaves the marker and
  // markedRow() as they were.
  marked_ = mrk;
  const double top = c->top;
  // Geometry is in twips: a caption at 1000 with height 400 puts the bottom bar at 1370 and the
  // other three at 1000. Both edges are read before the loop writes to the same geometry.
  const double bottom = float(c->top + c->height - 30);
  for (int i = 4; i <= 7; ++i) {
    const QString name = item("Picture29", i);
    g[name].top = i == 7 ? bottom : top;
    if (QWidget* w = p_.widget(name)) w->move(w->x(), platform::twips(g[name].top));
  }
}

// Clicks on the captions only move the marker. For the cells, only Enter and the keys that
// markKeyPress claims are kept from the line edit; other events still reach its own handlers.
bool AerobicsCells::eventFilter(QObject* o, QEvent* e) {
  if (auto* l = qobject_cast<QLabel*>(o)) {
    if (e->type() == QEvent::MouseButtonRelease) {
      const QString n = l->objectName();
      Marker(n.mid(8, n.size() - 9).toInt());
    }
    return false;
  }
  auto* t = qobject_cast<QLineEdit*>(o);
  if (!t) return false;
  const auto [row, index] = position(t);
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Moving on with Tab is no change; every other key counts as one.
      if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) changed = true;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter has already set changed above, so moving on with it recalculates and saves even
        // when the text is the same.
        enter(t);
        return true;
      }
      return fitness::markKeyPress(t, k);
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
        arrow(row, index, k->key() == Qt::Key_Up);
      return false;
    }
    case QEvent::FocusIn:
      // The filter sees the event before the line edit does, so the selection waits for the event
      // loop; made here, the edit's own focus or mouse handling could undo it.
      QTimer::singleShot(0, t, [t] { fitness::selectFromStart(t); });
      if (row == 0 && index <= 6) Marker(8);
      if (row == 1) Marker(9);
      if (row == 2) Marker(10);
      return false;
    case QEvent::FocusOut: leave(t); return false;
    default: return false;
  }
}

void AerobicsCells::enter(QLineEdit* from) {
  // Enter acts as Tab among the mark cells; from the last back to the first.
  const auto at = std::find(order_.begin(), order_.end(), from);
  // A cell outside the list starts from the last position, so the first step wraps to position 0.
  // In categories 4 and 5 D1D2, at position 12, is disabled, and Enter goes from position 11 to
  // 13.
  const size_t start = at == order_.end() ? order_.size() - 1 : size_t(at - order_.begin());
  for (size_t step = 1; step <= order_.size(); ++step) {
    QLineEdit* next = order_[(start + step) % order_.size()];
    if (next && next->isEnabled()) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Up and down keep the column between E and A, so the two score cells at index 6 pair up as well.
// D1D2 is the single target below A, whichever column was left; the penalty cells have no
// neighbours.
void AerobicsCells::arrow(int row, int index, bool up) {
  QLineEdit* target = nullptr;
  if (row == 0 && !up && index <= 6) target = cell(1, index);
  if (row == 1 && up) target = cell(0, index);
  if (row == 1 && !up) target = cell(2, 0);
  if (row == 2 && up) target = cell(1, index);
  if (target && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
}

void AerobicsCells::leave(QLineEdit* t) {
  t->deselect();
  t->setCursorPosition(0);
  if (!t->isReadOnly()) {
    const QString n = normaliseCell(t->text(), CellRule::AerobicsKata);
    // setText does not emit textEdited, so a completed text has to raise the flag itself: 95
    // becomes 9.5 and must be calculated and stored.
    if (n != t->text()) {
      t->setText(n);
      changed = true;
    }
  }
  if (!changed) return;
  CalcResults();
  ScorePanel::inOneTransaction([this] { SaveResults(); });
  changed = false;
}

// CalcResults uses only the marks from this; SaveResults hands over the whole panel. A missing
// cell reads as empty, and the place in cell 12 is not collected.
Panel AerobicsCells::read() const {
  Panel p;
  auto text = [](QLineEdit* t) { return t ? t->text() : QString(); };
  for (int j = 0; j < kJudges; ++j) {
    p.marks.E[size_t(j)] = text(cell(0, j));
    p.marks.A[size_t(j)] = text(cell(1, j));
  }
  p.marks.D1D2 = text(cell(2, 0));
  for (int k = 0; k < 3; ++k) p.marks.penalties[size_t(k)] = text(cell(0, 7 + k));
  p.eScore = text(cell(0, 6));
  p.aScore = text(cell(1, 6));
  p.dScore = text(cell(2, 6));
  p.penalty = text(cell(0, 10));
  p.total = text(cell(0, 11));
  return p;
}

// Clears first, so without a key, a database or a record, or after a read error, the cells are
// blank rather than showing the previous entry. The computed cells keep their text until
// CalcResults runs.
void AerobicsCells::LoadMarks() {
  for (int j = 0; j < kJudges; ++j) {
    put(cell(0, j), QString());
    put(cell(1, j), QString());
  }
  put(cell(2, 0), QString());
  for (int i = 7; i <= 9; ++i) put(cell(0, i), QString());
  if (p_.ShownKey.isEmpty() || !core::hasDb()) return;
  std::optional<data::Row> g;
  try {
    g = core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, p_.ShownKey));
  } catch (const data::DbError& e) {
    core::errorBox(e, p_.widget(QStringLiteral("Picture32")));
    return;
  }
  if (!g) return;
  const Marks m = loadMarks(*g);
  for (int j = 0; j < kJudges; ++j) {
    put(cell(0, j), m.E[size_t(j)]);
    put(cell(1, j), m.A[size_t(j)]);
  }
  put(cell(2, 0), m.D1D2);
  for (int k = 0; k < 3; ++k) put(cell(0, 7 + k), m.penalties[size_t(k)]);
}

void AerobicsCells::CalcResults() {
  const core::Discipline& d = core::state().discipline;
  const auto* c2 = qobject_cast<QCheckBox*>(p_.widget(QStringLiteral("Check2")));
  const bool check2 = c2 && c2->isChecked();
  const Result r = compute(read().marks, d.AER_CAT, d.AER_cfD, check2);
  // The difficulty row.
  if (r.difficulty != DifficultyRow::Unchanged) {
    // Reached for categories 0 to 5 only; with any other the row keeps its last look.
    const bool on = r.difficulty == DifficultyRow::Enabled;
    colour(cell(2, 0), on ? kLightGreen : QApplication::palette().color(QPalette::Mid));
    for (int i : {0, 1, 2, 6})
      if (QLineEdit* t = cell(2, i)) t->setEnabled(on);
    if (QLabel* l = p_.Label("Label21")(10)) l->setEnabled(on);
    put(cell(2, 1), r.coefCaption);
    put(cell(2, 2), r.coefText);
  }
  // The judges' cells afresh, then what this run dropped and disputed.
  const QColor text = windowText();
  const QColor highlight = QApplication::palette().color(QPalette::HighlightedText);
  const Brigade* brigades[] = {&r.E, &r.A};
  for (int row = 0; row < 2; ++row)
    for (int j = 0; j < kJudges; ++j) {
      QLineEdit* t = cell(row, j);
      const bool red = brigades[row]->red[size_t(j)];
      // Every judge's cell is set on each run, which also removes the red and the strikes of the
      // previous one.
      colour(t, red ? QColor(255, 0, 0) : row == 0 ? kPeach : kCyan, red ? highlight : text);
      struck(t, brigades[row]->struck[size_t(j)]);
    }
  p_.showRuleNote(1, r.note);
  put(cell(0, 10), r.penalty);
  tip(cell(0, 10), r.penaltyTip);
  for (int row = 0; row < 2; ++row) {
    QLineEdit* t = cell(row, 6);
    put(t, brigades[row]->score);
    tip(t, brigades[row]->tip);
    foreground(t, brigades[row]->over10 ? QColor(255, 0, 0) : text);
  }
  put(cell(2, 6), r.D);
  tip(cell(2, 6), r.dTip);
  put(cell(0, 11), r.total);
  tip(cell(0, 11), r.totalTip);
  // The score panel's current row back to the first; a recomputation from
  // Check2 in a group of another discipline leaves that group's row alone.
  if (!d.is(core::Sport::AER)) return;
  p_.MarkIndex = 0;
  p_.marker(0, d, d.group);
}

void AerobicsCells::SaveResults() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  if (!lv || lv->topLevelItemCount() == 0 || p_.ShownKey.isEmpty() || !core::hasDb()) return;
  const QString node = mw->SelectedKey();
  // Only a selected key ending in S or F asks for places; with other nodes the place in cell 12 is
  // left as it is.
  const bool rank = judgedNode(node);
  data::Database& db = core::db();
  const QString group = save(db, p_.ShownKey, read(), rank);
  if (group.isEmpty()) return;
  core::state().FlowKey = group;
  // Runs after save(), so the database it is given already holds this entry's new scores.
  if (rank) put(cell(0, 12), fitness::refreshListPlaces(*lv, db, node, core::state().discipline));
}

void registerCommands(core::Commands& commands) {
  auto cells = [](void (AerobicsCells::*fn)()) {
    return [fn] {
      // The panel is looked up when the command runs, so registration needs no panel, and a
      // command without one does nothing.
      if (ScorePanel* p = ScorePanel::get()) (AerobicsCells::of(*p).*fn)();
    };
  };
  commands.set(cmd::AER_LoadMarks, cells(&AerobicsCells::LoadMarks));
  commands.set(cmd::AER_CalcResults, cells(&AerobicsCells::CalcResults));
  commands.set(cmd::AER_SaveResults, cells(&AerobicsCells::SaveResults));
  // The layout of an aerobics group: the panel's colours and handlers are
  // set before its first entry is loaded.
  commands.set(cmd::AER_Format, [] {
    const core::Discipline d = core::state().discipline;
    ScorePanel* p = ScorePanel::get();
    if (!d.is(core::Sport::AER) || !p) return;
    AerobicsCells::of(*p);
    p->format(d);
  });
}

}  // namespace scoring::aerobics
