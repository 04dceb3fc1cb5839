/*
 * Runs the aesthetic part of the score panel: it loads marks into the cells, recomputes scores,
 * saves them and updates the places in the participant list. Cell events and caption clicks arrive
 * in eventFilter; when a cell is left, leaveCell completes its text and, if anything changed,
 * computes, shows and then saves. The widgets themselves hold the state: readSheet collects their
 * texts for computing and for saving, and the current stage is read from a background colour. The
 * changed flag decides whether leaving a cell leads to a save.
 */
#include "scoring/aesthetic/panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/clicks.h"
#include "platform/twips.h"
#include "scoring/aesthetic/cells.h"
#include "scoring/aesthetic/store.h"
#include "scoring/panel.h"
#include "scoring/rhythmic/cells.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace cmd = core::cmd;

namespace scoring::aesthetic {
namespace {

// kYellow is more than decoration: preliminary() finds the current stage by comparing a background
// with it, so marking and testing must use the same value.
const QColor kYellow(255, 255, 0), kRed(255, 0, 0), kNavy(0, 0, 128), kBlue(0, 0, 255);

// Caption and score colour, and the input cells' colour, of component c.
QColor strongOf(int c) {
  switch (partOf(c)) {
    case Part::TV: return {0, 255, 0};
    case Part::EX: return {255, 192, 128};
    default: return {128, 255, 255};
  }
}
QColor lightOf(int c) {
  switch (partOf(c)) {
    case Part::TV: return {128, 255, 128};
    case Part::EX: return {255, 224, 192};
    default: return {192, 255, 255};
  }
}

QColor systemColor(QPalette::ColorRole r) { return QApplication::palette().color(r); }

// A line edit paints its background from the Base role, other widgets from Window. The early
// return spares a repaint; it also tests autoFillBackground, because a widget that already has the
// colour may still not be painting it.
void setBack(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette p = w->palette();
  const QPalette::ColorRole role = qobject_cast<QLineEdit*>(w) ? QPalette::Base : QPalette::Window;
  if (p.color(role) == c && w->autoFillBackground()) return;
  p.setColor(role, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// Both roles are set because a line edit draws its text with Text and a label with WindowText.
void setFore(QWidget* w, const QColor& c) {
  if (!w) return;
  QPalette p = w->palette();
  if (p.color(QPalette::Text) == c && p.color(QPalette::WindowText) == c) return;
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

void setFont(QWidget* w, bool bold, bool struck) {
  if (!w) return;
  QFont f = w->font();
  if (f.bold() == bold && f.strikeOut() == struck) return;
  f.setBold(bold);
  f.setStrikeOut(struck);
  w->setFont(f);
}

// The component and cell index of a grid cell, or c = -1.
std::pair<int, int> placeOf(const QObject* o) {
  // Object names look like "Text12(3)": the prefix "Text12(" gives component 0, and the remaining
  // "3)" without its last character gives index 3. The bracket belongs to the prefix so that one
  // array name can't match the start of a longer one.
  const QString name = o->objectName();
  for (int c = 0; c < kComponents; ++c) {
    const QString prefix = QString::fromLatin1(arrayOf(c)) + QLatin1Char('(');
    if (name.startsWith(prefix)) return {c, name.mid(prefix.size()).chopped(1).toInt()};
  }
  return {-1, -1};
}

QTreeWidget* list() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->listView() : nullptr;
}

// Saving and refreshing go ahead only when the selected node's key ends in S or F. Without a main
// window the key is empty and the answer is false.
bool judgedNode() {
  core::MainWindow* mw = core::mainWindow();
  const QString node = mw ? mw->SelectedKey() : QString();
  return node.endsWith(QLatin1Char('S')) || node.endsWith(QLatin1Char('F'));
}

// The row caption indexes of the eight rows, and "Этап".
constexpr int kCaptions[] = {0, 1, 2, 3, 4, 5, 6, 25, 26};

}  // namespace

// The lookup goes by the object name the constructor sets; without that name a further call would
// build a second panel with its own event filters. The score panel is the QObject parent and so
// owns the result.
Panel& Panel::of(ScorePanel& sp) {
  if (auto* p = sp.findChild<Panel*>(QStringLiteral("aestheticPanel"), Qt::FindDirectChildrenOnly))
    return *p;
  return *new Panel(sp);
}

Panel::Panel(ScorePanel& sp) : QObject(&sp), sp_(sp) {
  setObjectName(QStringLiteral("aestheticPanel"));
  decorate();
  QWidget* prev = nullptr;
  for (int c = 0; c < kComponents; ++c)
    for (int k = 0; k <= 6; ++k) {
      QLineEdit* t = cell(c, k);
      if (!t) continue;
      t->installEventFilter(this);
      // Texts the panel writes through put() run under filling_ and don't count as changes;
      // otherwise merely loading an entry would make the next cell left save it.
      connect(t, &QLineEdit::textChanged, this, [this] {
        if (!filling_) changed = true;
      });
      if (k == 6) {
        // Computed: a click gives it the focus, Tab passes over it.
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
        continue;
      }
      t->setFocusPolicy(Qt::StrongFocus);
      // Chains the input cells in component order, so Tab goes from bonus cell 5 of one component
      // to mark cell 0 of the next; score cells never enter the chain.
      if (prev) QWidget::setTabOrder(prev, t);
      prev = t;
    }
  // The sums and places are output only: they can be neither typed into nor focused.
  for (int i = 0; i < 8; ++i)
    if (QLineEdit* t = sp_.Text("Text15")(i)) {
      t->setReadOnly(true);
      t->setFocusPolicy(Qt::NoFocus);
    }
  // Presses on captions and stage boxes are told apart in eventFilter by object name.
  for (int i : kCaptions) platform::takeClicks(sp_.Label("Label21")(i), this);
  for (int i : {0, 1}) {
    platform::takeClicks(sp_.Label("Label24")(i), this);
    platform::takeClicks(sp_.widget(item("Picture30", i)), this);
  }
}

QLineEdit* Panel::cell(int c, int k) const { return sp_.Text(arrayOf(c))(k); }

void Panel::decorate() {
  for (int c = 0; c < kComponents; ++c) {
    if (QLabel* l = sp_.Label("Label21")(captionOf(c))) {
      setBack(l, strongOf(c));
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // The narrow caption column takes " АЦ-В" whole in a smaller type.
      QFont f = l->font();
      const int room = l->contentsRect().width() - 2;
      // Shrinks the type one pixel at a time until the caption fits, stopping at 8 pixels even if
      // it still doesn't. QFontInfo supplies the starting size because QFont::pixelSize() is -1
      // for a font set in points.
      for (int px = QFontInfo(f).pixelSize();
           px > 8 && QFontMetrics(f).horizontalAdvance(l->text()) > room;)
        f.setPixelSize(--px);
      l->setFont(f);
    }
    for (int k = 0; k <= 6; ++k) {
      QLineEdit* t = cell(c, k);
      // Index 4 is the penalty, 5 the bonus and 6 the computed score; 0 to 3 are the judges'
      // marks.
      setBack(t, k == 6   ? strongOf(c)
                 : k == 4 ? QColor(255, 128, 128)
                 : k == 5 ? QColor(255, 255, 128)
                          : lightOf(c));
      setFore(t, k == 6 ? kNavy : systemColor(QPalette::Text));
      setFont(t, k == 6, false);
    }
  }
  setBack(sp_.Label("Label22")(4), QColor(255, 128, 0));
  setBack(sp_.Label("Label22")(5), QColor(0, 192, 0));
  setBack(sp_.Label("Label22")(6), QColor(0, 255, 255));
  for (int i = 0; i < 8; ++i) {
    QLineEdit* t = sp_.Text("Text15")(i);
    setFore(t, kNavy);
    setFont(t, true, false);
    // Text15(6) and (7) hold the artistic sums, so they take the colour of component 1, an
    // artistic value.
    if (i >= 6) setBack(t, strongOf(1));
  }
  for (int i = 0; i < 4; ++i) setBack(sp_.widget(item("Picture29", i)), kBlue);
  // Starts the panel in the preliminary stage. It has to run before the next call, because it
  // paints the other stage's caption itself and would overwrite the face colour.
  EST_MarkFinal(0);
  // Until the stage first changes the final's caption keeps the face colour.
  setBack(sp_.Label("Label24")(1), systemColor(QPalette::Button));
}

// ---------------------------------------------------------------- markers

void Panel::EST_Marker(int mrk) {
  // Moves the four bars of the frame to a caption's row. Bars 0 to 2 start at the row's top; bar 3
  // is the lower edge, 30 twips above the row's end: a row at 600 with height 300 puts it at 870.
  // An index without a caption in the layout leaves the frame where it is.
  Geometry& g = sp_.geometry();
  const Rect* r = g.find(item("Label21", mrk));
  if (!r) return;
  // Kept in the layout as well, so that a new layout keeps the frame's row.
  for (int i = 0; i < 4; ++i) {
    const QString bar = item("Picture29", i);
    if (!g.find(bar)) continue;
    g[bar].top = i == 3 ? r->top + r->height - 30 : r->top;
    if (QWidget* w = sp_.widget(bar)) {
      w->move(w->x(), platform::twips(g[bar].top));
      w->raise();
    }
  }
}

// Swaps the highlight between the two stages. Since the yellow box is the only record of the
// current stage, both boxes are repainted together; an index other than 0 or 1 changes nothing.
void Panel::EST_MarkFinal(int ind) {
  if (ind != 0 && ind != 1) return;
  const int other = 1 - ind;
  setBack(sp_.widget(item("Picture30", ind)), kYellow);
  setBack(sp_.Label("Label24")(ind), kYellow);
  setFore(sp_.Label("Label24")(ind), kRed);
  setBack(sp_.widget(item("Picture30", other)), systemColor(QPalette::Base));
  setBack(sp_.Label("Label24")(other), systemColor(QPalette::Base));
  setFore(sp_.Label("Label24")(other), systemColor(QPalette::ButtonText));
}

// If the box doesn't exist the answer is false, which readers take as the final stage.
bool Panel::preliminary() const {
  const QWidget* w = sp_.widget(QStringLiteral("Picture30(0)"));
  return w && w->palette().color(QPalette::Window) == kYellow;
}

// ---------------------------------------------------------------- the sheet

Sheet Panel::readSheet() const {
  // Takes over only what the cells show as text; a missing cell gives an empty string. Formulas
  // and the struck, red and warning flags stay at their defaults until compute() fills them.
  Sheet s;
  auto text = [](const QLineEdit* t) { return t ? t->text() : QString(); };
  for (int c = 0; c < kComponents; ++c) {
    Component& k = s.c[size_t(c)];
    for (int j = 0; j < kJudges; ++j) k.marks[size_t(j)] = text(cell(c, j));
    k.penalty = text(cell(c, 4));
    k.bonus = text(cell(c, 5));
    k.score = text(cell(c, 6));
  }
  // Text15(1), (3) and (4) are left out: they hold places, which refreshPlaces fills from the
  // list.
  const auto& t15 = sp_.Text("Text15");
  s.totalPre = text(t15(0));
  s.total = text(t15(2));
  s.totalFin = text(t15(5));
  s.artPre = text(t15(6));
  s.artFin = text(t15(7));
  return s;
}

// Writes a text without raising the changed flag. The former value of filling_ is restored rather
// than false, so a call made while a fill is already running doesn't end it early. An equal text
// is skipped, which leaves the caret alone.
void Panel::put(QLineEdit* t, const QString& text) {
  if (!t || t->text() == text) return;
  const bool was = filling_;
  filling_ = true;
  t->setText(text);
  filling_ = was;
}

void Panel::showSheet(const Sheet& s) {
  const QColor text = systemColor(QPalette::Text), high = systemColor(QPalette::HighlightedText);
  for (int c = 0; c < kComponents; ++c) {
    const Component& k = s.c[size_t(c)];
    // Marks, penalty and bonus only get new colours and strike-outs here; their texts belong to
    // the user and aren't rewritten. Bold is passed back as it was because setFont sets both
    // properties.
    for (int j = 0; j <= 5; ++j) {
      QLineEdit* t = cell(c, j);
      const bool red = j < kJudges && k.red[size_t(j)];
      setBack(t, red ? kRed : lightOf(c));
      setFore(t, red ? high : text);
      setFont(t, t && t->font().bold(), j < kJudges && k.struck[size_t(j)]);
    }
    QLineEdit* score = cell(c, 6);
    put(score, k.score);
    if (score) score->setToolTip(k.tip);
    setBack(score, strongOf(c));
    setFore(score, k.overMax ? kRed : kNavy);
  }
  const auto& t15 = sp_.Text("Text15");
  // Pairs each Text15 index with the text and tooltip it shows; the pointers reach into s and are
  // used only within this call.
  const std::pair<int, std::pair<const QString*, const QString*>> sums[] = {
      {6, {&s.artPre, &s.artPreTip}},
      {0, {&s.totalPre, &s.totalPreTip}},
      {7, {&s.artFin, &s.artFinTip}},
      {5, {&s.totalFin, &s.totalFinTip}},
      {2, {&s.total, &s.totalTip}}};
  for (const auto& [i, v] : sums)
    if (QLineEdit* t = t15(i)) {
      put(t, *v.first);
      t->setToolTip(*v.second);
    }
  sp_.showRuleNote(0, s.warning);
}

// ---------------------------------------------------------------- the steps

void Panel::EST_LoadMarks() {
  // The three place cells are the places step's (OFP_LoadMarks), run just before.
  std::optional<data::Row> res;
  // With no shown entry, no database or a failed read, res stays empty and the cells are still
  // refilled from loadSheet's answer, so the marks on screen don't simply remain from the entry
  // before.
  if (!sp_.ShownKey.isEmpty() && core::hasDb()) {
    try {
      // Should an entry have more than one RES row, the first by RES_ID is taken.
      res = core::db().first(data::Table::RES, data::Where::eq(fld::RES_PARENT, sp_.ShownKey),
                             QLatin1StringView(fld::RES_ID));
    } catch (const data::DbError& e) {
      core::errorBox(e, sp_.widget(QStringLiteral("Picture27")));
    }
  }
  // Shown, not typed: the load leaves the changed flag as it was.
  const Sheet loaded = loadSheet(res);
  for (int c = 0; c < kComponents; ++c) {
    const Component& k = loaded.c[size_t(c)];
    for (int j = 0; j < kJudges; ++j) put(cell(c, j), k.marks[size_t(j)]);
    put(cell(c, 4), k.penalty);
    put(cell(c, 5), k.bonus);
    // Scores are blanked instead of loaded; EST_CalcResults works them out again from the marks.
    put(cell(c, 6), QString());
  }
}

void Panel::EST_CalcResults() {
  // The sheet makes a round trip: cell texts in, compute() fills scores, formulas and flags,
  // showSheet puts them back. A missing Check2 counts as not ticked.
  Sheet s = readSheet();
  const auto* c2 = qobject_cast<QCheckBox*>(sp_.widget(QStringLiteral("Check2")));
  compute(s, c2 && c2->isChecked());
  showSheet(s);
  // The score panel's current row back to the first; a recomputation from
  // Check2 in a group of another discipline leaves that group's row alone.
  const core::Discipline& d = core::state().discipline;
  if (!d.is(core::Sport::EST)) return;
  sp_.MarkIndex = 0;
  sp_.marker(sp_.MarkIndex, d, d.group);
}

void Panel::EST_SaveResults() {
  QTreeWidget* lv = list();
  if (!lv || lv->topLevelItemCount() == 0 || !judgedNode()) return;
  // The entry the panel loaded, whatever rows are selected now.
  if (sp_.ShownKey.isEmpty() || !core::hasDb()) return;
  const auto* c3 = qobject_cast<QCheckBox*>(sp_.widget(QStringLiteral("Check3")));
  // Saves the scores as the cells show them and computes nothing, so EST_CalcResults must run
  // first after a change of marks. A missing Check3 counts as not ticked.
  const SaveResult r = saveSheet(core::db(), readSheet(), sp_.ShownKey, c3 && c3->isChecked());
  if (!r.groups.isEmpty()) core::state().FlowKey = r.groups.back();
  refreshPlaces();
}

// Reads the node's entries in one query, then matches them to the list rows by key; rows without a
// match keep their texts. A database error is reported here and not passed on.
void Panel::refreshPlaces() {
  QTreeWidget* lv = list();
  core::MainWindow* mw = core::mainWindow();
  if (!lv || !mw || !core::hasDb() || !judgedNode()) return;
  try {
    data::Database& db = core::db();
    // The point added to the prefix below keeps the match to whole key parts: "1.2." doesn't take
    // in "1.21.5".
    const QString fullKey = data::fullKeyOfNode(db, mw->SelectedKey());
    std::map<QString, data::Row> rows;
    for (const data::Row& r :
         db.select(data::Table::GIRLS,
                   data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')), QString(),
                   {fld::GIRL_KEY, fld::GIRL_POS, fld::GIRL_RESULT, fld::GIRL_RESULT_EST_PRED,
                    fld::GIRL_RESULT_EST_PRED_POS, fld::GIRL_RESULT_EST_FINAL,
                    fld::GIRL_RESULT_EST_FINAL_POS}))
      rows.emplace(r.text(fld::GIRL_KEY), r);
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lv->topLevelItem(i);
      const auto f = rows.find(it->text(tree::colKey));
      if (f == rows.end()) continue;
      const data::Row& g = f->second;
      // Only what changed: every cell set repaints the list.
      auto set = [it](int col, const QString& t) {
        if (it->text(col) != t) it->setText(col, t);
      };
      // Null and 0 differ: a null result leaves the cell's text as it is, a stored 0 empties it.
      auto result = [&](int col, const char* field) {
        if (g.isNull(field)) return;
        const double v = g.real(field);
        set(col, v == 0 ? QString() : tree::regionalFixed(v, 3));
      };
      const QString place = placeText(g, fld::GIRL_POS);
      set(tree::colPos, place);
      result(tree::colResult, fld::GIRL_RESULT);
      set(tree::colEstPredPos, placeText(g, fld::GIRL_RESULT_EST_PRED_POS));
      result(tree::colEstPred, fld::GIRL_RESULT_EST_PRED);
      set(tree::colEstFinalPos, placeText(g, fld::GIRL_RESULT_EST_FINAL_POS));
      result(tree::colEstFinal, fld::GIRL_RESULT_EST_FINAL);
      // The row's picture depends on its check mark as well as its place, so it is worked out
      // again after the place is known.
      const int picture = listPicture(it->checkState(0) == Qt::Checked, place);
      if (tree::rowPicture(it) != picture) tree::setRowPicture(it, picture);
    }
    // Runs after the loop, so the place cells copy the current row's refreshed texts; put() keeps
    // this from counting as a change.
    if (QTreeWidgetItem* cur = lv->currentItem()) {
      const auto& t15 = sp_.Text("Text15");
      put(t15(3), cur->text(tree::colPos));
      put(t15(1), cur->text(tree::colEstPredPos));
      put(t15(4), cur->text(tree::colEstFinalPos));
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, sp_.widget(QStringLiteral("Picture27")));
  }
}

// ---------------------------------------------------------------- the cells

bool Panel::eventFilter(QObject* o, QEvent* e) {
  // Line edits go to cellEvent only when their name gives a component; other objects matter only
  // for mouse presses. Returning true stops the event there.
  if (auto* t = qobject_cast<QLineEdit*>(o)) {
    const auto [c, k] = placeOf(t);
    if (c >= 0) return cellEvent(t, c, k, e);
    return false;
  }
  if (e->type() != QEvent::MouseButtonPress) return false;
  const QString name = o->objectName();
  for (int i : {0, 1})
    if (name == item("Label24", i) || name == item("Picture30", i)) {
      // Choosing a stage also moves the frame to that stage's first row: 1 and 4 are the captions
      // of components 0 and 4.
      EST_MarkFinal(i);
      EST_Marker(i == 0 ? 1 : 4);
      return true;
    }
  // A click on a row caption selects the row's stage too: Label21(5) belongs to component 5, so
  // the final becomes current.
  for (int c = 0; c < kComponents; ++c)
    if (name == item("Label21", captionOf(c))) {
      EST_Marker(captionOf(c));
      EST_MarkFinal(finalStage(c) ? 1 : 0);
      return true;
    }
  // The header row belongs to neither stage, so only the frame moves.
  if (name == item("Label21", 0)) EST_Marker(0);
  return false;
}

bool Panel::cellEvent(QLineEdit* t, int c, int k, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(e);
      // Tab moves the focus and never reaches the cell.
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
      // Set before the key is examined, so an arrow key or a refused character is also enough to
      // make leaveCell compute and save.
      changed = true;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter acts as Tab, once this key is done with.
        QCoreApplication::postEvent(t,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return true;
      }
      const QString typed = key->text();
      if (typed.size() != 1 || !typed[0].isPrint() || key->key() == Qt::Key_Backspace)
        return false;  // editing and moving keys as usual
      // Three outcomes: no character swallows the key, a different one is inserted in place of the
      // typed one, and the same one is left to the line edit's own handling.
      const auto ch = rhythmic::filterKey(typed[0], t->text());
      if (!ch) return true;
      if (*ch != typed[0]) {
        // insert() is a program write that the read-only state doesn't stop, so the score cells
        // are excluded here.
        if (!t->isReadOnly()) t->insert(QString(*ch));
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(e);
      if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
      // Up and Down keep the column k and change the component: Down from component 3 enters the
      // final at component 4. At the first and last component there is nowhere further to go and
      // the focus stays.
      const int to = c + (key->key() == Qt::Key_Up ? -1 : 1);
      if (to < 0 || to >= kComponents) return false;
      if (QLineEdit* target = cell(to, k)) target->setFocus(Qt::OtherFocusReason);
      return false;
    }
    case QEvent::FocusIn:
      // The whole text selected, after the click has placed its caret.
      QTimer::singleShot(0, t, [t] {
        t->setCursorPosition(0);
        t->selectAll();
      });
      // Entering a cell makes its stage the current one, so preliminary() follows the focus.
      EST_Marker(captionOf(c));
      EST_MarkFinal(finalStage(c) ? 1 : 0);
      return false;
    case QEvent::FocusOut: {
      // Another window coming up (a message, a menu) is no leaving of the cell.
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      leaveCell(t);
      return false;
    }
    default: return false;
  }
}

// The guard stops a second run when the work below moves the focus again, for instance through a
// message box.
void Panel::leaveCell(QLineEdit* t) {
  if (leaving_) return;
  leaving_ = true;
  t->deselect();
  t->setCursorPosition(0);
  // A completed mark is a change of the text like any other.
  const QString n = normalise(t->text());
  if (n != t->text()) t->setText(n);
  // The order matters: the completed text is in the cell before computing, and the computed scores
  // are in their cells before saving, because EST_SaveResults reads them from there. The flag is
  // cleared last.
  if (changed) {
    EST_CalcResults();
    ScorePanel::inOneTransaction([this] { EST_SaveResults(); });
    changed = false;
  }
  leaving_ = false;
}

// ---------------------------------------------------------------- commands

void registerCommands(core::Commands& commands) {
  // Wraps a method so that the panel is looked up when the command runs, not when it is
  // registered; without a score panel the command does nothing.
  auto panel = [](void (Panel::*fn)()) {
    return [fn] {
      if (ScorePanel* sp = ScorePanel::get()) (Panel::of(*sp).*fn)();
    };
  };
  commands.set(cmd::EST_LoadMarks, panel(&Panel::EST_LoadMarks));
  commands.set(cmd::EST_CalcResults, panel(&Panel::EST_CalcResults));
  commands.set(cmd::EST_SaveResults, panel(&Panel::EST_SaveResults));
}

}  // namespace scoring::aesthetic
