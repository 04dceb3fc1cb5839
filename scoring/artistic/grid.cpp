/*
 * Runs the artistic grid of the score panel: its colours and tab order, the marker around the
 * current row, and the path from a typed mark to a stored result. A changed mark sets
 * ArtCellChanged, and leaving the cell completes the text, then computes and saves the sheet if
 * the flag is set. Loading fills the cells for the list's current row and keeps its key in
 * loadedKey_, which saving checks before it writes. The position of the marker is itself the
 * record of the current slot. Men's and women's cells share the same arrays and are told apart by
 * index range.
 */
#include "scoring/artistic/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/clicks.h"
#include "platform/twips.h"
#include "scoring/artistic/keypad.h"
#include "scoring/artistic/pictures.h"
#include "scoring/artistic/store.h"
#include "scoring/celltext.h"
#include "scoring/panel.h"
#include "tree/participantlist.h"

namespace cmd = core::cmd;
using platform::twips;

namespace scoring::artistic {
namespace {

QTreeWidget* list() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->listView() : nullptr;
}
bool listHasRows() {
  QTreeWidget* lv = list();
  return lv && lv->topLevelItemCount() > 0;
}

// Windows colours are blue in the high byte.
QColor bgr(unsigned c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)); }

// Sets both Base and Window, as line edits paint their background with the one and labels with the
// other. Colours already in place are left alone, which spares a palette change.
void setColors(QWidget* w, const QColor& back, const QColor& text) {
  if (!w) return;
  QPalette p = w->palette();
  if (p.color(QPalette::Base) == back && p.color(QPalette::Text) == text) return;
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::WindowText, text);
  w->setPalette(p);
}

QRect pixels(const Rect& r) {
  return QRect(twips(r.left), twips(r.top), twips(r.width), twips(r.height));
}

// The four marker bars of a panel: top, bottom, left, right.
std::array<int, 4> bars(bool men) {
  // The order matters to the users: selectRow aligns entry 1 to the bottom of the row, and
  // currentSlot reads entry 0.
  return men ? std::array<int, 4>{12, 13, 16, 17} : std::array<int, 4>{14, 15, 18, 19};
}

// Mark cells, score cells and place cells of a panel.
std::vector<int> markCells(bool men) {
  std::vector<int> v;
  for (int n = 1; n <= slotCount(men); ++n)
    for (int c = 0; c < kCells; ++c) v.push_back(baseOf(men, n) + c);
  return v;
}

// The grid row of an apparatus picture: men's slot 1..6 or women's 1..4.
std::pair<bool, int> pictureRow(int image) {
  // Pictures 0 to 5 are men's slots 1 to 6, and 6, 7 and 12 repeat slots 2, 3 and 5. The women's 8
  // to 11 are not in slot order. Any other number falls back to men's slot 1.
  switch (image) {
    case 6: return {true, 2};
    case 7: return {true, 3};
    case 12: return {true, 5};
    case 8: return {false, 1};
    case 10: return {false, 2};
    case 9: return {false, 3};
    case 11: return {false, 4};
    default: return {true, image >= 0 && image <= 5 ? image + 1 : 1};
  }
}

// Slots whose music the floor exercise takes: men's first, women's fourth.
int floorSlot(bool men) { return men ? 1 : 4; }

}  // namespace

// The grid is found again by its object name, so later calls get the same object with its loaded
// key and flag. A new one is a child of the panel, which deletes it.
Grid* Grid::of(ScorePanel& panel) {
  if (auto* g = panel.findChild<Grid*>(QStringLiteral("artGrid"), Qt::FindDirectChildrenOnly))
    return g;
  return new Grid(panel);
}

Grid::Grid(ScorePanel& panel) : QObject(&panel), panel_(panel) {
  setObjectName(QStringLiteral("artGrid"));
  for (bool men : {true, false}) {
    for (int i : markCells(men))
      if (QLineEdit* t = cell("Text28", i)) {
        t->installEventFilter(this);
        // Any change of a mark, whoever makes it, calls for a computation and save.
        connect(t, &QLineEdit::textChanged, this, [this] { ArtCellChanged = true; });
      }
    for (int n = 1; n <= slotCount(men); ++n)
      for (const char* a : {"Text10", "Text29"})
        if (QLineEdit* t = cell(a, scoreIndexOf(men, n))) {
          t->setReadOnly(true);
          t->installEventFilter(this);
          QFont f = t->font();
          f.setBold(true);
          t->setFont(f);
          // Index 5 is the last digit of the array name, 0 in Text10 and 9 in Text29, so the hand
          // goes to the score cells.
          if (a[5] == '0') t->setCursor(Qt::PointingHandCursor);
        }
  }
  // Tab order: the men's marks, then score and place row by row; the
  // women's place and score row by row, then their marks.
  QWidget* prev = nullptr;
  auto chain = [&](QWidget* w) {
    if (!w) return;
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  };
  for (int i : markCells(true)) chain(cell("Text28", i));
  for (int n = 1; n <= kMenSlots; ++n) {
    chain(cell("Text10", n - 1));
    chain(cell("Text29", n - 1));
  }
  // Starts a second chain, so the women's first cell is not tied to the men's last.
  prev = nullptr;
  for (int n = 1; n <= kWomenSlots; ++n) {
    chain(cell("Text29", n + 7));
    chain(cell("Text10", n + 7));
  }
  for (int i : markCells(false)) chain(cell("Text28", i));
  // The totals line: the apparatus name at the left, "Всего: " against the total.
  for (const char* n : {"Label34", "Label35"})
    if (auto* l = qobject_cast<QLabel*>(panel_.widget(QString::fromLatin1(n)))) {
      l->setFrameShape(QFrame::NoFrame);
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
      setColors(l, l->palette().color(QPalette::Window), QColor(0, 0, 128));
    }
  for (const char* n : {"Label29", "Label30"})
    if (auto* l = qobject_cast<QLabel*>(panel_.widget(QString::fromLatin1(n))))
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (const char* n : {"Label31", "Label32", "Label33", "Label26"})
    if (auto* l = qobject_cast<QLabel*>(panel_.widget(QString::fromLatin1(n)))) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
  // The apparatus pictures name their row; a click on one moves the marker there.
  for (int image : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    if (auto* l = qobject_cast<QLabel*>(panel_.widget(item("Image5", image)))) {
      const auto [men, n] = pictureRow(image);
      l->setPixmap(apparatusPicture(men, n, 48));
      l->setScaledContents(true);
      l->setToolTip(apparatusName(men, n));
      platform::takeClicks(l, this);
    }
  paintCells();
}

QLineEdit* Grid::cell(const char* array, int i) const { return panel_.Text(array)(i); }
// This and fig ask the shared state on each call, so the grid follows a change of discipline
// without being told; the colours follow at the next paintCells.
bool Grid::man() const { return core::state().discipline.ART_MAN; }
bool Grid::fig() const { return core::state().discipline.ART_FIG; }

void Grid::paintCells() {
  const bool f = fig();
  if (paintedFig_ == int(f)) return;
  paintedFig_ = int(f);
  const QColor text = QApplication::palette().color(QPalette::Text);
  const QColor navy(0, 0, 128);
  const ArtHeaders h = artHeaders(f);
  for (bool men : {true, false}) {
    for (int n = 1; n <= slotCount(men); ++n) {
      const int b = baseOf(men, n);
      setColors(cell("Text28", b), bgr(0x80FF80), text);
      // Column 1 holds a second D mark or the first E mark depending on the model, as in resField,
      // so its colour comes from the headers.
      setColors(cell("Text28", b + 1), bgr(h.cell1Back), text);
      for (int c = 2; c <= 4; ++c) setColors(cell("Text28", b + c), bgr(0xC0E0FF), text);
      setColors(cell("Text28", b + 5), bgr(0x8080FF), text);
      setColors(cell("Text10", scoreIndexOf(men, n)),
                QApplication::palette().color(QPalette::ToolTipBase), navy);
      setColors(cell("Text29", scoreIndexOf(men, n)), bgr(0xFFFFC0), navy);
    }
  }
  for (int h0 : {0, 9}) {
    const auto& l28 = panel_.Label("Label28");
    auto back = [&](int k, unsigned c) {
      if (QLabel* l = l28(h0 + k)) {
        l->setAutoFillBackground(true);
        setColors(l, bgr(c), text);
      }
    };
    back(0, 0x00C000);
    back(1, h.column1Back);
    for (int k = 2; k <= 4; ++k) back(k, 0x80C0FF);
    back(5, 0x8080FF);
  }
}

// ---------------------------------------------------------------- the marker

void Grid::selectRow(int base, bool withMusic) {
  // The panel is taken from the cell number, not from the discipline. With withMusic an empty list
  // ends the call before the marker moves, and the music button is hidden until showMusicButton
  // finds that it fits the new row.
  const bool men = !womenCell(base);
  if (withMusic) {
    if (!listHasRows()) return;
    if (QWidget* m = panel_.widget(QStringLiteral("Picture10"))) m->hide();
  }
  Geometry& g = panel_.geometry();
  const Rect* c = g.find(item("Text28", base));
  if (!c) return;
  const auto b = bars(men);
  Rect& top = g[item("Picture29", b[0])];
  Rect& bottom = g[item("Picture29", b[1])];
  top.top = c->top;
  // The bottom bar ends level with the row: a row at 1000 with height 300 and a bar of 30 give
  // 1000 + 300 - 30 = 1270.
  bottom.top = c->top + c->height - bottom.height;
  g[item("Picture29", b[2])].top = c->top;
  g[item("Picture29", b[3])].top = c->top;
  for (int i : b)
    if (QWidget* w = panel_.widget(item("Picture29", i))) {
      w->setGeometry(pixels(g[item("Picture29", i)]));
      w->raise();
    }
  if (const int n = slotOfCell(base); n > 0)
    if (auto* caption = qobject_cast<QLabel*>(
            panel_.widget(men ? QStringLiteral("Label34") : QStringLiteral("Label35"))))
      caption->setText(apparatusName(men, n));
  if (withMusic) showMusicButton();
}

// Finds the row whose top equals that of the top bar. The exact comparison works because selectRow
// copies the value. 0 means the marker is on no row of the current panel.
int Grid::currentSlot() const {
  const bool men = man();
  const Geometry& g = panel_.geometry();
  const Rect* top = g.find(item("Picture29", bars(men)[0]));
  if (!top) return 0;
  for (int n = 1; n <= slotCount(men); ++n)
    if (const Rect* c = g.find(item("Text28", baseOf(men, n))); c && c->top == top->top) return n;
  return 0;
}

void Grid::selectSlot(int n) {
  if (n >= 1 && n <= slotCount(man())) selectRow(baseOf(man(), n), false);
}

// Shows the button but does not hide it: selectRow with music and FormLoad do that beforehand. It
// needs a current list row, the marker on the floor slot and a text in that slot's music column,
// which is colMusic1 for men and colMusic1 + 3 for women.
void Grid::showMusicButton() {
  const bool men = man();
  QWidget* m = panel_.widget(QStringLiteral("Picture10"));
  QTreeWidget* lv = list();
  QTreeWidgetItem* row = lv ? lv->currentItem() : nullptr;
  if (!m || !row || currentSlot() != floorSlot(men)) return;
  if (!row->text(tree::colMusic1 + floorSlot(men) - 1).isEmpty()) m->show();
}

// ---------------------------------------------------------------- computation

Sheet Grid::readSheet() const {
  // Takes the texts as shown, scores and total included. SaveResults stores this sheet without
  // computing it, so CalcResults must have run since the last change of a mark.
  const bool men = man();
  Sheet s = Sheet::empty(men, fig());
  for (int n = 1; n <= slotCount(men); ++n) {
    Row& r = s.rows[size_t(n - 1)];
    for (int c = 0; c < kCells; ++c)
      if (QLineEdit* t = cell("Text28", baseOf(men, n) + c)) r.cells[size_t(c)] = t->text();
    if (QLineEdit* t = cell("Text10", scoreIndexOf(men, n))) r.score = t->text();
  }
  if (auto* l = qobject_cast<QLabel*>(
          panel_.widget(men ? QStringLiteral("Label31") : QStringLiteral("Label33"))))
    s.total = l->text();
  return s;
}

void Grid::CalcResults() {
  const bool men = man();
  Sheet s = readSheet();
  compute(s);
  // Strikes are cleared on both panels first, as a mark struck last time may count now.
  for (bool m : {true, false})
    for (int i : markCells(m)) setStruck(cell("Text28", i), false);
  for (int n = 1; n <= slotCount(men); ++n) {
    const Row& r = s.rows[size_t(n - 1)];
    for (int c = 0; c < kCells; ++c)
      if (r.struck[size_t(c)]) setStruck(cell("Text28", baseOf(men, n) + c), true);
    if (QLineEdit* t = cell("Text10", scoreIndexOf(men, n))) {
      put(t, r.score);
      t->setToolTip(r.formula);
    }
  }
  if (auto* l = qobject_cast<QLabel*>(
          panel_.widget(men ? QStringLiteral("Label31") : QStringLiteral("Label33"))))
    put(l, s.total);
}

// ---------------------------------------------------------------- load and save

void Grid::FormLoad() {
  // Empties the panel in use before looking for a row, so that an early return does not leave the
  // previous entry's figures on screen.
  const bool men = man();
  paintCells();
  if (QWidget* m = panel_.widget(QStringLiteral("Picture10"))) m->hide();
  for (int i : markCells(men)) {
    put(cell("Text28", i), QString());
    setStruck(cell("Text28", i), false);
  }
  for (int n = 1; n <= slotCount(men); ++n) {
    if (QLineEdit* t = cell("Text10", scoreIndexOf(men, n))) {
      put(t, QString());
      t->setToolTip(QString());
    }
    put(cell("Text29", scoreIndexOf(men, n)), QString());
  }
  for (const char* n : {men ? "Label31" : "Label33", men ? "Label32" : "Label26"})
    put(qobject_cast<QLabel*>(panel_.widget(QString::fromLatin1(n))), QString());
  QTreeWidget* lv = list();
  QTreeWidgetItem* row = lv ? lv->currentItem() : nullptr;
  // SaveResults compares this key with the list and the panel. With no current row it is empty,
  // which also blocks saving.
  loadedKey_ = row ? row->text(tree::colKey) : QString();
  core::state().tmpKey = loadedKey_;
  if (loadedKey_.isEmpty() || !core::hasDb()) {
    // Filling cells from code is not an edit. The flag is lowered on each return, or leaving the
    // first cell could save a sheet nobody changed.
    ArtCellChanged = false;
    return;
  }
  try {
    data::Database& db = core::db();
    const auto res = db.first(data::Table::RES, data::Where::eq(fld::RES_PARENT, loadedKey_),
                              QLatin1StringView(fld::RES_ID));
    if (!res) {
      ArtCellChanged = false;
      return;
    }
    const Sheet s = loadSheet(*res, men, fig());
    for (int n = 1; n <= slotCount(men); ++n)
      for (int c = 0; c < kCells; ++c)
        put(cell("Text28", baseOf(men, n) + c), s.rows[size_t(n - 1)].cells[size_t(c)]);
    showMusicButton();
    showPlaces();
  } catch (const data::DbError& e) {
    core::errorBox(e, panel_.widget(QStringLiteral("Picture1")));
  }
  // Only mark cells were filled from the sheet, so scores, strikes and total are worked out from
  // them here. This also runs after a database error, with the cells filled so far.
  CalcResults();
  ArtCellChanged = false;
}

void Grid::showPlaces() {
  const bool men = man();
  const auto g = core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, loadedKey_));
  Places p;
  if (g) p = placesOf(*g, men);
  // A missing GIRLS row leaves p empty. The resize then gives an empty text for each slot, so the
  // loop can index it and clears the old places.
  p.apparatus.resize(size_t(slotCount(men)));
  put(qobject_cast<QLabel*>(
          panel_.widget(men ? QStringLiteral("Label32") : QStringLiteral("Label26"))),
      p.allAround);
  for (int n = 1; n <= slotCount(men); ++n)
    put(cell("Text29", scoreIndexOf(men, n)), p.apparatus[size_t(n - 1)]);
}

void Grid::SaveResults() {
  QTreeWidget* lv = list();
  core::MainWindow* mw = core::mainWindow();
  if (!lv || lv->topLevelItemCount() == 0 || !mw || !core::hasDb()) return;
  const QString node = mw->SelectedKey();
  if (!node.endsWith(QLatin1Char('S')) && !node.endsWith(QLatin1Char('F'))) return;
  // Only into the gymnast the grid shows, and only while the list holds her.
  bool listed = false;
  for (int i = 0; i < lv->topLevelItemCount() && !listed; ++i)
    listed = lv->topLevelItem(i)->text(tree::colKey) == loadedKey_;
  // The key kept by FormLoad must still be in the list and match the one the panel names as shown.
  // If the list was refilled with other entries since the load, the save ends here without a
  // message.
  if (loadedKey_.isEmpty() || !listed || loadedKey_ != panel_.ShownKey) return;
  const auto* c3 = qobject_cast<QCheckBox*>(panel_.widget(QStringLiteral("Check3")));
  const SaveResult r = saveSheet(core::db(), readSheet(), loadedKey_, c3 && c3->isChecked());
  if (!r.lastGroup.isEmpty()) core::state().FlowKey = r.lastGroup;
  if (r.ownRanked) showPlaces();
  panel_.RefreshPlaces();
}

// ---------------------------------------------------------------- the cells

void Grid::leaveCell(QLineEdit* c) {
  c->deselect();
  // Completed before the computation and save below, so they read 9.500 where 95 was typed.
  put(c, normalise(c->text()));
  if (!ArtCellChanged) return;
  // Cleared first: a message shown by the save takes the focus again.
  ArtCellChanged = false;
  // The save takes scores and total from the cells, so the computation has to come first.
  CalcResults();
  ScorePanel::inOneTransaction([this] { SaveResults(); });
}

void Grid::openKeypad(int i) {
  QLineEdit* score = cell("Text10", i);
  if (!score) return;
  selectRow(baseOfScore(i), false);
  if (QLineEdit* first = cell("Text28", baseOfScore(i))) first->setFocus(Qt::MouseFocusReason);
  // Painting is off before the field is disabled, so it does not turn grey while the keypad is
  // open. Both are undone in reverse order after exec.
  score->setUpdatesEnabled(false);
  score->setEnabled(false);
  QCoreApplication::processEvents();
  Text10Index = i;
  // exec returns when the keypad closes, so pad can live on the stack.
  frmTotal pad(
      fig(),
      [this](const std::array<QString, 5>& marks) {
        const int b = baseOfScore(Text10Index);
        // The keypad gives five marks; the sixth cell of the row, the penalty, keeps its text and
        // is read with them by CalcResults.
        for (int c = 0; c < 5; ++c) put(cell("Text28", b + c), marks[size_t(c)]);
        CalcResults();
        ScorePanel::inOneTransaction([this] { SaveResults(); });
      },
      score->window());
  pad.placeBeside(score);
  pad.exec();
  score->setEnabled(true);
  score->setUpdatesEnabled(true);
}

bool Grid::eventFilter(QObject* o, QEvent* e) {
  auto* c = qobject_cast<QLineEdit*>(o);
  if (!c) {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        o->objectName().startsWith(QLatin1String("Image5("))) {
      // For Image5(12), dropping 7 characters and the closing bracket leaves 12, which is men's
      // slot 5 and so base cell 24.
      const auto [men, n] = pictureRow(o->objectName().mid(7).chopped(1).toInt());
      selectRow(baseOf(men, n), false);
    }
    return false;
  }
  // The object name tells the cells apart: Text28(43) gives array Text28 and index 43. A handler
  // that returns true keeps the event from the cell; false lets the line edit act on it too.
  const QString name = c->objectName();
  const int open = name.indexOf(QLatin1Char('('));
  if (open < 0) return false;
  const QStringView array = QStringView(name).left(open);
  const int i = QStringView(name).mid(open + 1).chopped(1).toInt();
  if (array == QLatin1String("Text28")) return markEvent(c, i, e);
  if (array == QLatin1String("Text10")) return scoreEvent(c, i, e);
  if (array == QLatin1String("Text29")) return placeEvent(c, i, e);
  return false;
}

bool Grid::markEvent(QLineEdit* c, int i, QEvent* e) {
  const bool men = !womenCell(i);
  const int base = baseOf(men, slotOfCell(i));
  switch (e->type()) {
    case QEvent::FocusIn:
      // After the click that gave the focus has placed its cursor.
      QTimer::singleShot(0, c, [c] {
        if (c->hasFocus()) c->selectAll();
      });
      selectRow(base, true);
      return false;
    case QEvent::MouseButtonRelease: selectRow(base, true); return false;
    case QEvent::FocusOut: leaveCell(c); return false;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      const int key = k->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // A row is six cells, so Down from men's cell 3 goes to 9. Up from women's 44 would give
        // 38, outside 42 to 65, so the focus stays. The key is consumed either way.
        const int to = i + (key == Qt::Key_Down ? kCells : -kCells);
        const bool inside = men ? to >= 0 && to < kCells * kMenSlots
                                : to >= kWomenBase && to < kWomenBase + kCells * kWomenSlots;
        if (inside)
          if (QLineEdit* t = cell("Text28", to)) t->setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on as Tab does.
        QWidget* next = c->nextInFocusChain();
        // Passes over widgets where Tab would not stop. Coming round to c again ends the search,
        // and the focus then stays.
        while (next && next != c &&
               !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
          next = next->nextInFocusChain();
        if (next && next != c) next->setFocus(Qt::TabFocusReason);
        return true;
      }
      // Left to Qt before the flag is raised, so tabbing across the grid is not taken for an edit.
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
      // Every other key counts as an edit, even one that changes nothing.
      ArtCellChanged = true;
      if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left ||
          key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)
        return false;
      const QString typed = k->text();
      // Keys without text, such as Shift, go on to the cell; a text of several characters is
      // refused.
      if (typed.size() != 1) return !typed.isEmpty();
      const auto ch = filterKey(typed[0], c->text());
      if (!ch) return true;
      // A comma taken as a point cannot go through as typed, so the point is inserted here and the
      // event stopped. Like typing, insert replaces a selection.
      if (*ch != typed[0]) {
        c->insert(QString(*ch));
        return true;
      }
      return false;
    }
    default: return false;
  }
}

bool Grid::scoreEvent(QLineEdit*, int i, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      selectRow(baseOfScore(i), false);
      // Taking the focus from another mark cell runs its leaveCell, so a mark being edited there
      // is completed and saved before the keypad opens.
      if (QLineEdit* first = cell("Text28", baseOfScore(i))) first->setFocus(Qt::MouseFocusReason);
      if (m->button() == Qt::RightButton) {
        const int index = i;
        // After the press is done with: the keypad's own loop takes the release.
        QTimer::singleShot(0, this, [this, index] { openKeypad(index); });
      }
      return true;
    }
    // Consumed like the press, so the score field starts no selection and opens no context menu.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu: return true;
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool women = womenScore(i);
      int to = -1;
      // Other keys leave to at -1, which fails the test below. Women's cells run from 8 to 11, so
      // Down from 11 gives 12 and nothing moves, as with Down from men's 5.
      if (k->key() == Qt::Key_Down) to = i + 1;
      if (k->key() == Qt::Key_Up) to = i - 1;
      const bool inside = women ? to >= 8 && to < 12 : to >= 0 && to < 6;
      if (to >= 0 && inside)
        if (QLineEdit* t = cell("Text10", to)) t->setFocus(Qt::OtherFocusReason);
      return false;
    }
    default: return false;
  }
}

bool Grid::placeEvent(QLineEdit*, int i, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusIn:
    // Unlike a click on a score, this moves the marker but leaves the focus in the place cell.
    case QEvent::MouseButtonRelease: selectRow(baseOfScore(i), false); return false;
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool women = womenScore(i);
      int to = -1;
      if (k->key() == Qt::Key_Down) to = i + 1;
      if (k->key() == Qt::Key_Up) to = i - 1;
      const bool inside = women ? to >= 8 && to < 12 : to >= 0 && to < 6;
      if (to >= 0 && inside)
        if (QLineEdit* t = cell("Text29", to)) t->setFocus(Qt::OtherFocusReason);
      return false;
    }
    default: return false;
  }
}

void registerCommands(core::Commands& commands) {
  // Wraps a method as a command. The panel is looked up when the command runs, not when it is
  // registered, and without a panel nothing happens. Grid::of makes the grid if there is none yet.
  auto grid = [](void (Grid::*fn)()) {
    return [fn] {
      if (ScorePanel* p = ScorePanel::get()) (Grid::of(*p)->*fn)();
    };
  };
  commands.set(cmd::ART_FormLoad, grid(&Grid::FormLoad));
  commands.set(cmd::ART_CalcResults, grid(&Grid::CalcResults));
  commands.set(cmd::ART_SaveResults, grid(&Grid::SaveResults));
}

}  // namespace scoring::artistic
