/*
 * Walks the widget tree of a window and returns one line of text for each finding, so an empty
 * list means nothing was found. One group of checks compares rectangles: against the screen, the
 * parent, or the part of the window that boxes leave visible. The other measures texts with the
 * widget's font and style and compares them with the room left for them. Hidden widgets are passed
 * over, so the window has to be shown before a check can find anything.
 */
#include "support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/clicks.h"

namespace support {

namespace {

// Names starting with "qt_" are ones Qt gives its internal widgets, so they count as no name. An
// unnamed label two levels inside a box named "address" becomes "QLabel in address".
QString nameOf(const QWidget* w) {
  QString n = w->objectName();
  if (n.isEmpty() || n.startsWith(QLatin1String("qt_"))) {
    n = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
        n += QStringLiteral(" in ") + p->objectName();
        break;
      }
  }
  return n;
}

// The width of the longest line. Ampersands mark shortcut letters and are not drawn as such, so
// they are removed before measuring: "&Open" is measured as "Open".
int widest(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    w = std::max(w, fm.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
  return w;
}

QString cut(const QWidget* w, const QString& text, int need, int room) {
  return QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(nameOf(w), text).arg(need).arg(room);
}

// Controls inside a combo box or a spin box are checked as their owner.
bool partOfAnother(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  return p && (qobject_cast<const QComboBox*>(p) || p->inherits("QAbstractSpinBox"));
}

// Measures the text as displayed, so a password field is measured by its mask characters. `as`
// names the owner when the field belongs to a combo or spin box, and is put before the text in the
// finding.
void checkLineEdit(const QLineEdit* e, const QString& as, QStringList& out) {
  const QString text = e->displayText();
  if (text.isEmpty()) return;
  QStyleOptionFrame opt;
  opt.initFrom(e);
  // initFrom fills in only the general part of the option. The frame width has to be set by hand,
  // because the style takes it off the contents rectangle.
  opt.lineWidth =
      e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
  r = r.marginsRemoved(e->textMargins());
  // With 96 px of contents left after frame and text margins, the room is 92 px, and a text of 93
  // px is reported.
  const int room = r.width() - 4;  // the line edit's own margin on both sides
  const int need = e->fontMetrics().horizontalAdvance(text);
  if (need > room)
    out << cut(e, as.isEmpty() ? text : as + QStringLiteral(": ") + text, need, room);
}

// Compares every shown column with its caption and with the cells of the top-level rows; rows
// nested below another row are not visited. A tree without a model has nothing to check.
void checkTree(const QTreeView* t, QStringList& out) {
  const QAbstractItemModel* m = t->model();
  if (!m) return;
  const QHeaderView* h = t->header();
  // The style's margin applies on both sides of a caption, hence twice.
  const int margin = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  for (int c = 0; c < m->columnCount(); ++c) {
    if (t->isColumnHidden(c) || t->columnWidth(c) <= 0) continue;
    const QString caption = m->headerData(c, Qt::Horizontal).toString();
    const int room = t->columnWidth(c);
    if (h->isVisible()) {
      const int need = h->fontMetrics().horizontalAdvance(caption) + margin;
      if (need > room) out << cut(t, QStringLiteral("column ") + caption, need, room);
    }
    for (int i = 0; i < m->rowCount(); ++i) {
      const QModelIndex at = m->index(i, c);
      const QString text = at.data().toString();
      if (text.isEmpty()) continue;
      const int iconSize = t->iconSize().isValid()
                               ? t->iconSize().width()
                               : t->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, t);
      const int icon =
          qvariant_cast<QIcon>(at.data(Qt::DecorationRole)).isNull() ? 0 : iconSize + 4;
      // Only the first column of a tree with root decoration gives up space to the branch marks.
      const int indent = c == 0 && t->rootIsDecorated() ? t->indentation() : 0;
      const QFont font = qvariant_cast<QFont>(at.data(Qt::FontRole));
      // A text of 80 px with a 16 px icon (20 with its gap) in a first column indented by 20 needs
      // 80 + 20 + 20 + 8 = 128 px, so a column of 120 px is reported.
      const int need = QFontMetrics(font).horizontalAdvance(text) + icon + indent + 8;
      if (need > room) {
        out << cut(t,
                   caption + QStringLiteral(" row ") + QString::number(i + 1) +
                       QStringLiteral(": ") + text,
                   need, room);
        break;  // one row a column says enough
      }
    }
  }
}

}  // namespace

QString controlName(const QWidget* w) { return nameOf(w); }

// Unlike nameOf, this adds no surrounding box, because the result is also the "Window" part that
// liveControls matches in "Window/Name".
QString windowName(const QWidget& top) {
  return top.objectName().isEmpty() ? QString::fromLatin1(top.metaObject()->className())
                                    : top.objectName();
}

// Compares in screen coordinates first. A widget found off `area` is reported for that alone; the
// test against its parent runs only for those inside. That second test leaves out windows, whose
// geometry is not relative to the parent.
QStringList outside(const QWidget& top, const QRect& area) {
  QStringList out;
  QList<const QWidget*> all{&top};
  for (const QWidget* w : top.findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
    const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!area.contains(g))
      out << QStringLiteral("%1 at %2,%3 %4x%5 off the screen")
                 .arg(nameOf(w))
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height());
    else if (w != &top && w->parentWidget() && !w->isWindow() &&
             !w->parentWidget()->rect().contains(w->geometry()))
      out << QStringLiteral("%1 sticks out of %2").arg(nameOf(w), nameOf(w->parentWidget()));
  }
  return out;
}

QStringList cutTexts(const QWidget& top) {
  QStringList out;
  QList<const QWidget*> all{&top};
  for (const QWidget* w : top.findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    // A child that is a window of its own is passed over, and so is a `top` that is not a window.
    // Parts of combo and spin boxes are measured through their owners.
    if (!w->isVisible() || w->isWindow() != (w == &top) || partOfAnother(w)) continue;
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
      const QString text = l->text();
      // Markup would be measured with its tags, which are not drawn, so rich text is left out.
      if (text.isEmpty() || Qt::mightBeRichText(text)) continue;
      // A label's indent is -1 when none was set; the max keeps that from adding a pixel of room.
      const int room = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
      // A wrapped text fits itself to the width and grows downwards, so the height is what can run
      // short, and the numbers reported are heights.
      if (l->wordWrap()) {
        const int need = l->heightForWidth(l->width());
        if (need > l->height())
          out << cut(l, text, need, l->height()) + QStringLiteral(" (height)");
      } else if (widest(fm, text) > room) {
        out << cut(l, text, widest(fm, text), room);
      }
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
      if (b->text().isEmpty()) continue;
      const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
      const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
      const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
      const int need = widest(fm, b->text()) + icon;
      // A button 80 px wide with a frame of 2 and a margin of 6 leaves 80 - 2 * 8 = 64 px for icon
      // and text.
      const int room = b->width() - 2 * (frame + margin);
      if (need > room) out << cut(b, b->text(), need, room);
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
               qobject_cast<const QToolButton*>(w)) {
      // The cast is valid because all three classes tested above derive from QAbstractButton.
      auto* b = static_cast<const QAbstractButton*>(w);
      if (b->text().isEmpty() || b->text().trimmed().isEmpty()) continue;
      // An icon-only tool button may carry a text that it does not draw, so its width says nothing
      // about a cut caption.
      if (auto* t = qobject_cast<const QToolButton*>(w);
          t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        continue;
      // The size hint already counts the check mark, the icon and the style's spacing, so it is
      // compared with the whole width.
      if (b->width() < b->sizeHint().width())
        out << cut(b, b->text(), b->sizeHint().width(), b->width());
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      // The title sits inside the frame with a character's room on each side.
      const int need = widest(fm, g->title()) + 2 * (fm.averageCharWidth() + 3);
      if (need > g->width()) out << cut(g, g->title(), need, g->width());
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
      // The line edit inside is skipped by this loop as part of another widget, so it is checked
      // here under the combo's name.
      if (c->isEditable() && c->lineEdit()) {
        checkLineEdit(c->lineEdit(), nameOf(c), out);
        continue;
      }
      const QString text = c->currentText();
      if (text.isEmpty()) continue;
      QStyleOptionComboBox opt;
      opt.initFrom(c);
      opt.editable = false;
      opt.currentText = text;
      // The style knows how much the arrow and the frame take; the rectangle it returns is what
      // remains for the icon and the text.
      const QRect r =
          c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
      const int icon = c->itemIcon(c->currentIndex()).isNull() ? 0 : c->iconSize().width() + 4;
      const int need = fm.horizontalAdvance(text) + icon;
      if (need > r.width()) out << cut(c, text, need, r.width());
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
      checkLineEdit(e, QString(), out);
    } else if (auto* t = qobject_cast<const QTreeView*>(w)) {
      checkTree(t, out);
    }
  }
  // A spin box shows its value in its own line edit.
  for (const QWidget* w : top.findChildren<QWidget*>())
    if (w->isVisible() && w->inherits("QAbstractSpinBox"))
      if (auto* e = w->findChild<QLineEdit*>()) checkLineEdit(e, nameOf(w), out);
  return out;
}

bool seenAtItsPlace(const QWidget* w) {
  // Asked of the window, not of the screen: the test platform's screen may
  // be smaller than the window.
  if (!w || !w->isVisible()) return false;
  const QWidget* top = w->window();
  // childAt gives the innermost child at the point and the match is exact. So a child of `w` lying
  // over its middle makes this false, and so does passing the window itself.
  return top->childAt(w->mapTo(top, w->rect().center())) == w;
}

namespace {

// The controls of window `top` a user could reach now: shown, enabled, of
// some size, and of this window (not of a window opened over it).
QList<const QWidget*> liveControls(const QWidget& top, const QStringList& leftOut) {
  // `top` has to be a real window: otherwise window() of its children is some other widget and the
  // list stays empty.
  const QString window = windowName(top);
  QList<const QWidget*> out;
  for (const QWidget* w : top.findChildren<QWidget*>()) {
    if (w->window() != &top || !w->isVisible() || !w->isEnabled() || w->width() <= 0 ||
        w->height() <= 0 || !isControl(w))
      continue;
    // A control left out takes its parts with it.
    bool left = false;
    // Climbs from the control to the window, so naming a box leaves out what lies in it. In a
    // window named "Main", both "Filter" and "Main/Filter" match a box named "Filter".
    for (const QWidget* a = w; a && a != &top && !left; a = a->parentWidget())
      left = leftOut.contains(a->objectName()) ||
             leftOut.contains(window + QLatin1Char('/') + a->objectName());
    if (!left) out << w;
  }
  return out;
}

// What the window shows of `w`'s place: the window cut by every box around it.
QRect shownRoom(const QWidget& top, const QWidget* w) {
  // Each box is moved into window coordinates before it is intersected. A box at x 10 and 100 px
  // wide in a window 80 px wide leaves 70 px. The result is empty when the boxes share no area.
  QRect r = top.rect();
  for (const QWidget* a = w->parentWidget(); a && a != &top; a = a->parentWidget())
    r &= QRect(a->mapTo(&top, QPoint(0, 0)), a->size());
  return r;
}

// An ancestor counts only if it is the viewport of its parent, so scroll bars and other children
// beside the viewport are not taken as scrolled. The search starts at the parent: a list is still
// checked itself, unless it lies in another scrolled area.
bool inScrolledArea(const QWidget& top, const QWidget* w) {
  for (const QWidget* a = w->parentWidget(); a && a != &top; a = a->parentWidget())
    if (auto* s = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        s && s->viewport() == a)
      return true;
  return false;
}

}  // namespace

// Null and the inner parts of combo and spin boxes are refused first. QHeaderView is an item view
// too, so the header of a table or a tree counts as a control.
bool isControl(const QWidget* w) {
  if (!w || partOfAnother(w)) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || platform::takesClicks(w);
}

QStringList coveredControls(const QWidget& top, const QStringList& leftOut) {
  QStringList out;
  for (const QWidget* w : liveControls(top, leftOut)) {
    const QPoint middle = w->mapTo(&top, w->rect().center());
    // A control whose middle is clipped or scrolled away cannot be hit there at all; how far it is
    // cut is for controlsOutOfView to tell.
    if (!shownRoom(top, w).contains(middle)) continue;
    const QWidget* at = top.childAt(middle);
    // Null means that no child answers at this point, so the window itself is named as what lies
    // there.
    if (!at) at = &top;
    if (at != w && !w->isAncestorOf(at))
      out << QStringLiteral("%1 at %2,%3 lies under %4")
                 .arg(nameOf(w))
                 .arg(middle.x())
                 .arg(middle.y())
                 .arg(nameOf(at));
  }
  return out;
}

QStringList controlsOutOfView(const QWidget& top, const QStringList& leftOut) {
  QStringList out;
  for (const QWidget* w : liveControls(top, leftOut)) {
    if (inScrolledArea(top, w)) continue;
    const QRect place(w->mapTo(&top, QPoint(0, 0)), w->size());
    const QRect room = shownRoom(top, w);
    // A control of 100x30 with its right 40 px beyond the box is reported as cut to 60x30, and one
    // with no part in view as cut to nothing.
    if (!room.contains(place))
      out << QStringLiteral("%1 at %2,%3 %4x%5 is cut to %6")
                 .arg(nameOf(w))
                 .arg(place.x())
                 .arg(place.y())
                 .arg(place.width())
                 .arg(place.height())
                 .arg(room.intersects(place) ? QStringLiteral("%1x%2")
                                                   .arg((room & place).width())
                                                   .arg((room & place).height())
                                             : QStringLiteral("nothing"));
  }
  return out;
}

}  // namespace support
