/*
 * Runs the three rows of kata cells in the score panel, from keystroke to stored place. Typing
 * raises changed; leaving a cell tests it and only then recomputes the sheet, saves it and brings
 * the participant list up to date. The widgets hold the marks, so computation and save each read
 * them back into a Sheet, and CalcResults has to come before SaveResults. What has no cell of its
 * own, the dropped marks, is carried between the two in dropped_. Loading goes the other way, from
 * the database into the cells, and ends with changed cleared.
 */
#include "scoring/kata/panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "platform/clicks.h"
#include "platform/twips.h"
#include "scoring/celltext.h"
#include "scoring/kata/store.h"
#include "scoring/panel.h"
#include "scoring/rhythmic/cells.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace cmd = core::cmd;

namespace scoring::kata {
namespace {

// One row of cells per round, in round order. Indices below kMarks are marks and 5 is the sum. Row
// 0 also has the total in 6 and the place over the first two rounds in 7; row 2 has the final's
// place in 7.
const char* const kRows[] = {"Text23", "Text24", "Text25"};
// Round captions, mark cells and sums by round.
const QColor kCaption[] = {QColor(255, 192, 128), QColor(255, 255, 0), QColor(0, 255, 0)};
const QColor kMarkBack[] = {QColor(255, 224, 192), QColor(255, 255, 128), QColor(128, 255, 128)};
const QColor kTotalBack(128, 255, 255);

// Sets both palette roles because a line edit paints its field with Base and other widgets use
// Window. A null widget is accepted, so callers need not test their lookups.
void setBack(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  // A line edit fills its own field; other widgets show the Window colour only with auto-fill on.
  if (qobject_cast<QLabel*>(w) || !qobject_cast<QLineEdit*>(w)) w->setAutoFillBackground(true);
}

QCheckBox* check4(const ScorePanel& p, int i) {
  return qobject_cast<QCheckBox*>(p.widget(item("Check4", i)));
}

// The selected group, or the group of the selected flow; empty otherwise.
QString selectedGroup() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  const QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  const QString key = n ? n->data(0, core::kNodeKeyRole).toString() : QString();
  if (key.endsWith(QLatin1Char('F'))) return key;
  if (key.endsWith(QLatin1Char('S')) && n->parent())
    return n->parent()->data(0, core::kNodeKeyRole).toString();
  return QString();
}

// Takes a flow (S) or a group (F). The selected key is written to *node even when the answer is
// false, so use it only after true.
bool judgedNode(QString* node) {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return false;
  *node = mw->SelectedKey();
  return node->endsWith(QLatin1Char('S')) || node->endsWith(QLatin1Char('F'));
}

}  // namespace

KataPanel* KataPanel::get() {
  ScorePanel* p = ScorePanel::get();
  if (!p) return nullptr;
  // The panel is a child of the score panel and is found again by its object name, so later calls
  // return the same object and it is destroyed with its parent.
  if (auto* k = p->findChild<KataPanel*>(QStringLiteral("kataPanel"), Qt::FindDirectChildrenOnly))
    return k;
  return new KataPanel(*p);
}

KataPanel::KataPanel(ScorePanel& panel) : QObject(&panel), p_(panel) {
  // get() searches for this name; with another one each call would build and hook a new panel.
  setObjectName(QStringLiteral("kataPanel"));
  style();
  for (int r = 0; r < kRounds; ++r)
    p_.Text(kRows[r]).forEach([this](int, QLineEdit* t) {
      t->installEventFilter(this);
      // textEdited is not emitted by setText, so filling the cells from a load or a computation
      // does not count as an edit.
      connect(t, &QLineEdit::textEdited, this, [this] { changed = true; });
    });
  for (int i = 1; i <= 3; ++i) platform::takeClicks(p_.Label("Label23")(i), this);
}

void KataPanel::style() {
  for (int r = 0; r < kRounds; ++r) {
    setBack(p_.Label("Label23")(r + 1), kCaption[r]);
    for (int k = 0; k < kMarks; ++k) setBack(cell(r, k), kMarkBack[r]);
    setBack(cell(r, 5), kCaption[r]);
    // Only the marks are typed; the rest is computed.
    p_.Text(kRows[r]).forEach([](int i, QLineEdit* t) {
      if (i < kMarks) return;
      t->setReadOnly(true);
      // Click focus keeps computed cells out of the Tab order, and the Enter handling skips them
      // for the same reason.
      t->setFocusPolicy(Qt::ClickFocus);
    });
  }
  setBack(cell(0, 6), kTotalBack);
  setBack(cell(0, 7), kTotalBack);
  setBack(cell(2, 7), kCaption[2]);
  for (QWidget* w :
       {p_.widget(QStringLiteral("Picture34(0)")), p_.widget(QStringLiteral("Picture34(1)"))})
    setBack(w, kTotalBack);
  // The final has no total of its own.
  p_.geometry()[QStringLiteral("Text25(6)")].visible = false;
  if (QLineEdit* t = cell(2, 6)) t->hide();
  for (int b = 8; b <= 11; ++b) setBack(p_.widget(item("Picture29", b)), QColor(0, 0, 255));
  const QString tip = QStringLiteral("Победитель при прочих равных");
  for (int i = 0; i < 2; ++i) {
    if (QWidget* w = p_.widget(item("Picture36", i))) w->setToolTip(tip);
    if (QCheckBox* c = check4(p_, i)) c->setToolTip(tip);
  }
  // Tab runs through the marks row by row: the last mark of one round leads to the first of the
  // next. prev advances only over cells that exist, so a gap does not break the chain.
  QWidget* prev = nullptr;
  for (int r = 0; r < kRounds; ++r)
    for (int k = 0; k < kMarks; ++k)
      if (QLineEdit* t = cell(r, k)) {
        if (prev) QWidget::setTabOrder(prev, t);
        prev = t;
      }
}

// The round counts from 0 and is not checked here; the result can be null, so callers test it.
QLineEdit* KataPanel::cell(int round, int index) const { return p_.Text(kRows[round])(index); }

Sheet KataPanel::readSheet() const {
  Sheet s;
  for (int r = 0; r < kRounds; ++r) {
    Round& round = s.rounds[size_t(r)];
    for (int k = 0; k < kMarks; ++k)
      if (QLineEdit* t = cell(r, k)) round.marks[size_t(k)] = t->text();
    if (QLineEdit* t = cell(r, 5)) round.sum = t->text();
    // Not readable from the cells: these are the dropped marks of the last CalcResults.
    round.dropped = dropped_[size_t(r)];
  }
  if (QLineEdit* t = cell(0, 6)) s.total = t->text();
  if (QLineEdit* t = cell(0, 7)) s.place12 = t->text();
  if (QLineEdit* t = cell(2, 7)) s.placeF = t->text();
  // A missing check box reads as not set.
  s.flag1 = check4(p_, 0) && check4(p_, 0)->isChecked();
  s.flag2 = check4(p_, 1) && check4(p_, 1)->isChecked();
  return s;
}

void KataPanel::showSheet(const Sheet& s, bool computed) {
  for (int r = 0; r < kRounds; ++r) {
    const Round& round = s.rounds[size_t(r)];
    for (int k = 0; k < kMarks; ++k) {
      put(cell(r, k), round.marks[size_t(k)]);
      // With computed false this also clears the strikes left by the entry shown before.
      setStruck(cell(r, k), computed && round.struck[size_t(k)]);
    }
    put(cell(r, 5), round.sum);
    if (QLineEdit* t = cell(r, 5)) t->setToolTip(round.tip);
  }
  put(cell(0, 6), s.total);
  if (QLineEdit* t = cell(0, 6)) t->setToolTip(s.totalTip);
  put(cell(0, 7), s.place12);
  put(cell(2, 7), s.placeF);
}

void KataPanel::LoadMarks() {
  // Stays empty when there is no database, no shown entry or no matching record, so the previous
  // entry's marks are wiped from the cells.
  Sheet s;
  std::optional<data::Row> flow;
  if (core::hasDb() && !p_.ShownKey.isEmpty()) {
    try {
      data::Database& db = core::db();
      if (const auto g = db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, p_.ShownKey)))
        s = loadSheet(*g);
      flow =
          db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, selectedGroup()), QString(),
                   {fld::FLOW_KAT_KATA_NAME1, fld::FLOW_KAT_KATA_NAME2, fld::FLOW_KAT_KATA_NAME3});
    } catch (const data::DbError& e) {
      core::errorBox(e, p_.widget(QStringLiteral("Picture33")));
    }
  }
  showSheet(s, false);
  // setChecked emits toggled as a click would, so the loading flag is raised around it. The former
  // value is put back instead of false, in case a caller had already raised it.
  const bool was = p_.loadingMarks;
  p_.loadingMarks = true;
  if (QCheckBox* c = check4(p_, 0)) c->setChecked(s.flag1);
  if (QCheckBox* c = check4(p_, 1)) c->setChecked(s.flag2);
  p_.loadingMarks = was;
  const char* names[] = {fld::FLOW_KAT_KATA_NAME1, fld::FLOW_KAT_KATA_NAME2,
                         fld::FLOW_KAT_KATA_NAME3};
  for (int n = 1; n <= 3; ++n)
    if (QLabel* l = p_.Label("Label23")(n))
      l->setToolTip(QStringLiteral("Ката: ") + (flow ? flow->text(names[n - 1]) : QString()));
  // What shows is what is stored: nothing is waiting to be saved.
  changed = false;
}

void KataPanel::CalcResults() {
  Sheet s = readSheet();
  compute(s);
  // SaveResults reads a fresh Sheet from the cells, and readSheet takes the dropped marks from
  // here.
  for (int r = 0; r < kRounds; ++r) dropped_[size_t(r)] = s.rounds[size_t(r)].dropped;
  showSheet(s, true);
  if (QWidget* w = p_.widget(QStringLiteral("Text19(1)"))) w->hide();
}

void KataPanel::SaveResults() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  QString node;
  // Without a filled list, a flow or group selected, a shown entry and a database, nothing is
  // written.
  if (!lv || lv->topLevelItemCount() == 0 || !judgedNode(&node) || p_.ShownKey.isEmpty() ||
      !core::hasDb())
    return;
  const auto* c3 = qobject_cast<QCheckBox*>(p_.widget(QStringLiteral("Check3")));
  const auto r = saveSheet(core::db(), readSheet(), p_.ShownKey, c3 && c3->isChecked());
  // The last group touched becomes the current one; if none was touched, FlowKey stays as it is.
  if (!r.groups.isEmpty()) core::state().FlowKey = r.groups.back();
  refreshPlaces();
}

// Rereads the entries under the selected node in one query, matches them to the list rows by key
// and updates the score and place columns. Rows the query did not return are left alone.
void KataPanel::refreshPlaces() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* lv = mw ? mw->listView() : nullptr;
  QString node;
  if (!lv || !judgedNode(&node)) return;
  // Chooses the deciding result: 2 takes the sum and place of the first two rounds, 3 those of the
  // final. Other values leave the overall columns untouched.
  const int rounds = core::state().discipline.KAT_EX;
  try {
    data::Database& db = core::db();
    const QString fullKey = data::fullKeyOfNode(db, node);
    std::map<QString, data::Row> rows;
    // The closing dot limits the prefix to entries below this node: a full key 1.2 matches 1.2.7
    // but not 1.20.7.
    for (const data::Row& r :
         db.select(data::Table::GIRLS,
                   data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')), QString(),
                   {fld::GIRL_KEY, fld::GIRL_KAT_1_2_RES, fld::GIRL_KAT_1_2_POS,
                    fld::GIRL_KAT_F_RES, fld::GIRL_KAT_F_POS}))
      rows.emplace(r.text(fld::GIRL_KEY), r);
    // Missing, zero and negative scores all show as blank.
    auto score = [](const data::Row& g, const char* f, int decimals) {
      const double v = data::optReal(g, f).value_or(0);
      return v > 0 ? tree::regionalFixed(v, decimals) : QString();
    };
    auto place = [](const data::Row& g, const char* f) {
      const qint64 v = data::optInt(g, f).value_or(0);
      return v > 0 ? QString::number(v) : QString();
    };
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lv->topLevelItem(i);
      const auto f = rows.find(it->text(tree::colKey));
      if (f == rows.end()) continue;
      // Only what changed: every cell set repaints the list.
      auto set = [it](int col, const QString& t) {
        if (it->text(col) != t) it->setText(col, t);
      };
      const data::Row& g = f->second;
      const QString p12 = place(g, fld::GIRL_KAT_1_2_POS), pf = place(g, fld::GIRL_KAT_F_POS);
      set(tree::colKat12Res, score(g, fld::GIRL_KAT_1_2_RES, 1));
      set(tree::colKat12Pos, p12);
      set(tree::colKatFRes, score(g, fld::GIRL_KAT_F_RES, 1));
      set(tree::colKatFPos, pf);
      // "Итог" and "Место" repeat the deciding sum and place, the sum in
      // the kata score's own form (one decimal).
      if (rounds == 2 || rounds == 3) {
        set(tree::colResult,
            score(g, rounds == 2 ? fld::GIRL_KAT_1_2_RES : fld::GIRL_KAT_F_RES, 1));
        set(tree::colPos, rounds == 2 ? p12 : pf);
      }
    }
    // The shown entry's places as stored now.
    const auto shown = rows.find(p_.ShownKey);
    if (shown != rows.end()) {
      put(cell(0, 7), place(shown->second, fld::GIRL_KAT_1_2_POS));
      put(cell(2, 7), place(shown->second, fld::GIRL_KAT_F_POS));
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, mw->widget());
  }
}

// Moves the four bars of the marker vertically onto a caption; their x stays. With a caption top
// of 600 and a height of 500, bars 8, 10 and 11 go to 600 and bar 9 to 600 + 500 - 30 = 1070. The
// geometry keeps the unconverted value and the widget gets the converted one. A caption without
// geometry leaves the marker where it was.
void KataPanel::Marker(int mrk) {
  Geometry& g = p_.geometry();
  const Rect* caption = g.find(item("Label23", mrk));
  if (!caption) return;
  marked_ = mrk;
  const double top = caption->top;
  const double bottom = double(float(caption->top + caption->height - 30));
  const std::pair<int, double> bars[] = {{10, top}, {11, top}, {8, top}, {9, bottom}};
  for (const auto& [b, y] : bars) {
    g[item("Picture29", b)].top = y;
    if (QWidget* w = p_.widget(item("Picture29", b))) w->move(w->x(), platform::twips(y));
  }
}

// Keeps the column and changes the row: Down from round 0, index 3 goes to round 1, index 3, and
// Down from the last round stays put. Moving the focus makes the old cell lose it, which runs
// leave().
void KataPanel::arrow(int round, int index, bool up) {
  // The tall cells beside the rows lead nowhere.
  if (index > 5) return;
  const int to = round + (up ? -1 : 1);
  if (to < 0 || to >= kRounds) return;
  QLineEdit* target = cell(to, index);
  if (!target || !target->isEnabled()) return;
  target->setFocus(Qt::OtherFocusReason);
}

void KataPanel::leave(int round, int index) {
  QLineEdit* t = cell(round, index);
  if (!t) return;
  t->setCursorPosition(0);
  if (index < kMarks) {
    const QString n = normalise(t->text());
    if (n != t->text()) {
      t->setText(n);
      // setText emits no textEdited, so a mark altered by normalising has to be flagged by hand.
      changed = true;
    }
  }
  if (!changed) return;
  // Cleared before the work starts, so another focus loss during it does not run it a second time.
  changed = false;
  // Must precede the save, which reads the sums back from the cells.
  CalcResults();
  ScorePanel::inOneTransaction([this] { SaveResults(); });
}

bool KataPanel::eventFilter(QObject* o, QEvent* e) {
  if (auto* l = qobject_cast<QLabel*>(o)) {
    if (e->type() == QEvent::MouseButtonPress) {
      const QString name = l->objectName();
      // For "Label23(2)", 10 characters long, this takes 1 character from position 8: "2".
      Marker(name.mid(8, name.size() - 9).toInt());  // "Label23(n)"
    }
    return false;
  }
  auto* t = qobject_cast<QLineEdit*>(o);
  if (!t) return false;
  const QString name = t->objectName();
  const int round = name.startsWith(QLatin1String("Text23"))   ? 0
                    : name.startsWith(QLatin1String("Text24")) ? 1
                                                               : 2;
  // For "Text24(5)", 9 characters long, this takes 1 character from position 7: "5".
  const int index = name.mid(7, name.size() - 8).toInt();
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Moving on with Tab is no change; every other key counts as one.
      if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) changed = true;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter moves on as Tab does.
        QWidget* next = t->nextInFocusChain();
        while (next && next != t &&
               !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
          next = next->nextInFocusChain();
        if (next && next != t) next->setFocus(Qt::TabFocusReason);
        return true;
      }
      const QString typed = k->text();
      if (typed.size() != 1 || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
          k->key() == Qt::Key_Backtab || !typed[0].isPrint())
        return false;
      // No result swallows the key, a different character is inserted in its place, and the same
      // one goes on to the line edit as usual.
      const auto c = rhythmic::filterKey(typed[0], t->text());
      if (!c) return true;
      if (*c != typed[0]) {
        t->insert(QString(*c));
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
        arrow(round, index, k->key() == Qt::Key_Up);
      return false;
    }
    case QEvent::FocusIn:
      // Delayed until the current event is done, because the mouse press that gave the focus would
      // otherwise set the cursor and undo the selection. With t as context the call is dropped if
      // the cell is destroyed first.
      QTimer::singleShot(0, t, [t] {
        t->setCursorPosition(0);
        t->selectAll();
      });
      // The tall cells, 6 and 7, belong to no single row and leave the marker alone.
      if (index <= 5) Marker(round + 1);
      return false;
    case QEvent::FocusOut: leave(round, index); return false;
    default: return false;
  }
}

void registerCommands(core::Commands& commands) {
  // The panel is looked up at each run, not captured, so a command does nothing while there is no
  // main window.
  auto panel = [](void (KataPanel::*fn)()) {
    return [fn] {
      if (KataPanel* k = KataPanel::get()) (k->*fn)();
    };
  };
  commands.set(cmd::KAT_LoadMarks, panel(&KataPanel::LoadMarks));
  commands.set(cmd::KAT_CalcResults, panel(&KataPanel::CalcResults));
  commands.set(cmd::KAT_SaveResults, panel(&KataPanel::SaveResults));
  // The layout of a kata group: the panel's colours and handlers are set
  // before its first entry is loaded, so a group without entries shows
  // them too.
  commands.set(cmd::KAT_Format, [] {
    const core::Discipline d = core::state().discipline;
    // get() is called for its effect too: on first use it builds, colours and hooks the panel
    // before format() runs.
    if (!d.is(core::Sport::KAT) || !KataPanel::get()) return;
    if (ScorePanel* p = ScorePanel::get()) p->format(d);
  });
}

}  // namespace scoring::kata
