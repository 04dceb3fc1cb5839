/*
 * Runs the fitness-test cells of the score panel from typing to stored places. An event filter on
 * the cells handles keys and focus; leaving a changed cell completes its text, recalculates the
 * total and saves. The total passes through Label16: CalcResults writes it there and SaveResults
 * reads it back, so the calculation has to come first. The flag "changed" ties the key, edit and
 * focus handlers together and keeps a mere walk through the cells from saving. The same load,
 * calculate and save steps are also offered as commands, next to one that lays out the panel.
 */
#include "scoring/fitness/panel.h"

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
#include "data/values.h"
#include "scoring/aerobics/cells.h"
#include "scoring/celltext.h"
#include "scoring/fitness/listplaces.h"
#include "scoring/fitness/sheet.h"
#include "scoring/fitness/store.h"
#include "scoring/panel.h"
#include "scoring/rhythmic/cells.h"
#include "scoring/rhythmic/places.h"
#include "scoring/rhythmic/store.h"
#include "tree/icons.h"

namespace cmd = core::cmd;

namespace scoring::fitness {
namespace {

using scoring::put;

// The list's plain fitness-test picture.
constexpr int kFitnessPicture = 15;

// Saving is tied to the selected tree node: SaveResults does nothing unless its key ends in S or
// F.
bool judgedNode(const QString& key) {
  return key.endsWith(QLatin1Char('S')) || key.endsWith(QLatin1Char('F'));
}

// Takes the array index out of an object name: "Text11(4)" has its bracket at 6 and length 9, so
// one character from position 7 is read, giving 4. A name without a bracket gives -1.
int indexOf(const QObject* o) {
  const QString n = o->objectName();
  const int open = n.indexOf(QLatin1Char('('));
  return open < 0 ? -1 : n.mid(open + 1, n.size() - open - 2).toInt();
}

}  // namespace

// Returning false hands the key on to the line edit, as for Backspace and keys that yield no
// single printable character. A refused character returns true and so vanishes. A replaced one is
// inserted here, because the event itself still carries the character that was typed.
bool markKeyPress(QLineEdit* cell, QKeyEvent* k) {
  const QString typed = k->text();
  if (k->key() == Qt::Key_Backspace || typed.size() != 1 || !typed[0].isPrint()) return false;
  const auto c = rhythmic::filterKey(typed[0], cell->text());
  if (!c) return true;
  if (*c != typed[0]) {
    cell->insert(QString(*c));
    return true;
  }
  return false;
}

// The negative length selects backwards from the end, which leaves the caret at position 0.
void selectFromStart(QLineEdit* cell) {
  const int n = int(cell->text().size());
  cell->setSelection(n, -n);
}

// The object is looked up by its name among the panel's children, so each panel gets one instance.
// The panel is its QObject parent and deletes it.
FitnessCells& FitnessCells::of(ScorePanel& panel) {
  if (auto* c = panel.findChild<FitnessCells*>(QStringLiteral("fitnessCells"))) return *c;
  return *new FitnessCells(panel);
}

FitnessCells::FitnessCells(ScorePanel& panel) : QObject(&panel), p_(panel) {
  setObjectName(QStringLiteral("fitnessCells"));
  const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
  QWidget* prev = nullptr;
  for (int i = 0; i < kTests; ++i) {
    QLineEdit* t = p_.Text("Text11")(i);
    if (!t) continue;
    t->installEventFilter(this);
    t->setFrame(false);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Base, tip);
    t->setPalette(pal);
    if (QWidget* f = p_.widget(item("Picture22", i))) {
      f->setAutoFillBackground(true);
      QPalette fp = f->palette();
      fp.setColor(QPalette::Window, tip);
      f->setPalette(fp);
    }
    // textEdited reports the user's edits but not setText, so filling the cells by program does
    // not count as a change.
    connect(t, &QLineEdit::textEdited, this, [this] { changed = true; });
    if (prev) QWidget::setTabOrder(prev, t);
    prev = t;
  }
  if (QWidget* selector = p_.widget(QStringLiteral("Picture25"))) {
    auto* image = new QLabel(selector);
    image->setObjectName(QStringLiteral("image"));
    image->setScaledContents(true);
    // Clicks pass through the image to Picture25, whose own handler opens the copy popup.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setPixmap(tree::listPicture(kFitnessPicture));
  }
  placeSelector();
  // The frame around the row.
  for (int i = 5; i <= 8; ++i)
    if (QWidget* bar = p_.widget(item("Picture3", i))) {
      bar->setAutoFillBackground(true);
      QPalette bp = bar->palette();
      bp.setColor(QPalette::Window, QColor(0, 0, 255));
      bar->setPalette(bp);
    }
}

void FitnessCells::placeSelector() {
  // The panel's one selector stands where the strip's first picture would,
  // numbered as the strip's pictures are, clear of the group line.
  QWidget* selector = p_.widget(QStringLiteral("Picture25"));
  if (QWidget* first = p_.widget(QStringLiteral("Picture11(0)")); selector && first) {
    selector->setGeometry(first->geometry());
    if (auto* image = selector->findChild<QLabel*>(QStringLiteral("image")))
      image->setGeometry(selector->rect());
  }
  auto* number = qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label19")));
  if (QLabel* n0 = p_.Label("Label10")(0); number && n0) {
    number->setGeometry(n0->geometry());
    number->setFont(n0->font());
    number->setAlignment(n0->alignment());
  }
}

// The discipline's number of tests is held within 0 and kTests, so loops over it stay inside the
// cell array.
int FitnessCells::counted() const {
  return std::clamp(core::state().discipline.OFP_ExN, 0, kTests);
}

bool FitnessCells::eventFilter(QObject* o, QEvent* e) {
  auto* cell = qobject_cast<QLineEdit*>(o);
  if (!cell) return false;
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Moving on with Tab is no change; every other key counts as one.
      if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) changed = true;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // On to the next shown test; from the last back to the first.
        const int n = std::max(counted(), 1);
        // With five counted tests, index 3 leads to 4 and index 4 to (4 + 1) % 5 = 0. The lower
        // bound of 1 for n avoids a division by zero when no test is counted. Moving the focus
        // triggers FocusOut on the old cell, and that is what saves it.
        const int next = (indexOf(cell) + 1) % n;
        if (QLineEdit* t = p_.Text("Text11")(next)) t->setFocus(Qt::TabFocusReason);
        return true;
      }
      return markKeyPress(cell, k);
    }
    case QEvent::FocusIn:
      // The selection waits for the event loop, since a mouse click that gives the focus would
      // otherwise set the caret afterwards and drop it. With the cell as context, the call is
      // cancelled if the cell is deleted first.
      QTimer::singleShot(0, cell, [cell] { selectFromStart(cell); });
      return false;
    case QEvent::FocusOut: leave(cell); return false;
    default: return false;
  }
}

// Completion may alter the text, which also counts as a change. CalcResults must run before
// SaveResults, which stores the total shown in Label16. The flag is cleared last.
void FitnessCells::leave(QLineEdit* cell) {
  const QString t = aerobics::normaliseCell(cell->text(), aerobics::CellRule::Fitness);
  if (t != cell->text()) {
    cell->setText(t);
    changed = true;
  }
  if (!changed) return;
  CalcResults();
  ScorePanel::inOneTransaction([this] { SaveResults(); });
  changed = false;
}

// Fills only the counted cells; the others keep their text. Without a shown entry, a database or a
// matching record the panel is left untouched.
void FitnessCells::LoadMarks() {
  if (p_.ShownKey.isEmpty() || !core::hasDb()) return;
  std::optional<data::Row> g;
  try {
    g = core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, p_.ShownKey));
  } catch (const data::DbError& e) {
    core::errorBox(e, p_.widget(QStringLiteral("Picture20")));
    return;
  }
  if (!g) return;
  const int n = counted();
  for (int i = 1; i <= n; ++i)
    put(p_.Text("Text11")(i - 1),
        markText(g->value(rhythmic::slotField(fld::GIRL_RESULT_OFP1, i))));
  // The overall place and result, shown by every discipline's panel.
  const auto& t15 = p_.Text("Text15");
  QLineEdit* aerPlace = p_.Text("Text20")(12);
  auto* place = qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label18")));
  auto* total = qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label16")));
  const auto pos = data::optInt(*g, fld::GIRL_POS);
  // Without a place the stored result is not shown either: the place cells go empty and the total
  // is reset.
  if (!pos || *pos == 0) {
    put(t15(3), QString());
    put(aerPlace, QString());
    put(place, QString());
    put(total, QStringLiteral("0,0"));  // as designed, whatever the regional sign
  } else {
    const QString text = rhythmic::placeText(pos);
    put(place, text);
    put(t15(3), text);
    put(aerPlace, text);
    put(total, rhythmic::scoreText(g->real(fld::GIRL_RESULT), 1));
  }
  // Both null and 0 mean that the stage has no place, and show as empty text.
  auto stage = [&](const char* field) {
    const auto v = data::optInt(*g, field);
    return v && *v != 0 ? QString::number(*v) : QString();
  };
  put(t15(1), stage(fld::GIRL_RESULT_EST_PRED_POS));
  put(t15(4), stage(fld::GIRL_RESULT_EST_FINAL_POS));
}

void FitnessCells::CalcResults() {
  std::vector<QString> cells;
  for (int i = 0; i < counted(); ++i)
    if (QLineEdit* t = p_.Text("Text11")(i)) cells.push_back(t->text());
  put(qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label16"))), totalText(total(cells)));
  // The row marker returns to the first row after each calculation.
  p_.MarkIndex = 0;
  const core::Discipline& d = core::state().discipline;
  p_.marker(0, d, d.group);
}

// Leaves quietly unless the list has rows, an entry is shown and a judged node is selected,
// because the ranking and list refresh refer to that node.
void FitnessCells::SaveResults() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  if (!lv || lv->topLevelItemCount() == 0 || p_.ShownKey.isEmpty() || !core::hasDb()) return;
  const QString node = mw->SelectedKey();
  if (!judgedNode(node)) return;
  std::vector<double> tests;
  for (int i = 0; i < counted(); ++i) {
    QLineEdit* t = p_.Text("Text11")(i);
    // A missing cell still adds a 0, so that position i in the vector keeps matching test field i
    // + 1.
    tests.push_back(t ? cellValue(t->text()) : 0.0);
  }
  auto* label = qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label16")));
  const double shown = storedTotal(label ? label->text() : QString());
  const auto* c3 = qobject_cast<QCheckBox*>(p_.widget(QStringLiteral("Check3")));
  data::Database& db = core::db();
  const auto r = save(db, p_.ShownKey, tests, shown, c3 && c3->isChecked());
  // An entry of the same person may sit in another group; the last group written becomes the
  // current flow key.
  if (!r.groups.isEmpty()) core::state().FlowKey = r.groups.back();
  put(qobject_cast<QLabel*>(p_.widget(QStringLiteral("Label18"))),
      refreshListPlaces(*lv, db, node, core::state().discipline));
}

void registerCommands(core::Commands& commands) {
  // Wraps a member function as a command. The panel is looked up at each call, and without one the
  // command does nothing.
  auto cells = [](void (FitnessCells::*fn)()) {
    return [fn] {
      if (ScorePanel* p = ScorePanel::get()) (FitnessCells::of(*p).*fn)();
    };
  };
  commands.set(cmd::OFP_LoadMarks, cells(&FitnessCells::LoadMarks));
  commands.set(cmd::OFP_CalcResults, cells(&FitnessCells::CalcResults));
  commands.set(cmd::OFP_SaveResults, cells(&FitnessCells::SaveResults));
  // The layout of a fitness-test group: the panel's colours, handlers and
  // selector are set before its first entry is loaded.
  commands.set(cmd::OFP_Format, [] {
    const core::Discipline d = core::state().discipline;
    ScorePanel* p = ScorePanel::get();
    if (!d.is(core::Sport::OFP) || !p) return;
    FitnessCells& cells = FitnessCells::of(*p);
    p->format(d);
    // The selector copies the geometry of strip widgets, so it is placed again once format has
    // laid out the panel.
    cells.placeSelector();
  });
}

}  // namespace scoring::fitness
